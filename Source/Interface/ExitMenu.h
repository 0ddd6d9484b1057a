// The quit dialog over any screen, with the screen darkened under it; it clears gExitMenuShown when its
// closing animation ends.
#pragma once

#include "Interface/MenuForm.h"

#include <memory>

namespace dvkgame
{
class CStaticObject3D;
}

class CExitMenu : public CMenuForm
{
  public:
    // The button commands are registered only when the form has script functions (a core).
    explicit CExitMenu(dvkgame::CGameCore* core = nullptr, dvkgame::CBaseObject* parent = nullptr);
    CExitMenu(const dvkgame::SGuiSystems& systems, dvkgame::CBaseObject* parent);
    ~CExitMenu() override;

    // The frame's part, then the darkening picture; the form's result even without the picture.
    int LoadProperty(TiXmlElement* element) override;
    // The darkening first, then the form.
    void Render() override;
    // Deletes the darkening, then the engine form's release.
    int Release(int flags = 0) override;

    // Clears the form state and starts the drop from above the screen with the screen not yet darkened.
    virtual void Open();

    // The button commands, as the form's script functions run them.
    void Yes();
    void No();

    dvkgame::CStaticObject3D* GetDimModel() const { return mDimModel.get(); }

  protected:
    // Makes and loads the darkening picture; null when it cannot be loaded.
    virtual std::unique_ptr<dvkgame::CStaticObject3D> LoadDimModel();
    void OnOpenCloseStep(float shown) override;
    void OnClosed() override;

  private:
    void Setup();

    std::unique_ptr<dvkgame::CStaticObject3D> mDimModel;
    // The request of a dialog that was closing when this one opened: given back once this one's answer
    // has been handed over, so that dialog still ends where it was going.
    int mStateAfterCloseFound = 0;
};

extern CExitMenu* gExitMenu;
