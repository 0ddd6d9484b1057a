// The options dialog: three live volumes, the display mode with full screen and wide screen, hints and
// the system cursor. Volumes and the cursor act at once and are kept or undone on closing; a new display
// mode is only requested on Apply.
#pragma once

#include "Interface/MenuForm.h"

namespace dvkgame
{
class CGUISlider;
class CGUICheckBox;
class CGUILabel;
} // namespace dvkgame

class COptionsMenu : public CMenuForm
{
  public:
    explicit COptionsMenu(dvkgame::CGameCore* core = nullptr, dvkgame::CBaseObject* parent = nullptr);
    COptionsMenu(const dvkgame::SGuiSystems& systems, dvkgame::CBaseObject* parent);
    ~COptionsMenu() override;

    // The frame's part, the children and the names of the display modes ("%i x %i").
    int LoadProperty(TiXmlElement* element) override;
    int Release(int flags = 0) override;
    // Greys the two display check boxes when disabled, then the frame's update.
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;

    // Places the dialog (over the game when opened from the pause menu) and starts its opening; the
    // sliders take the live volumes, the boxes the active settings.
    virtual void Open(bool fromPauseMenu);
    // Closes towards the pause menu or the main menu and writes the live volumes to game.ini.
    virtual int StartClose(bool fromPauseMenu);
    using CMenuForm::StartClose;
    // Re-evaluates "CheckFull" for the mode shown and whether wide screen is available.
    virtual void RefreshFullScreenCheck();

    // The button commands.
    void Apply();
    void Cancel();
    void StepLeft();
    void StepRight();

  protected:
    // Whether the mode can only run full screen, and whether the renderer offers wide screen.
    virtual bool IsModeFullScreenOnly(int width, int height) const;
    virtual bool IsWideAvailable() const;
    // Whether the full-screen-only test can be made (a window system exists).
    virtual bool CanTestModes() const;

    void UpdateOpened(float dt, dvkgame::CMouseCursor* cursor) override;

  private:
    void Setup();
    void ShowModeName();
    bool ShownModeFullScreenOnly() const;
    void SetVolumeOfGroup(int group, float volume) const;

    dvkgame::CGUISlider* mMusic = nullptr;
    dvkgame::CGUISlider* mSound = nullptr;
    dvkgame::CGUISlider* mEffects = nullptr;
    dvkgame::CGUILabel* mModeLabel = nullptr;
    dvkgame::CGUICheckBox* mFullScreen = nullptr;
    dvkgame::CGUICheckBox* mWide = nullptr;
    dvkgame::CGUICheckBox* mTips = nullptr;
    dvkgame::CGUICheckBox* mCursor = nullptr;
    int mFullScreenChoice = 0; // what "CheckFull" gets back when a full-screen-only mode is left
    int mWideAvailable = 0;
    int mSavedCursor = 0;
};

extern COptionsMenu* gOptionsMenu;
