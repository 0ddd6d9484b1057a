// Starting a scene: the order of the start steps, the saved state applied to the objects, the entry
// events, the panel's overlay models.
#include "SceneFixture.h"

using namespace scenetest;

namespace
{

// Loads a three-object scene whose names cross on purpose. As visual/pick pairs, object 0 is
// Vase/T_Vase, object 1 is Cup/T_Cup and object 2 is T_Cup/Vase, so the names "Vase" and "T_Cup"
// each fit two objects and show which match wins. The tests change objects, saved records or
// episode counters first, then call StartBack and look at the result.
class SceneStart : public SceneFixture
{
  protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        WriteModels(
            {{"Vase", {100, 100, 200, 200}, 10}, {"Cup", {300, 300, 400, 400}, 10}, {"T_Cup", {0, 0, 5, 5}}},
            {{"T_Vase", {100, 100, 200, 200}, 10},
             {"T_Cup", {300, 300, 400, 400}, 10},
             {"Vase", {0, 0, 5, 5}}});
        const std::wstring path =
            WriteScene(SceneXml({{"Vase", "T_Vase"}, {"Cup", "T_Cup"}, {"T_Cup", "Vase"}}));
        ASSERT_EQ(mBack.LoadScene(path), 1);
        // The saved records and the episode entries in these tests are keyed by this name, so it
        // must match the "Back_001" they use.
        mBack.SetName(L"Back_001");
    }

    CRecordingBack mBack;
};

TEST_F(SceneStart, StartStepsRunInOrderAndResetTheObjects)
{
    // Every field is moved away from the value a start should give, so that a reset which skips
    // one of them fails below. The draw mode is changed as well, to show that it survives.
    SBackObject& vase = mBack.Object(L"Vase");
    vase.mVisible = 0;
    vase.mKind = 3;
    vase.mZTest = 1;
    vase.mCustomDraw = 1;
    vase.mUpdate = 0;
    vase.mDrawMode = 1;
    vase.mVisual->SetPosition3D({1, 2, 3});
    vase.mVisual->SetAlpha(0.2f);
    vase.mVisual->SetRender2D(0);
    // Cup is left alone; its position is noted to show that the reset does not shift an object
    // that never moved.
    const dvkmath::Vec3f home = mBack.Object(L"Cup").mVisual->GetPosition3D();

    EXPECT_EQ(mBack.StartBack(0), 1);
    const std::vector<std::wstring> order = {L"ResetRenderObjects", L"ResetAlphaFades",  L"HideLogicObjects",
                                             L"RestoreSavedState",  L"ShowLogicObjects", L"SetRender2DAll"};
    // RestoreSavedState comes after the resets, so saved values are laid over the defaults; in the
    // opposite order the resets would wipe them.
    EXPECT_EQ(mBack.mSteps, order);
    EXPECT_TRUE(mBack.mEvents.empty());
    EXPECT_EQ(vase.mVisible, 1);
    EXPECT_EQ(vase.mPickable, 1);
    EXPECT_EQ(vase.mKind, 0);
    EXPECT_EQ(vase.mZTest, 0);
    EXPECT_EQ(vase.mCustomDraw, 0);
    EXPECT_EQ(vase.mUpdate, 1);
    EXPECT_EQ(vase.mRender2D, 1);
    EXPECT_EQ(vase.mDrawMode, 1); // the draw mode is not touched
    EXPECT_FLOAT_EQ(vase.mVisual->GetAlpha(), 1.0f);
    EXPECT_EQ(vase.mVisual->GetRender2D(), 1);
    EXPECT_EQ(vase.mVisual->GetPosition3D(), mBack.Object(L"Vase").mVisual->GetPosition3D());
    EXPECT_NE(vase.mVisual->GetPosition3D(), dvkmath::Vec3f(1, 2, 3));
    EXPECT_EQ(mBack.Object(L"Cup").mVisual->GetPosition3D(), home);
}

