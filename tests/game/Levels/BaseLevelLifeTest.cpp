// The level's life cycle: attaching its regions from the episode progress, loading them with it, starting
// a visit with the panel, the hint box, the regions and the portals.
#include "BaseLevelDoubles.h"

using namespace leveltest;

namespace
{

using LevelLife = LevelFixture;

// Three sources meet here: the registry holds the region objects, the progress lists which of them
// belong to the level, and the level keeps a map from name to region. The registry must be filled
// and the progress listed before InitBack, because that call does the matching.
TEST_F(LevelLife, InitBackAttachesTheListedRegionsTheRegistryKnows)
{
    CRegionDouble* second = AddRegistryRegion(L"Back_010_reg_02.xml");
    CRegionDouble* first = AddRegistryRegion(L"Back_010_reg_01.xml");
    // One name differs from the registry only in case, one matches exactly, and
    // Back_010_reg_09.xml was never registered.
    ListLevel({L"back_010_REG_02.xml", L"Back_010_reg_01.xml", L"Back_010_reg_09.xml"});

    EXPECT_EQ(mLevel.InitBack(nullptr, nullptr), 1);
    // Found without regard to case, kept under the progress's names; the unknown one is left out silently.
    const std::map<std::wstring, CBaseRegion*> expected = {{L"Back_010_reg_01.xml", first},
                                                           {L"back_010_REG_02.xml", second}};
    EXPECT_EQ(mLevel.GetRegions(), expected);
    EXPECT_EQ(first->mInitParent, &mLevel);
    EXPECT_EQ(second->mInitParent, &mLevel);
    // An unknown region is no error: InitBack still answers 1 and reports nothing, unlike a level
    // that the progress does not list.
    EXPECT_TRUE(dvkcore::GetLogReports().empty());
}

TEST_F(LevelLife, InitBackFromSaveAttachesTheRegionsTheSameWay)
{
    CRegionDouble* region = AddRegistryRegion(L"Back_010_reg_01.xml");
    ListLevel({L"Back_010_reg_01.xml"});
    EXPECT_EQ(mLevel.InitBackFromSave(nullptr, nullptr), 1);
    EXPECT_EQ(mLevel.GetRegions().size(), 1u);
    EXPECT_EQ(region->mInitParent, &mLevel);
}

TEST_F(LevelLife, InitBackFailsWithoutTheLogicOrWhenTheProgressDoesNotListTheLevel)
{
    AddRegistryRegion(L"Back_010_reg_01.xml");
    ListLevel({L"Back_010_reg_01.xml"});
    // This first attach must succeed, so that the empty map after the next call shows a failed
    // InitBack dropping the old regions rather than a map that was never filled.
    ASSERT_EQ(mLevel.InitBack(nullptr, nullptr), 1);

    gLogic = nullptr;
    EXPECT_EQ(mLevel.InitBack(nullptr, nullptr), 0);
    EXPECT_TRUE(mLevel.GetRegions().empty());
    // The logic is put back so that the next failure can only come from the emptied progress.
    gLogic = mLogic.get();

    gEpisodState.mBacks.clear();
    EXPECT_EQ(mLevel.InitBack(nullptr, nullptr), 0);
    EXPECT_TRUE(mLevel.GetRegions().empty());
    const auto reports = dvkcore::GetLogReports();
    // A single report after two failures means that the missing logic fails without a word, while
    // the unlisted level is logged.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].level, dvkcore::ELogLevel::Error);
    EXPECT_EQ(reports[0].message, L"No find info sadanies back Back_010.xml");
    EXPECT_EQ(reports[0].source, L".\\Source\\Levels\\BaseLevel");
    EXPECT_EQ(reports[0].line, 66);
}

TEST_F(LevelLife, LoadUnLoadAndReInitReachEveryRegion)
{
    AddRegistryRegion(L"Back_010_reg_02.xml");
    AddRegistryRegion(L"Back_010_reg_01.xml");
    ListLevel({L"Back_010_reg_02.xml", L"Back_010_reg_01.xml"});
    ASSERT_EQ(mLevel.InitBack(nullptr, nullptr), 1);
    // Whatever attaching logged is dropped, so the comparison below covers just the three calls
    // that follow.
    gLog.clear();

    // The level is called with 1, yet the expected region lines carry 3, so the argument is not
    // simply passed on. Each call also reaches both regions before the next begins, in name order,
    // although the progress lists 02 first.
    EXPECT_EQ(mLevel.Load(1), 1);
    EXPECT_EQ(mLevel.UnLoad(1), 1);
    mLevel.ReInit();
    const std::vector<std::wstring> expected = {
        L"Back_010_reg_01.xml.Load 3",   L"Back_010_reg_02.xml.Load 3", L"Back_010_reg_01.xml.UnLoad 3",
        L"Back_010_reg_02.xml.UnLoad 3", L"Back_010_reg_01.xml.ReInit", L"Back_010_reg_02.xml.ReInit"};
    EXPECT_EQ(gLog, expected);
}

TEST_F(LevelLife, ReleaseForgetsTheRegionsAndPortals)
{
    AddRegistryRegion(L"Back_010_reg_01.xml");
    ListLevel({L"Back_010_reg_01.xml"});
    ASSERT_EQ(mLevel.InitBack(nullptr, nullptr), 1);
    mLevel.AddPortal(mLevel.AddPickObject(L"Gate", L"T_Gate"));
    ASSERT_EQ(mLevel.GetPortals().size(), 1u);
    // Release answers 0 here, whereas InitBack, Load and StartBack answer 1 on success.
    EXPECT_EQ(mLevel.Release(0), 0);
    EXPECT_TRUE(mLevel.GetRegions().empty());
    EXPECT_TRUE(mLevel.GetPortals().empty());
}

// Starts each test from a level with two attached regions, a panel and a hint box. InitBack runs
// after the registry and the progress are filled, and the log is cleared last, so a test sees only
// what its own StartBack causes.
class LevelStart : public LevelFixture
{
  protected:
    void SetUp() override
    {
        LevelFixture::SetUp();
        gGamePanel = &mPanel;
        gLevelHintMenu = &mHintBox;
        mFirst = AddRegistryRegion(L"Back_010_reg_01.xml");
        mSecond = AddRegistryRegion(L"Back_010_reg_02.xml");
        // The region double derives all three counts from this one number: find as it is, push
        // times ten, mouse times a hundred. With 1 and 2 the panel must get 1+2=3, 10+20=30 and
        // 100+200=300, so a mixed-up kind shows at once.
        mFirst->mCount = 1;
        mSecond->mCount = 2;
        ListLevel({L"Back_010_reg_01.xml", L"Back_010_reg_02.xml"});
        ASSERT_EQ(mLevel.InitBack(nullptr, nullptr), 1);
        gLog.clear();
    }

