// The hint box of levels, regions and mini-games: named hints of HintMenu.xml shown one after another in
// a message box that fades in and out, placed beside the spot it explains, optionally with a bouncing
// arrow pointing at it. The check box ("do not show tips again") is only reported to the caller.
#pragma once

#include <dvkmath/dvkmath.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

namespace dvkcore
{
class CRenderSystem;
}

namespace dvkgame
{
class CGameCore;
class CGUIMessageBox;
class CModelAnimation3D;
class CMouseCursor;
class CStaticObject3D;
} // namespace dvkgame

// The look and texts of one hint (and the defaults every hint starts from).
struct SHintProperty
{
    std::wstring mText;
    std::wstring mTitle;
    std::wstring mButtonOk;
    std::wstring mButtonCancel;
    std::wstring mButtonClose;
    std::wstring mCheckText;
    int mHasCheck = 0;
    float mMaxLenghtText = 400.0f;
    float mMaxLenghtTitle = 300.0f;
    int mPerenosText = 0;
    int mPerenosTitle = 0;
    std::wstring mSoundOpen;
    std::wstring mSoundClose;
};

// One queued hint.
struct SHintEntry
{
    std::wstring mSoundOpen;
    std::wstring mSoundClose;
    std::wstring mName;
    // The point the hint refers to: x right, z up, (0, 0) at the screen centre.
    dvkmath::Vec3f mTarget;
    int mWithArrow = 0;
    int mAutoPlace = 0;
    // Distance of the box's anchor from the target when no arrow is shown.
    float mDistance = 0.0f;
    int mHAnchor = 1; // 0 left edge, 1 centre, 2 right edge at the anchor
    int mVAnchor = 4; // 0 top edge, 4 middle, 8 bottom edge at the anchor
    int mState = -1;  // -1 new, 0 fading in, 1 shown, 2 fading out
    float mAlpha = 0.0f;
    float mFadeSpeed = 0.0f; // opacity per second; 0 or less: no fading
};

class CHintMenu
{
  public:
    explicit CHintMenu(dvkgame::CGameCore* core = nullptr);
    virtual ~CHintMenu();
    CHintMenu(const CHintMenu&) = delete;
    CHintMenu& operator=(const CHintMenu&) = delete;

    // Reads the hints, the message box and the arrow; 1, or 0 (logged) on failure.
    int Load(const std::wstring& path);
    // Deletes the box and the arrow, forgets the hints, the queue and the placement.
    void UnLoad();
    // After a device reset; 0.
    int ReInit();

    // Selects the hint the next ShowHint queues; false (nothing selected) for an unknown name.
    bool SelectHint(const std::wstring& name);
    // Queues the selected hint for `target` (emptying the queue first with `clear`) and opens it when it
    // is the front one; false without a box or a selected hint.
    bool ShowHint(const dvkmath::Vec3f& target, int clear, int withArrow, int autoPlace, float distance,
                  float fadeSpeed, int hAnchor, int vAnchor);

    // Once per frame. Flags: 0x80 once the box has closed (also when nothing is queued), 0x20 with it
    // while the check box is ticked.
    virtual int UpdateHint(float dt, dvkgame::CMouseCursor* cursor);
    virtual void RenderHint();
    // True while a hint box is on screen (the mini-games take no input then).
    virtual bool IsHintShown() { return mShown != 0; }
    // `all` set: empties the queue and closes the box; else the front hint fades out (or goes at once).
    virtual void CloseHint(int all, float fadeSpeed);
    // The box's screen rectangle: left, top, right, bottom (zero, with scales 1, while nothing is queued).
    virtual void GetBoxRect(dvkmath::Rect2f& out);
    // Nonzero when "do not show tips again" is ticked.
    virtual int GetCheck();

    // Read access for the tests.
    const std::vector<SHintEntry>& GetQueue() const { return mQueue; }
    const std::map<std::wstring, SHintProperty>& GetHints() const { return mHints; }
    bool IsArrowVisible() const { return mArrowVisible != 0; }
    float GetArrowWidth() const { return mArrowWidth; }
    dvkgame::CGUIMessageBox* GetBox() const { return mBox.get(); }
    dvkgame::CStaticObject3D* GetArrowModel() const { return mArrowModel.get(); }

  private:
    bool ApplyHintProperty(SHintEntry& entry);
    bool OpenBox(const dvkmath::Vec3f& target, int withArrow, int autoPlace, float distance, int hAnchor,
                 int vAnchor);
    // Turns the arrow to θ(h, v) at p, starts its bounce and opens the box beside it.
    void PlaceArrow(const dvkmath::Vec3f& p, int h, int v);
    void OpenAt(const dvkmath::Vec3f& anchor, int h, int v);
    bool HasArrow() const { return mArrowModel || mArrowAnim; }
    void SetOpacity(float alpha);
    void PlayEntrySound(const std::wstring& name);
    // The hint property of one element over `base`.
    void ReadProperty(const TiXmlElement* element, SHintProperty& property);
    std::wstring ResolveText(const std::wstring& key);
    void LoadArrow(const TiXmlElement* arrow);
    float ArrowExtentZ(const dvkmath::AABBox3f& box) const;

    dvkgame::CGameCore* mCore = nullptr;
    dvkcore::CRenderSystem* mRender = nullptr;
    std::unique_ptr<dvkgame::CGUIMessageBox> mBox;
    std::unique_ptr<dvkgame::CModelAnimation3D> mArrowAnim;
    std::unique_ptr<dvkgame::CStaticObject3D> mArrowModel;
    std::wstring mArrowAnimName;
    int mBounce = 0;
    float mBounceSpeed = 0.0f;
    float mBounceDelta = 0.0f;
    dvkmath::Vec3f mBounceDir;
    dvkmath::Vec3f mBounceBase;
    float mBouncePhase = 0.0f;
    std::map<std::wstring, SHintProperty> mHints;
    SHintProperty mDefaults;
    int mArrowVisible = 0;
    int mShown = 0;
    SHintEntry mNext;
    std::vector<SHintEntry> mQueue;
    float mArrowWidth = 0.0f;
};

// The three hint boxes of levels, regions and mini-games, made by CGame::LoadInterface.
extern CHintMenu* gLevelHintMenu;
extern CHintMenu* gRegionHintMenu;
extern CHintMenu* gMiniGameHintMenu;
