// The developer navigation: previous, restart and next over the step list, and the jumps to an episode
// or a cut-scene that rebuild the profile as if every earlier step had been played.
#include "LogicFixture.h"

namespace
{

using logictest::CountCalls;
using logictest::FakeLevel;
using logictest::gCalls;
using logictest::LogicTest;

const char* kStory = "<Rolik NameStep='s0' Value='R0'/>"
                     "<Level NameStep='s1' NameState='InitEpisod' Value='E1'/>"
                     "<Level NameStep='s2' NameState='CalculateEpisod' Value='E1'/>"
                     "<Rolik NameStep='s3' Value='R1'/>"
                     "<Level NameStep='s4' NameState='InitEpisod' Value='E2'/>"
                     "<Level NameStep='s5' NameState='CalculateEpisod' Value='E2'/>";

class NavigationTest : public LogicTest
{
  protected:
    void SetUp() override
    {
        LogicTest::SetUp();
        LoadSteps(kStory);
        Write("Data/Episodes/e1.xml", R"(<Episode Name="E1"><Actions><Action Name="a_init">
                <Open Type="TabBook" par1="tab_e1"/><Run Type="Rolik" par1="R_inner"/></Action></Actions>
            <Back Name="Back_E1"><End Value="1"/></Back></Episode>)");
        Write("Data/Episodes/e2.xml",
              "<Episode Name='E2'><Back Name='Back_E2'><End Value='1'/></Back></Episode>");
        Write("Data/Logic/logic.xml",
              "<Logic><Episodes><Episode XML='e1.xml'/><Episode XML='e2.xml'/></Episodes></Logic>");
        ASSERT_TRUE(mLogic->LoadLogicXml(L"Data\\Logic\\logic.xml"));
        LoadRoliki("<Rolik Name='R0' File='r0.xml'/><Rolik Name='R1' File='r1.xml'/>");
        for (const wchar_t* name : {L"Back_E1", L"Back_E2"})
        {
            auto* level = new FakeLevel();
            level->SetName(name);
            gLevels.push_back(level);
        }
    }

    // Resumes the game at a step and lets it start.
    void StartAt(const wchar_t* step)
    {
        gCurrentUser.mStepName = step;
        ASSERT_EQ(mLogic->StartGame(), 1);
        RunStartFade();
        gCurrentUser.mItems = {{L"key", 1}};
        gCalls.clear();
    }

    std::wstring Current() { return mLogic->GetSteps()[mLogic->GetCurStep()].NameStep; }
};

TEST_F(NavigationTest, PreviousPassesOverTheFirstInitEpisod)
{
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"s5", L"s3"}, // from inside E2: back over its InitEpisod to the cut-scene before it
        {L"s3", L"s0"}, // from a cut-scene after E1: E1's InitEpisod is passed over too
        {L"s2", L"s0"},
    };
    for (const auto& [from, to] : cases)
    {
        SCOPED_TRACE(plat::WideToUtf8(from));
        StartAt(from);
        mLogic->GoToStep(EStepKind::All, -1);
        EXPECT_EQ(Current(), to);
        EXPECT_TRUE(gCurrentUser.mItems.empty());
    }
}

TEST_F(NavigationTest, PreviousUndoesEveryStepDownToTheTarget)
{
    StartAt(L"s5");
    gCurrentUser.mSeenRoliki = {L"R1", L"R0"};
    mLogic->GoToStep(EStepKind::All, -1);
    EXPECT_EQ(CountCalls("episod.AbortCurrent"), 1);
    EXPECT_EQ(CountCalls("level.Reset Back_E2"), 1);
    // R1 is taken back, then its step starts again and marks it seen once more.
    EXPECT_EQ(mLogic->GetMode(), ELogicMode::Rolik);
    EXPECT_EQ(gCurrentUser.mSeenRoliki, (std::vector<std::wstring>{L"R0", L"R1"}));
}