    CRegionDouble* mFirst = nullptr;
    CRegionDouble* mSecond = nullptr;
};

TEST_F(LevelStart, StartBackPreparesThePanelStartsTheRegionsAndSetsThePanelsCounts)
{
    // A mini game and a hovered name left from an earlier visit must be gone after the start. The
    // expected log has no line from the game, so it is dropped without being cancelled or
    // unloaded.
    CFullScreenGame game(false);
    mLevel.SetMiniGame(&game);
    mLevel.SetHoveredRegionObject(L"Door");

    EXPECT_EQ(mLevel.StartBack(0), 1);
    // The order matters: the hint box is closed and the panel emptied before a region starts, and
    // the counts are set only after both regions have started.
    const std::vector<std::wstring> expected = {L"hint.CloseHint 1",
                                                L"panel.ClearItems",
                                                L"panel.ClearTaskTips",
                                                L"Back_010_reg_01.xml.StartBack 0",
                                                L"Back_010_reg_02.xml.StartBack 0",
                                                L"panel.CountFindItems",
                                                L"panel.SetFindCount 3",
                                                L"panel.SetPushCount 30",
                                                L"panel.SetMouseCount 300"};
    EXPECT_EQ(gLog, expected);
    EXPECT_EQ(mLevel.HintBox(), &mHintBox);
    EXPECT_EQ(mLevel.MiniGame(), nullptr);
    EXPECT_TRUE(mLevel.HoveredRegionObject().empty());
}

TEST_F(LevelStart, ARegionThatFailsToStartStopsTheStartBeforeThePortalsAndCounts)
{
    const int portal = mLevel.AddObject(L"Gate");
    mLevel.AddToGroup(L"portal", L"Gate", portal);
    // Kind 1 would make the gate an active portal, so the empty portal list below is due to the
    // failed region alone.
    mLevel.mKindsAfterStart[portal] = 1;
    mFirst->mStartResult = 0;

    EXPECT_EQ(mLevel.StartBack(0), 0);
    EXPECT_TRUE(Logged(L"Back_010_reg_01.xml.StartBack 0"));
    EXPECT_FALSE(Logged(L"Back_010_reg_02.xml.StartBack 0"));
    EXPECT_FALSE(Logged(L"panel.CountFindItems"));
    EXPECT_TRUE(mLevel.GetPortals().empty());
}

TEST_F(LevelStart, ClickablePortalsBecomeActiveAndTheirHighlightsAreHidden)
{
    const int gate = mLevel.AddPickObject(L"Gate", L"T_Gate");
    const int hatch = mLevel.AddPickObject(L"Hatch", L"T_Hatch");
    const int glow = mLevel.AddObject(L"POO_Gate");
    mLevel.AddToGroup(L"portal", L"Gate", gate);
    mLevel.AddToGroup(L"portal", L"Hatch", hatch);
    mLevel.AddPortalHighlight(gate, glow);
    // The kinds the objects have once started: 1 passes as clickable and 3 does not, so the gate
    // becomes a portal and the hatch stays out.
    mLevel.mKindsAfterStart = {{gate, 1}, {hatch, 3}};
    mLevel.AddPortal(hatch); // a portal of the last visit is forgotten

    EXPECT_EQ(mLevel.StartBack(0), 1);
    ASSERT_EQ(mLevel.GetPortals().size(), 1u);
    EXPECT_EQ(mLevel.GetPortals()[0].mIndex, gate);
    EXPECT_EQ(mLevel.GetPortals()[0].mHighlight, glow);
    EXPECT_EQ(mLevel.Obj(glow).mVisible, 0);
}

TEST_F(LevelStart, WithoutAPanelOrHintBoxTheVisitStillStarts)
{
    gGamePanel = nullptr;
    gLevelHintMenu = nullptr;
    EXPECT_EQ(mLevel.StartBack(0), 1);
    // With no panel the log holds only the region starts, so clearing and counting are both
    // skipped.
    EXPECT_EQ(gLog, (std::vector<std::wstring>{L"Back_010_reg_01.xml.StartBack 0",
                                               L"Back_010_reg_02.xml.StartBack 0"}));
    // SetUp attached the level while the hint box still existed, so null here means the pointer is
    // not kept from that time.
    EXPECT_EQ(mLevel.HintBox(), nullptr);
}

} // namespace
