// The region scene: attaching, entering, the eased zoom in and out of the clicked point, the result of
// each frame, the close button, the Close Region action, the two drawing passes and the logic table.
#include "RegionFixture.h"
#include "RepoPaths.h"

#include <dvkgame/ParticleSystem.h>

#include <TempDir.h>

#include <cmath>
#include <filesystem>

namespace
{

using namespace regiontest;

constexpr float kHalfPi = 1.57079632679f;

class RegionFrameTest : public RegionFixture
{
};

SAction CloseRegion(int result, float time = 0.0f)
{
    SAction a;
    a.verb = EActionName::Close;
    a.type = EActionType::Region;
    a.par_i1 = result;
    a.time = time;
    return a;
}

TEST_F(RegionFrameTest, AttachingNeedsALevelAndTheSharedFrame)
{
    EXPECT_EQ(mRegion.InitBack(nullptr, nullptr), 0);
    EXPECT_TRUE(LogContains(L"Null parent back for region", 37));
    EXPECT_EQ(mRegion.InitBackFromSave(nullptr, nullptr), 0);
    EXPECT_TRUE(LogContains(L"Null parent back for region", 59));

    dvkcore::ClearLogReports();
    gRegionForm = nullptr;
    EXPECT_EQ(mRegion.InitBack(nullptr, &mLevel), 0);
    EXPECT_TRUE(dvkcore::GetLogReports().empty());
    // The resume form does not need the frame.
    EXPECT_EQ(mRegion.InitBackFromSave(nullptr, &mLevel), 1);

    gRegionForm = &mForm;
    mRegion.SetRegionObjectName(L"r_door");
    mRegion.SetShowFrame(0);
    mRegion.SetRenderOverPanel(1);
    ASSERT_EQ(mRegion.InitBack(nullptr, &mLevel), 1);
    EXPECT_EQ(mRegion.GetRegionObjectName(), L"");
    EXPECT_EQ(mRegion.GetShowFrame(), 1);
    EXPECT_EQ(mRegion.GetRenderOverPanelFlag(), 0);
}

TEST_F(RegionFrameTest, EnteringPutsTheFrameAtHalfSizeAndDropsQueuedHints)
{
    Enter();
    EXPECT_EQ(mRegion.GetZoomState(), ERegionZoomState::Start);
    EXPECT_FLOAT_EQ(mRegion.mSceneMatrix.m[0][0], 0.5f);
    EXPECT_FLOAT_EQ(mRegion.mSceneMatrix.m[2][2], 0.5f);
    EXPECT_FLOAT_EQ(mRegion.mSceneMatrix.m[3][2], 50.0f);
    EXPECT_FLOAT_EQ(FormScale(), 0.5f);
    EXPECT_FLOAT_EQ(FormZ(), 50.0f);
    EXPECT_EQ(mButton->mClears, 1);
    EXPECT_EQ(mRegion.mHintBox, &mHintBox);
    EXPECT_EQ(mHintBox.mCalls, Calls{L"close 1 0"});
    EXPECT_FALSE(mRegion.CanLeave());
}

// The panel lends its two region particle systems.
class CParticlePanel : public CGamePanel
{
  public:
    dvkgame::CParticleSystem* GetRegionParticles() override { return &mEffects; }
    dvkgame::CParticleSystem* GetRegionGlintParticles() override { return &mGlints; }
    dvkgame::CParticleSystem mEffects;
    dvkgame::CParticleSystem mGlints;
};

TEST_F(RegionFrameTest, EnteringBorrowsTheParticleSystemsOfThePanel)
{
    CParticlePanel panel;
    gGamePanel = &panel;
    Enter();
    EXPECT_EQ(mRegion.mEffectParticles, &panel.mEffects);
    EXPECT_EQ(mRegion.mGlintParticles, &panel.mGlints);
    gGamePanel = nullptr;
    mRegion.StartBack(0);
    EXPECT_EQ(mRegion.mEffectParticles, nullptr);
    EXPECT_EQ(mRegion.mGlintParticles, nullptr);
}

TEST_F(RegionFrameTest, OpeningZoomsFromTheClickedPointToTheFrameRest)
{
    Enter(0.0f, 384.0f); // the screen's left edge
    EXPECT_EQ(Frame(0.1f), 0);
    EXPECT_EQ(mRegion.GetZoomState(), ERegionZoomState::Opening);
    EXPECT_NEAR(mRegion.GetZoomOrigin().x, -512.0f, 0.5f);
    EXPECT_NEAR(mRegion.GetZoomOrigin().z, 0.0f, 0.5f);
    const float e = std::sin(0.3f);
    EXPECT_NEAR(mRegion.GetZoomAlpha(), e, 1e-5f);
    EXPECT_NEAR(mForm.GetAlpha(), e, 1e-5f);
    EXPECT_NEAR(FormScale(), 0.5f + 0.5f * e, 1e-4f);
    EXPECT_NEAR(FormX(), (1.0f - e) * -512.0f, 0.5f);
    EXPECT_NEAR(FormZ(), e * 50.0f, 0.05f);
    EXPECT_NEAR(mRegion.mSceneMatrix.m[3][0], FormX(), 1e-3f);
    EXPECT_NEAR(mRegion.mSceneMatrix.m[0][0], FormScale(), 1e-5f);
    // Nothing is picked and the close button waits while the region opens.
    mButton->mNextEvent = dvkgame::kGuiClicked;
    EXPECT_EQ(Frame(0.1f), 0);
    EXPECT_EQ(mRegion.CountPrefix(L"pick"), 0);
    EXPECT_EQ(mButton->mUpdates, 0);
    // Escape during the zoom-in: the level's Close is refused.
    EXPECT_EQ(mRegion.Close(0.0f), 0);

    // pi/6 seconds in all: 0.2 s so far, 0.3 s more leaves it just short, the next frame ends it.
    Frame(0.3f);
    EXPECT_EQ(mRegion.GetZoomState(), ERegionZoomState::Opening);
    Frame(0.05f);
    EXPECT_EQ(mRegion.GetZoomState(), ERegionZoomState::Open);
    EXPECT_FLOAT_EQ(mRegion.mZoomPhase, kHalfPi);
    EXPECT_FLOAT_EQ(mForm.GetAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(FormScale(), 1.0f);
    EXPECT_NEAR(FormX(), 0.0f, 1e-4f);
    EXPECT_NEAR(FormZ(), 50.0f, 1e-4f);
    EXPECT_TRUE(mRegion.CanLeave());
}

TEST_F(RegionFrameTest, ARegionWithNothingLeftToDoIsDoneInItsFirstOpenFrame)
{
    OpenFully();
    gEpisodState.mBacks[L"Back_001.xml"].mRegionEnd[L"Back_001_reg_01.xml"] = 0;
    EXPECT_EQ(Frame(), int(ERegionResult::Done));

    // Not while something still runs: a queued activity, a delayed command, a fade or the dim overlay.
    mRegion.mActivityQueue.push_back(EBackState::Message);
    EXPECT_EQ(Frame(), 0);
    mRegion.mActivityQueue.clear();
    mRegion.mDimState = 2;
    EXPECT_EQ(Frame(), 0);
    mRegion.mDimState = 0;
    mRegion.mDelayedActions.push_back(CloseRegion(0, 5.0f));
    EXPECT_EQ(Frame(), 0);
    mRegion.mDelayedActions.clear();
    mRegion.mAlphaFades.push_back({});
    EXPECT_EQ(Frame(), 0);
    mRegion.mAlphaFades.clear();

    // An open find task in the region keeps it running.
    const int cup = mRegion.AddObject(L"T_cup");
    mRegion.AddSimple(L"find", L"cup", cup);
    gEpisodState.PutSimple(L"find", {L"cup", 1, L""});
    EXPECT_EQ(Frame(), 0);
}

TEST_F(RegionFrameTest, EnteringCountsTheTasksThatAreReallyOpen)
{
    const int cup = mRegion.AddObject(L"T_cup");
    const int bell = mRegion.AddObject(L"T_bell");
    mRegion.AddSimple(L"find", L"cup", cup);
    mRegion.AddSimple(L"mouse", L"bell", bell);
    gEpisodState.PutSimple(L"find", {L"cup", 1, L""});
    gEpisodState.PutSimple(L"mouse", {L"bell", 1, L""});
    gEpisodState.mBacks[L"Back_001.xml"].mRegionEnd[L"Back_001_reg_01.xml"] = 0;
    ASSERT_EQ(mRegion.InitBack(nullptr, &mLevel), 1);
    // Both objects were made clickable on an earlier visit.
    mRegion.SetSavedKind(cup, 1);
    mRegion.SetSavedKind(bell, 1);

    mRegion.StartBack(0); // without the entry flag the counter stays
    EXPECT_EQ(RegionEnd(), 0);
    mRegion.StartBack(1);
    EXPECT_EQ(RegionEnd(), 2);

    // A counter that is not exhausted is left alone.
    gEpisodState.mBacks[L"Back_001.xml"].mRegionEnd[L"Back_001_reg_01.xml"] = 5;
    mRegion.StartBack(1);
    EXPECT_EQ(RegionEnd(), 5);
}

TEST_F(RegionFrameTest, CloseRegionActionsGiveTheFrameResult)
{
    struct Case
    {
        int parI1;
        int result;
    };
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{7, 7}})
    {
        OpenFully();
        EXPECT_EQ(mRegion.ExecuteCommand(CloseRegion(c.parI1), ELogicPhase::Run), 1);
        // A second Close Region before the next visit changes nothing.
        mRegion.ExecuteCommand(CloseRegion(2), ELogicPhase::Run);
        EXPECT_EQ(Frame(), c.result) << c.parI1;
        EXPECT_EQ(Frame(), c.result) << "the result stays until the next visit";
    }
    // A test run sets nothing.
    OpenFully();
    mRegion.ExecuteCommand(CloseRegion(3), ELogicPhase::Test);
    EXPECT_EQ(mRegion.mLeaveResult, 0);
}