TEST_F(NavigationTest, NextFinishesEveryPassedStepButTheTarget)
{
    StartAt(L"s2");
    mLogic->GoToStep(EStepKind::All, 1);
    EXPECT_EQ(Current(), L"s3");
    EXPECT_EQ(CountCalls("level.Clear Back_E1"), 1);
    EXPECT_EQ(gCurrentUser.mBookTabs, std::vector<std::wstring>{L"tab_e1"});

    // From the cut-scene, next passes the InitEpisod and its play step starts in the same call.
    gCalls.clear();
    mLogic->GoToStep(EStepKind::All, 1);
    EXPECT_EQ(Current(), L"s5");
    EXPECT_EQ(CountCalls("rolik.Skip"), 1);
    EXPECT_EQ(CountCalls("level.Clear Back_E2"), 0);
}

TEST_F(NavigationTest, RestartAndFilteredSearch)
{
    StartAt(L"s2");
    mLogic->GoToStep(EStepKind::All, 0);
    EXPECT_EQ(Current(), L"s2"); // back to E1's InitEpisod, which passes on to its play step
    EXPECT_EQ(CountCalls("episod.Init"), 1);

    StartAt(L"s0");
    mLogic->GoToStep(EStepKind::Rolik, 1);
    EXPECT_EQ(Current(), L"s3");
    EXPECT_EQ(CountCalls("level.Clear Back_E1"), 1);
}

TEST_F(NavigationTest, NothingHappensPastEitherEnd)
{
    StartAt(L"s0");
    mLogic->GoToStep(EStepKind::All, -1);
    EXPECT_EQ(Current(), L"s0");
    EXPECT_TRUE(gCalls.empty());
    EXPECT_FALSE(gCurrentUser.mItems.empty());

    StartAt(L"s5");
    mLogic->GoToStep(EStepKind::All, 1);
    EXPECT_EQ(Current(), L"s5");
    EXPECT_TRUE(gCalls.empty());
    mLogic->GoToEpisod(L"E9");
    mLogic->GoToNamedStep(EStepKind::MiniGame, L"R1");
    EXPECT_TRUE(gCalls.empty());
}

TEST_F(NavigationTest, ReloadRestartsTheEpisodFromItsChangedFile)
{
    StartAt(L"s5");
    Write("Data/Episodes/e2.xml", "<Episode Name='E2'><End Value='4'/><Back Name='Back_E2'/></Episode>");
    mLogic->ReloadEpisod();
    EXPECT_EQ(Current(), L"s5"); // InitEpisod again, passing on to the play step
    EXPECT_EQ(CountCalls("episod.AbortCurrent"), 1);
    EXPECT_EQ(CountCalls("level.Reset Back_E2"), 1);
    EXPECT_EQ(CountCalls("episod.Init"), 1);
    EXPECT_EQ(gEpisodState.mEnd, 4);
    EXPECT_TRUE(gCurrentUser.mItems.empty());

    // Outside a Level step the reload restarts the current step.
    StartAt(L"s3");
    mLogic->ReloadEpisod();
    EXPECT_EQ(Current(), L"s3");
    EXPECT_EQ(CountCalls("rolik.Skip"), 1);
    EXPECT_EQ(CountCalls("rolik.Start"), 1);
}

TEST_F(NavigationTest, JumpsRebuildTheProfileOfEveryEarlierStep)
{
    StartAt(L"s0");
    gCurrentUser.mSeenRoliki.clear();
    gCurrentUser.mBookTabs = {L"stale"};
    gCurrentUser.mBackSaves[L"Back_E9"];
    mLogic->GoToNamedStep(EStepKind::Level, L"e2");
    EXPECT_EQ(Current(), L"s5");
    EXPECT_EQ(gCurrentUser.mBookTabs, std::vector<std::wstring>{L"tab_e1"});
    EXPECT_EQ(gCurrentUser.mSeenRoliki, (std::vector<std::wstring>{L"R0", L"R_inner", L"R1"}));
    EXPECT_EQ(CountCalls("level.Clear Back_E1"), 1);
    EXPECT_TRUE(gCurrentUser.mBackSaves.empty());
    EXPECT_TRUE(gCurrentUser.mItems.empty());

    gCalls.clear();
    mLogic->GoToRolik(L"r1");
    EXPECT_EQ(Current(), L"s3");
    EXPECT_EQ(CountCalls("episod.AbortCurrent"), 1);
    EXPECT_EQ(gCurrentUser.mSeenRoliki, (std::vector<std::wstring>{L"R0", L"R_inner", L"R1"}));
}

} // namespace