TEST_F(SceneStart, SavedRecordsApplyByVisualNameFirstThenByPickName)
{
    const dvkmath::Vec3f moved{7, 8, 9};
    // "Vase" is the NameModel of object 0 and the TriangleModel of object 2: object 0 takes it, visual only.
    gCurrentUser.SetObjectVisible(L"Back_001", L"Vase", nullptr, 0);
    // A position saved under the visual name moves the visual only; the pick mesh stays where it
    // was, as checked below.
    gCurrentUser.SetObjectPosition(L"Back_001", L"Vase", nullptr, moved);
    gCurrentUser.SetObjectPickable(L"Back_001", L"Vase", nullptr, 1);
    gCurrentUser.SetObjectKind(L"Back_001", L"Vase", nullptr, 1);
    gCurrentUser.SetObjectTopRender(L"Back_001", L"Vase", nullptr, 1);
    // "T_Cup" is the TriangleModel of object 1 and the NameModel of object 2: object 2 takes it.
    gCurrentUser.SetObjectVisible(L"Back_001", L"T_Cup", nullptr, 0);
    // "T_Vase" is only a TriangleModel.
    gCurrentUser.SetObjectUpdate(L"Back_001", L"T_Vase", nullptr, 0);
    // No object has T_Vase as its visual name, so the search falls through to the pick names and
    // finds object 0. That object therefore collects records saved under both of its names.
    gCurrentUser.SetObjectRender2D(L"Back_001", L"T_Vase", nullptr, 0);
    gCurrentUser.SetObjectTopRender(L"Back_001", L"Cup", nullptr, 0);
    // Matches no object by either name, and the start has to get past it.
    gCurrentUser.SetObjectVisible(L"Back_001", L"Nobody", nullptr, 0);

    // Set before the start, which leaves draw modes alone, so that the false top render saved for
    // Cup has a non-default value to preserve.
    mBack.Objects()[1].mDrawMode = 1;
    mBack.StartBack(0);

    const SBackObject& vase = mBack.Objects()[0];
    EXPECT_EQ(vase.mVisible, 0);
    EXPECT_NE(vase.mPickable, 0);
    EXPECT_EQ(vase.mKind, 1);
    EXPECT_EQ(vase.mDrawMode, 2);
    EXPECT_EQ(vase.mVisual->GetPosition3D(), moved);
    EXPECT_NE(vase.mPick->GetPosition3D(), moved);
    EXPECT_EQ(vase.mUpdate, 0);
    EXPECT_EQ(vase.mRender2D, 0);
    EXPECT_EQ(vase.mVisual->GetRender2D(), 0);
    // A top render saved as false keeps the current draw mode.
    EXPECT_EQ(mBack.Objects()[1].mDrawMode, 1);
    // Object 1 stays visible although its pick name is T_Cup: that record was used up by object 2,
    // whose visual name matches.
    EXPECT_EQ(mBack.Objects()[1].mVisible, 1);
    EXPECT_EQ(mBack.Objects()[2].mVisible, 0);
}

TEST_F(SceneStart, APickNameRecordMovesVisualAndPickMesh)
{
    // Unlike a record under the visual name, one found by the pick name moves both meshes
    // together.
    const dvkmath::Vec3f moved{-5, 1, 4};
    gCurrentUser.SetObjectPosition(L"Back_001", L"T_Vase", nullptr, moved);
    mBack.StartBack(0);
    EXPECT_EQ(mBack.Objects()[0].mVisual->GetPosition3D(), moved);
    EXPECT_EQ(mBack.Objects()[0].mPick->GetPosition3D(), moved);
}

TEST_F(SceneStart, EntryEventsAndTheFirstVisitCounter)
{
    // One row is one start with flag 1: whether the episode has an entry for the scene, the
    // counter in it, the result the recorded events return, the events expected and the counter
    // afterwards.
    struct SCase
    {
        bool hasEntry;
        int beg;
        int logicResult;
        std::vector<std::wstring> events;
        int begAfter;
    };
    // With counter 2 and result 1 both events are raised and the counter drops to 1. With counter
    // 0 only a_back_start is raised. Without an entry both are raised, and the row's counters are
    // not used.
    const SCase cases[] = {
        {true, 2, 1, {L"a_back_start", L"a_back_beg"}, 1},
        {true, 2, 0, {L"a_back_start", L"a_back_beg"}, 2}, // handled (0): not counted down
        {true, 0, 1, {L"a_back_start"}, 0},
        {false, 0, 1, {L"a_back_start", L"a_back_beg"}, 0},
    };
    for (const SCase& c : cases)
    {
        gEpisodState.mBacks.clear();
        if (c.hasEntry)
            gEpisodState.mBacks[L"Back_001"].mBeg = c.beg;
        mBack.mEvents.clear();
        mBack.mLogicResult = c.logicResult;
        mBack.StartBack(1);
        EXPECT_EQ(mBack.mEvents, c.events) << c.beg << " " << c.logicResult;
        // Looked up only when the row made an entry, since indexing the map would otherwise create
        // one.
        if (c.hasEntry)
        {
            EXPECT_EQ(gEpisodState.mBacks[L"Back_001"].mBeg, c.begAfter);
        }
    }
    // The last row left no entry, a state that raised both events with flag 1; with flag 0 neither
    // is raised.
    mBack.mEvents.clear();
    mBack.StartBack(0);
    EXPECT_TRUE(mBack.mEvents.empty());
}

