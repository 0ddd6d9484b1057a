// The level's frame: the update and drawing orders, the panel's input held while the scene is busy, the
// full-screen mini-game that replaces the frame, the reduced frames of the episode's fades.
#include "BaseLevelDoubles.h"

#include <dvkgame/MouseCursor.h>

using namespace leveltest;

namespace
{

// Adds the recording panel to the common globals. The base TearDown sets gGamePanel back to null,
// so this class needs none of its own.
class LevelFrame : public LevelFixture
{
  protected:
    void SetUp() override
    {
        LevelFixture::SetUp();
        gGamePanel = &mPanel;
    }
};

// What one Update logs before the panel's later steps when no region or mini-game is open. The
// panel's cursor reset has to stay first: the test without a panel drops exactly that entry by
// starting at begin() + 1.
const std::vector<std::wstring> kSceneSteps = {L"panel.SetCursorModeId 0",
                                               L"RunDueCommands",
                                               L"UpdateGlints",
                                               L"UpdateObjectsAndPick 0",
                                               L"UpdateZoom",
                                               L"UpdateAlphaFades 1.000000",
                                               L"UpdatePortals",
                                               L"UpdateGiveItemState",
                                               L"UpdateDialogState",
                                               L"UpdateTimerState",
                                               L"UpdatePathObjects",
                                               L"UpdateDimOverlay",
                                               L"UpdateMiniGameState",
                                               L"UpdateRegion",
                                               L"UpdateHintState",
                                               L"UpdateFadeOverlay",
                                               L"UpdateHighlights",
                                               L"UpdateAmbientSound",
                                               L"UpdateMusic",
                                               L"UpdateSound",
                                               L"UpdateMessageState"};

// The first list is taken by value, so appending to it leaves the shared constants unchanged and
// calls can be nested.
std::vector<std::wstring> Concat(std::vector<std::wstring> a, const std::vector<std::wstring>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Kept apart from kPanelAlways because a busy scene skips these three calls and still makes the
// other five.
const std::vector<std::wstring> kPanelInput = {L"panel.Update", L"panel.HandleMouse", L"panel.ApplyCursor"};
const std::vector<std::wstring> kPanelAlways = {L"panel.UpdateCursorItem", L"panel.UpdatePanel",
                                                L"panel.UpdateCursorItemVisible", L"panel.UpdateBookButton",
                                                L"panel.UpdateTaskTip"};

TEST_F(LevelFrame, UpdateRunsTheSceneStepsThenThePanelInTheFixedOrder)
{
    EXPECT_EQ(mLevel.Update(0.05f, nullptr), 0);
    // The lists give 21 + 3 + 5 + 1 = 30 entries. Comparing the whole log also catches an extra,
    // repeated or swapped call, which Logged would miss.
    const auto expected =
        Concat(Concat(Concat(kSceneSteps, kPanelInput), kPanelAlways), {L"UpdateDeveloperMode"});
    EXPECT_EQ(gLog, expected);
}

TEST_F(LevelFrame, ABusySceneHoldsThePanelsInputButNotItsAnimation)
{
    // A non-zero active count is what makes the scene busy. The log then has 27 entries, the 30 of
    // a free frame less the three of kPanelInput.
    mLevel.SetActiveCount(1);
    mLevel.Update(0.05f, nullptr);
    EXPECT_EQ(gLog, Concat(Concat(kSceneSteps, kPanelAlways), {L"UpdateDeveloperMode"}));
}

TEST_F(LevelFrame, WithoutAPanelTheSceneStepsStillRun)
{
    // Undoes the fixture's SetUp for this test; the level has to check the global before each use
    // of the panel.
    gGamePanel = nullptr;
    mLevel.Update(0.05f, nullptr);
    std::vector<std::wstring> expected(kSceneSteps.begin() + 1, kSceneSteps.end());
    expected.push_back(L"UpdateDeveloperMode");
    EXPECT_EQ(gLog, expected);
}

TEST_F(LevelFrame, RenderDrawsTheLayersAroundThePanelInTheFixedOrder)
{
    mLevel.Render();
    // The panel is drawn between object layers 0 and 1, and the held item comes after the fade
    // overlay, so the overlay does not cover it.
    const std::vector<std::wstring> expected = {
        L"DrawObjects 0",          L"RenderPortals",         L"RenderGiveItemState", L"RenderDimOverlay",
        L"RenderDialogState",      L"RenderZoomFrame",       L"RenderRegion",        L"panel.Render",
        L"DrawObjects 1",          L"RenderRegionOverPanel", L"RenderMessageState",  L"RenderFadeOverlay",
        L"panel.RenderCursorItem", L"RenderMiniGameState"};
    EXPECT_EQ(gLog, expected);
}

TEST_F(LevelFrame, AFullScreenMiniGameAtTheFrontReplacesTheFrame)
{
    // Both conditions are set up: the game answers true to IsCustomMenu, and the MiniGame state is
    // at the front of the queue.
    CFullScreenGame game(true);
    mLevel.SetMiniGame(&game);
    mLevel.PushState(EBackState::MiniGame);

    EXPECT_EQ(mLevel.Update(0.05f, nullptr), 0);
    // Even the panel's cursor reset is missing, so the level must decide on the full-screen case
    // before its first ordinary step.
    EXPECT_EQ(gLog, (std::vector<std::wstring>{L"UpdateMiniGameState", L"UpdateDeveloperMode"}));
    gLog.clear();
    mLevel.Render();
    EXPECT_EQ(gLog, (std::vector<std::wstring>{L"RenderMiniGameState"}));
}

TEST_F(LevelFrame, AMiniGameInsideTheSceneKeepsTheFrameButHidesTheHeldItem)
{
    // The state is the same as in the full-screen test; only the false answer to IsCustomMenu
    // keeps the ordinary frame running.
    CFullScreenGame game(false);
    mLevel.SetMiniGame(&game);
    mLevel.PushState(EBackState::MiniGame);

    mLevel.Update(0.05f, nullptr);
    EXPECT_TRUE(Logged(L"UpdateObjectsAndPick 0"));
    EXPECT_TRUE(Logged(L"panel.UpdatePanel"));
    gLog.clear();
    mLevel.Render();
    EXPECT_TRUE(Logged(L"panel.Render"));
    // The one panel call that drops out: the panel itself is still drawn, but the item held on the
    // cursor is not.
    EXPECT_FALSE(Logged(L"panel.RenderCursorItem"));
    EXPECT_TRUE(Logged(L"RenderMiniGameState"));
}

TEST_F(LevelFrame, TheOpenRegionIsUpdatedAndDrawnInsideTheLevelsFrame)
{
    CRegionDouble region(L"Back_010_reg_01.xml");
    mLevel.OpenRegionForTest(&region);
    mLevel.PushState(EBackState::Region);

    mLevel.Update(0.05f, nullptr);
    const auto regionAt = std::find(gLog.begin(), gLog.end(), L"UpdateRegion");
    // Stops the test when the entry is absent, since the next line reads the element after it.
    ASSERT_NE(regionAt, gLog.end());
    EXPECT_EQ(*(regionAt + 1), L"Back_010_reg_01.xml.Update");
    EXPECT_TRUE(Logged(L"panel.Update")); // the panel stays usable over an open region
    gLog.clear();
    mLevel.Render();
    const auto drawnAt = std::find(gLog.begin(), gLog.end(), L"RenderRegion");
    ASSERT_NE(drawnAt, gLog.end());
    EXPECT_EQ(*(drawnAt + 1), L"Back_010_reg_01.xml.Render");
    // Shows that the open region is drawn under the panel: its Render stands between
    // "RenderRegion" and "panel.Render".
    EXPECT_EQ(*(drawnAt + 2), L"panel.Render");
}

TEST_F(LevelFrame, TheFadeFramesUpdateObjectsWithoutPickingAndDrawThePanel)
{
    EXPECT_EQ(mLevel.UpdateWhileEntering(0.05f, nullptr), 0);
    // The log holds "UpdateObjects" and not "UpdateObjectsAndPick", so nothing can be picked
    // during the fade. The panel is not updated while entering, though it is drawn; while leaving
    // it is updated too.
    EXPECT_EQ(gLog, (std::vector<std::wstring>{L"UpdateObjects"}));

    gLog.clear();
    EXPECT_EQ(mLevel.UpdateWhileLeaving(0.05f, nullptr), 0);
    EXPECT_EQ(gLog, (std::vector<std::wstring>{L"UpdateObjects", L"panel.UpdatePanel"}));

    gLog.clear();
    mLevel.RenderWhileEntering();
    EXPECT_EQ(gLog, (std::vector<std::wstring>{L"DrawObjects 0", L"panel.Render"}));
}

TEST_F(LevelFrame, ThePanelsParticleSystemsAreUpdatedWithoutTheCursorAndDrawnAfterTheLowerLayer)
{
    CParticlesRecorder effects(L"effects");
    CParticlesRecorder glints(L"glints");
    mPanel.mEffects = &effects;
    mPanel.mGlints = &glints;
    // The panel's pointers are filled before the start, so the level finds the systems whether it
    // asks for them now or later. The entries of the start itself are then cleared.
    ASSERT_EQ(mLevel.StartBack(0), 1);
    gLog.clear();

    // A real cursor is passed on purpose: had the level handed it on, the entries would read
    // "effects.Update cursor".
    dvkgame::CMouseCursor cursor(nullptr);
    mLevel.UpdateLevelEffects(0.05f, &cursor);
    EXPECT_EQ(gLog, (std::vector<std::wstring>{L"effects.Update", L"glints.Update"}));
    gLog.clear();
    mLevel.Render();
    // Only the first four entries matter here. The drawing order is the reverse of the update
    // order, so the effects end up over the glints.
    const std::vector<std::wstring> start(gLog.begin(), gLog.begin() + 4);
    EXPECT_EQ(start, (std::vector<std::wstring>{L"DrawObjects 0", L"glints.Render", L"effects.Render",
                                                L"RenderPortals"}));
}

TEST_F(LevelFrame, ARegionPlayingAFullScreenMiniGameReplacesTheFrame)
{
    CRegionDouble region(L"Back_010_reg_01.xml");
    region.mPlaysFullScreenGame = true;
    mLevel.OpenRegionForTest(&region);
    mLevel.PushState(EBackState::Region);

    EXPECT_EQ(mLevel.Update(0.05f, nullptr), 0);
    // The frame is shorter than with the level's own full-screen game: UpdateDeveloperMode is
    // absent as well, and only the region's step runs.
    EXPECT_EQ(gLog, (std::vector<std::wstring>{L"UpdateRegion", L"Back_010_reg_01.xml.Update"}));
    gLog.clear();
    mLevel.Render();
    EXPECT_EQ(gLog, (std::vector<std::wstring>{L"RenderRegion", L"Back_010_reg_01.xml.Render"}));
}

TEST_F(LevelFrame, ReleasingTheSoundsClosesTheOpenRegion)
{
    CRegionDouble region(L"Back_010_reg_01.xml");
    mLevel.OpenRegionForTest(&region);
    // Has to come before ReleaseSounds, which leaves no active region to pass the reset on to.
    mLevel.ResetRegionCursor();
    mLevel.ReleaseSounds();
    EXPECT_EQ(gLog, (std::vector<std::wstring>{L"Back_010_reg_01.xml.ResetCursor",
                                               L"Back_010_reg_01.xml.Close 0"}));
    // The level forgets the region as well as closing it, so later frames cannot reach the local
    // object through the active pointer.
    EXPECT_EQ(mLevel.GetActiveRegion(), nullptr);
    EXPECT_TRUE(mLevel.CanOpenDiary());
}

} // namespace
