// The cut-scene gallery over the main menu: a scrolled list of the cut-scenes its form names, each with
// its picture once the profile has seen it and a locked picture before; a play button replays one full
// screen between two half-second fades, with the menu's sounds stopped meanwhile.
#pragma once

#include "Common/StoryServices.h"
#include "GameState.h"
#include "Interface/MenuForm.h"

#include <dvkmath/dvkmath.h>

#include <memory>
#include <string>
#include <vector>

class CRolik;

namespace dvkgame
{
class CGUISlider;
class CStaticObject3D;
class CTriangleObject3D;
} // namespace dvkgame

// One cut-scene of the list.
struct SVideoRow
{
    std::wstring mName;  // the key of the cut-scene registry and of the profile's seen list
    std::wstring mTitle; // the shown title
    std::unique_ptr<dvkgame::CStaticObject3D> mModel;
    std::unique_ptr<dvkgame::CStaticObject3D> mModelDis;
    int mUnlocked = 0;
};

// One place of the list on the screen, top to bottom.
struct SVideoSlot
{
    dvkmath::Mat4f mLocalMatrix = dvkmath::Mat4f::Identity(); // the slot's offset inside the form
    dvkmath::Mat4f mWorldMatrix = dvkmath::Mat4f::Identity(); // the same under the form's placement
    dvkgame::CGUIBaseObject* mTitleLabel = nullptr;           // "TitleRolik_<n>", not owned
    dvkgame::CGUIBaseObject* mPlayButton = nullptr;           // "B_Play_<n>", not owned
    int mHover = 0;
};

class CVideoMenu : public CMenuForm
{
  public:
    // The play states.
    enum EPlayState
    {
        kFadingBack = -1,
        kBrowsing = 0,
        kFadingOut = 1,
        kPlaying = 2,
    };

    explicit CVideoMenu(dvkgame::CGameCore* core = nullptr, dvkgame::CBaseObject* parent = nullptr);
    CVideoMenu(const dvkgame::SGuiSystems& systems, dvkgame::CBaseObject* parent);
    ~CVideoMenu() override;

    // The frame's part, the rows, the slot models and boxes, the slots, the fade layer and the slot
    // pick; E_FAIL when the list cannot be built, else the form's result.
    int LoadProperty(TiXmlElement* element) override;
    int Release(int flags = 0) override;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    void Render() override;
    // The form's alpha, also on the slot backgrounds and the row pictures.
    void SetAlpha(float alpha) override;
    // The form's placement, then every slot's under it.
    void UpdateTempMatrix() override;

    // Shows the slots' titles from the top row and enables the play buttons of unlocked rows.
    virtual int RefreshRows();
    // Unlocks the profile's seen cut-scenes, scrolls to the top and starts the opening.
    virtual void Open();
    // False while a chosen cut-scene plays (the main menu is then neither updated nor drawn).
    virtual bool IsGalleryShown() { return mPlayState != kPlaying; }

    // The OK command: closes back to the main menu.
    void Ok();

    const std::vector<SVideoRow>& GetRows() const { return mRows; }
    const std::vector<SVideoSlot>& GetSlots() const { return mSlots; }
    int GetSlotCount() const { return mSlotCount; }
    int GetTopRow() const { return mTopRow; }
    int GetVisibleRows() const { return mVisibleRows; }
    int GetScrollRange() const { return mScrollRange; }
    int GetPlayState() const { return mPlayState; }
    float GetFade() const { return mFade; }

  protected:
    // The hover, the play clicks and the slider, after the form's update.
    void UpdateOpened(float dt, dvkgame::CMouseCursor* cursor) override;
    // Escape closes only while the list is browsed.
    bool EscapeCancels() const override { return mPlayState == kBrowsing; }

  private:
    void Setup();
    // The cut-scene registry of the story.
    std::unique_ptr<CStoryServices> mStory = MakeStoryServices(nullptr);
    std::unique_ptr<dvkgame::CStaticObject3D> LoadPicture(const std::wstring& model, unsigned long flags);
    void ReadRows(const TiXmlElement* element);
    bool BuildSlots();
    void ShowPlayButtons(int visible);
    void Play(const SVideoRow& row);
    void StepFadeOut(float dt);
    void StepPlaying(float dt, dvkgame::CMouseCursor* cursor);
    void StepFadeBack(float dt);
    // The cut-scene is over or never started: it is dropped and the screen fades back to the list.
    void DropRolik();
    void SetFade(float fade);
    void RenderSlot(const SVideoSlot& slot, const SVideoRow& row);

    dvkgame::CGUISlider* mSlider = nullptr;
    std::vector<SVideoRow> mRows;
    int mTopRow = 0;
    int mVisibleRows = 0;
    int mScrollRange = 0;
    std::vector<SVideoSlot> mSlots;
    int mSlotCount = 0;
    std::unique_ptr<dvkgame::CStaticObject3D> mListbox;
    std::unique_ptr<dvkgame::CStaticObject3D> mListboxSel;
    std::unique_ptr<dvkgame::CTriangleObject3D> mRowPick;
    std::unique_ptr<dvkgame::CStaticObject3D> mFadeModel;
    float mFade = 0.0f;
    int mPlayState = kBrowsing;
};

extern CVideoMenu* gVideoMenu;
// The cut-scene chosen in the gallery, from the click until it is unloaded; null otherwise.
extern CRolik* gGalleryRolik;