TEST_F(RegionFrameTest, ADelayedCloseRegionActsWhenItsTimeHasRunOut)
{
    OpenFully();
    EXPECT_EQ(mRegion.ExecuteCommand(CloseRegion(2, 0.5f), ELogicPhase::Run), 1);
    EXPECT_EQ(mRegion.mLeaveResult, 0);
    EXPECT_EQ(Frame(0.3f), 0);
    EXPECT_EQ(Frame(0.3f), 0); // the command runs inside this frame
    EXPECT_EQ(Frame(0.05f), 2);
}

TEST_F(RegionFrameTest, TheCloseButtonClosesAnIdleRegion)
{
    OpenFully();
    mButton->mNextEvent = dvkgame::kGuiClicked | dvkgame::kGuiOver;
    mRegion.mActivityQueue.push_back(EBackState::Timer);
    EXPECT_EQ(Frame(), 0) << "ignored while an activity is queued";
    mRegion.mActivityQueue.clear();
    mRegion.mDelayedActions.push_back(CloseRegion(0, 5.0f));
    EXPECT_EQ(Frame(), 0) << "ignored while a delayed command waits";
    mRegion.mDelayedActions.clear();
    EXPECT_EQ(Frame(), int(ERegionResult::Close));

    // Over the button the scene picks nothing.
    mRegion.mCalls.clear();
    mButton->mNextEvent = dvkgame::kGuiOver;
    EXPECT_EQ(Frame(), 0);
    EXPECT_TRUE(mRegion.Called(L"pick 1"));
    mButton->mNextEvent = 0;
    Frame();
    EXPECT_TRUE(mRegion.Called(L"pick 0"));
}