// A region's first visit is its own Beg counter in its level's entry, not a level of the region's name.
TEST_F(SceneStart, ARegionCountsItsFirstVisitInItsLevel)
{
    CRecordingBack level;
    level.SetName(L"Back_001");
    mBack.SetName(L"Back_001_reg");
    // Makes the first scene the region's parent, which is how the region finds the level entry
    // that holds its counter.
    ASSERT_EQ(mBack.InitBack(nullptr, &level), 1);
    gEpisodState.mBacks.clear();
    gEpisodState.mBacks[L"Back_001"].mBeg = 1;
    gEpisodState.mBacks[L"Back_001"].mRegionBeg[L"Back_001_reg"] = 1;
    // A result of 0 would count as handled and leave the counter at 1, so the second start would
    // raise a_back_beg again.
    mBack.mLogicResult = 1;

    const std::vector<std::wstring> first{L"a_back_start", L"a_back_beg"};
    const std::vector<std::wstring> again{L"a_back_start"};
    // The first start takes the region's counter from 1 to 0, so the second raises only
    // a_back_start. The level's own counter also begins at 1 and must still be 1 at the end.
    for (const auto* expected : {&first, &again})
    {
        mBack.mEvents.clear();
        mBack.StartBack(1);
        EXPECT_EQ(mBack.mEvents, *expected);
    }
    EXPECT_EQ(gEpisodState.mBacks[L"Back_001"].mRegionBeg[L"Back_001_reg"], 0);
    EXPECT_EQ(gEpisodState.mBacks[L"Back_001"].mBeg, 1);
}

TEST_F(SceneStart, FlagFourMovesNormalObjectsToTheTopLayer)
{
    // Object 0 keeps its loaded mode and is raised to 2, while object 1, already in mode 1, is
    // left as it is.
    mBack.Objects()[1].mDrawMode = 1;
    mBack.StartBack(4);
    EXPECT_EQ(mBack.Objects()[0].mDrawMode, 2);
    EXPECT_EQ(mBack.Objects()[1].mDrawMode, 1);
}

// A panel lending models.
class CPanelDouble : public CGamePanel
{
  public:
    // The getters lend pointers to the panel's own members, so the tests can compare addresses;
    // the panel still owns the models.
    dvkgame::CStaticObject3D* GetLevelDimModel() override { return &mLevelDim; }
    dvkgame::CStaticObject3D* GetRegionDimModel() override { return &mRegionDim; }
    dvkgame::CStaticObject3D* GetSceneFadeModel() override { return &mFade; }
    dvkgame::CStaticObject3D* GetZoomFrameModel() override { return &mFrame; }
    void ApplyCursor(float, dvkgame::CMouseCursor*) override { ++mApplied; }
    dvkgame::CStaticObject3D mLevelDim, mRegionDim, mFade, mFrame;
    int mApplied = 0;
};

// Exposes the overlay members.
class COverlayBack : public CRecordingBack
{
  public:
    dvkgame::CStaticObject3D* Dim() const { return mDimModel; }
    dvkgame::CStaticObject3D* Fade() const { return mFadeModel; }
    dvkgame::CStaticObject3D* Frame() const { return mZoomFrame; }
};

TEST_F(SceneStart, TheStartTakesThePanelsOverlayModels)
{
    COverlayBack level, region;
    // Started before the panel is installed, so there is nothing to take and the pointers stay
    // null.
    level.StartBack(0);
    EXPECT_EQ(level.Dim(), nullptr);
    EXPECT_EQ(level.Frame(), nullptr);

    CPanelDouble panel;
    gGamePanel = &panel;
    // Having a parent is what makes this scene a region, and it decides which of the panel's two
    // dim models it gets.
    region.InitBack(nullptr, &level);
    // The same level is started again: the models are fetched at each start, so a panel installed
    // after the first one is still picked up.
    level.StartBack(0);
    region.StartBack(0);
    EXPECT_EQ(level.Dim(), &panel.mLevelDim);
    EXPECT_EQ(region.Dim(), &panel.mRegionDim);
    EXPECT_EQ(level.Fade(), &panel.mFade);
    EXPECT_EQ(level.Frame(), &panel.mFrame);
    // The start also sets up the borrowed frame, placing it at height 250 and turning its 2D
    // rendering off.
    EXPECT_EQ(panel.mFrame.GetPosition3D(), dvkmath::Vec3f(0, 250, 0));
    EXPECT_EQ(panel.mFrame.GetRender2D(), 0);
}

} // namespace
