// The new-profile name entry: OK creates the profile (or tells that the name is taken), Cancel returns to
// the profile list or the main menu; from Play or on a first start it cannot be cancelled.
#pragma once

#include "Interface/MenuForm.h"

namespace dvkgame
{
class CGUIEditBox;
class CGUIBaseObject;
class CGUILabel;
} // namespace dvkgame

class CUserNameMenu : public CMenuForm
{
  public:
    // The button commands are registered only when the form has script functions (a core).
    explicit CUserNameMenu(dvkgame::CGameCore* core = nullptr, dvkgame::CBaseObject* parent = nullptr);
    CUserNameMenu(const dvkgame::SGuiSystems& systems, dvkgame::CBaseObject* parent);
    ~CUserNameMenu() override;

    // The frame's part, then the children "EditName", "BCancel" and "BOk".
    int LoadProperty(TiXmlElement* element) override;
    // While idle the edit box keeps the focus before the form's update.
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;

    // Empties the name, gives it the focus and starts the opening.
    virtual void Open();
    int StartClose() override;

    // The button commands, as the form's script functions run them.
    void Ok();
    void Cancel();

    dvkgame::CGUIEditBox* GetEditName() const { return mEditName; }
    dvkgame::CGUIBaseObject* GetCancelButton() const { return mCancel; }
    dvkgame::CGUIBaseObject* GetOkButton() const { return mOk; }
    dvkgame::CGUILabel* GetRefusedLabel() const { return mRefused; }

  protected:
    // Cancel only where it is allowed; OK only with a name a profile file can hold.
    void UpdateOpened(float dt, dvkgame::CMouseCursor* cursor) override;
    // Escape cancels only in the name entry opened from the profile list.
    bool EscapeCancels() const override;

  private:
    // The refusal label's text for the typed name.
    void ShowRefusal();
    void Setup();

    dvkgame::CGUIEditBox* mEditName = nullptr;
    dvkgame::CGUIBaseObject* mCancel = nullptr;
    dvkgame::CGUIBaseObject* mOk = nullptr;
    dvkgame::CGUILabel* mRefused = nullptr; // says why the typed name is refused
};

extern CUserNameMenu* gUserNameMenu;