TEST_F(RegionFrameTest, WithoutTheFrameTheCloseButtonNeverActs)
{
    OpenFully();
    mRegion.SetShowFrame(0);
    mButton->mNextEvent = dvkgame::kGuiClicked | dvkgame::kGuiOver;
    const int updates = mButton->mUpdates;
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(mButton->mUpdates, updates);
    EXPECT_TRUE(mRegion.Called(L"pick 0"));
}

TEST_F(RegionFrameTest, ClosingHoldsForTheDelayThenShrinksBackToTheOrigin)
{
    OpenFully(1024.0f, 768.0f); // the bottom right corner: origin (512, -384)
    ASSERT_EQ(mRegion.Close(1.0f), 1);
    EXPECT_EQ(mRegion.Close(0.0f), 0) << "already closing";
    EXPECT_FALSE(mRegion.CanLeave());
    EXPECT_EQ(Frame(), 0) << "the level calls UpdateClosing instead";

    EXPECT_NE(mRegion.UpdateClosing(0.5f, &mCursor), 0);
    EXPECT_NE(mRegion.UpdateClosing(0.45f, &mCursor), 0);
    EXPECT_FLOAT_EQ(FormScale(), 1.0f);
    EXPECT_NEAR(FormZ(), 50.0f, 1e-4f);

    // 0.1 s past the delay: phase 0.15.
    EXPECT_NE(mRegion.UpdateClosing(0.1f, &mCursor), 0);
    const float e = std::sin(0.15f);
    EXPECT_NEAR(mRegion.GetZoomAlpha(), 1.0f - e, 1e-4f);
    EXPECT_NEAR(FormScale(), e * 0.3f + (1.0f - e), 1e-4f);
    EXPECT_NEAR(FormX(), e * 512.0f, 0.5f);
    EXPECT_NEAR(FormZ(), e * -384.0f + (1.0f - e) * 50.0f, 0.5f);
    EXPECT_GT(mHintBox.mUpdates, 0);

    int frames = 0;
    while (mRegion.UpdateClosing(0.05f, &mCursor) != 0 && frames < 50)
        ++frames;
    EXPECT_EQ(frames, 9); // phase 0.15 + 0.15 per frame passes pi/2 in the tenth frame
    EXPECT_EQ(mRegion.GetZoomState(), ERegionZoomState::Open);
    EXPECT_FLOAT_EQ(mRegion.GetZoomAlpha(), 0.0f);
    EXPECT_NEAR(FormScale(), 0.3f, 1e-5f);
    EXPECT_NEAR(FormX(), 512.0f, 0.5f);
    EXPECT_NEAR(FormZ(), -384.0f, 0.5f);
    EXPECT_EQ(mRegion.UpdateClosing(0.05f, &mCursor), 0);
}

