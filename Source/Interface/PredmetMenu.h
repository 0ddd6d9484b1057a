// The item-found window: a given inventory item shown in a frame with its text (and a turning gear for a
// "replace" item) and an OK button; it grows and fades in, waits for OK, then shrinks and fades out while
// the item flies from it into the panel. Owned by the game panel.
#pragma once

#include "Common/StoryServices.h"

#include <dvkcore/Mesh.h>
#include <dvkgame/GUIForm.h>
#include <dvkmath/dvkmath.h>

#include <memory>
#include <string>

namespace dvkgame
{
class CStaticObject3D;
class CModelAnimation3D;
} // namespace dvkgame

class CPredmetMenu : public dvkgame::CGUIForm
{
  public:
    CPredmetMenu(dvkgame::CGameCore* core, dvkgame::CBaseObject* parent);
    CPredmetMenu(const dvkgame::SGuiSystems& systems, dvkgame::CBaseObject* parent);
    ~CPredmetMenu() override;

    // The form, then the window's place, shadow, frame and gear; E_FAIL when one of them (but the shadow)
    // is missing.
    int LoadProperty(TiXmlElement* element) override;
    int Release(int flags = 0) override;
    // 0 while opening or open, -1 in the frame OK is clicked (closing starts), -2 once closed.
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    void Render() override;
    // One step of the opening or closing.
    virtual void UpdateOpenClose(float dt);
    virtual const std::wstring& GetPredmetName() const { return mPredmetName; }
    // Opens the window for an item of the logic's push items; false when there is none of that name.
    virtual bool SetPredmet(const std::wstring& name, int replace);
    // Where the item's flight into the panel starts: 100 above the item's place.
    virtual dvkmath::Vec3f GetItemPosition() const { return mPlace + dvkmath::Vec3f{0.0f, 0.0f, 100.0f}; }
    int GetAnimState() const { return mAnimState; }
    float GetPhase() const { return mPhase; }
    const dvkmath::Mat4f& GetMatrix() const { return mMatrix; }

  protected:
    void SetLook(float alpha, float size, bool itemShown);

    dvkgame::CGUIBaseObject* mText = nullptr;
    dvkgame::CGUIBaseObject* mOkButton = nullptr;
    std::unique_ptr<dvkgame::CStaticObject3D> mShadow;
    dvkgame::CGUIBaseObject* mItemLabel = nullptr;
    // The story's item tables.
    std::unique_ptr<CStoryServices> mStory = MakeStoryServices(nullptr);
    dvkcore::CMesh mItemMesh;
    dvkcore::CMesh mFrameMesh;
    dvkmath::Mat4f mMatrix;
    std::unique_ptr<dvkgame::CModelAnimation3D> mGear;
    int mShowGear = 0;
    int mAnimState = -2; // 1 opening, 0 open, -1 closing, -2 closed
    std::wstring mPredmetName;
    float mPhase = 0.0f;
    dvkmath::Vec3f mPlace;
};