TEST_F(RegionFrameTest, TheRegionDrawsUnderOrOverThePanel)
{
    OpenFully();
    mRegion.mCalls.clear();
    mRegion.Render();
    EXPECT_EQ(mRegion.mCalls, Calls{L"draw 0"});
    mRegion.mCalls.clear();
    mRegion.RenderOverPanel();
    EXPECT_EQ(mRegion.mCalls, (Calls{L"draw 1", L"message", L"fade"}));

    mRegion.SetRenderOverPanel(1);
    mRegion.mCalls.clear();
    mRegion.Render();
    EXPECT_TRUE(mRegion.mCalls.empty());
    mRegion.RenderOverPanel();
    EXPECT_EQ(mRegion.mCalls, (Calls{L"draw 0", L"draw 1", L"message", L"fade"}));
}

TEST_F(RegionFrameTest, AFullScreenMiniGameRunsAloneAndWinsByTheDeveloperWord)
{
    OpenFully();
    CCustomMiniGame game;
    mRegion.mMiniGame = &game;
    mRegion.mActivityQueue.push_back(EBackState::MiniGame);
    EXPECT_TRUE(mRegion.IsPlayingMiniGame());
    EXPECT_FALSE(mRegion.CanLeave());
    mRegion.ExecuteCommand(CloseRegion(2), ELogicPhase::Run);
    mRegion.mCalls.clear();
    EXPECT_EQ(Frame(), 0) << "the mini-game's frame only";
    EXPECT_EQ(game.mUpdates, 1);
    EXPECT_EQ(mRegion.CountPrefix(L"pick"), 0);
    mRegion.Render();
    EXPECT_TRUE(mRegion.mCalls.empty());

    EXPECT_EQ(mRegion.RunDeveloperCommandLine({L"WIN"}), 1);
    EXPECT_EQ(game.mCancels, 1);
    EXPECT_EQ(game.mUnloadFlags, 3);
    EXPECT_EQ(mRegion.mMiniGame, nullptr);
    EXPECT_TRUE(mRegion.mActivityQueue.empty());
    EXPECT_TRUE(mRegion.Called(L"hook end_mini_MiniGame07"));
    EXPECT_FALSE(mRegion.IsPlayingMiniGame());
    // Outside a mini-game the word is unknown to the scene base.
    EXPECT_EQ(mRegion.RunDeveloperCommand(L"win"), 0);
}

TEST_F(RegionFrameTest, EventsAreLookedUpUnderTheLevelAndTheRegion)
{
    ASSERT_EQ(mRegion.InitBack(nullptr, &mLevel), 1);
    SActionEntry entry;
    entry.Ret = 0;
    gEpisodState.mActions.mBacks[L"Back_001.xml"].mRegions[L"Back_001_reg_01.xml"][L"mc_lamp"] = entry;
    gEpisodState.mActions.mBacks[L"Back_001.xml"].mActions[L"mc_box"] = entry;
    SActionEntry* found = nullptr;
    EXPECT_TRUE(mRegion.FindLogicEntry(L"mc_lamp", found));
    EXPECT_NE(found, nullptr);
    EXPECT_FALSE(mRegion.FindLogicEntry(L"mc_box", found)) << "the level's own table is not the region's";
    EXPECT_EQ(mRegion.RunLogic(L"mc_lamp", ELogicPhase::Run), 0);
    EXPECT_EQ(mRegion.RunLogic(L"mc_box", ELogicPhase::Run), 1);
}

} // namespace

namespace
{

// The shipped region frame has the close button every region looks up.
TEST(RegionDemoData, TheFrameFormHasItsCloseButton)
{
    dvktest::ScopedCwd root{dvktest::RepoRoot()};
    dvkgame::CGUIForm form{dvkgame::SGuiSystems{}, nullptr};
    ASSERT_GE(form.Load(L"Data\\Regions\\FormRegion.xml", 3), 0);
    EXPECT_NE(form.GetChild(L"B_Close"), nullptr);
}

} // namespace
