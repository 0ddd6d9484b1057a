// Episode files: logic.xml's list, the counters and tables of one episode file, and the episode state
// of a new episode and of a resumed one.
#include "LogicFixture.h"

#include <plat/wstr.h>

namespace
{

using logictest::CountCalls;
using logictest::LogicTest;

class EpisodesTest : public LogicTest
{
  protected:
    // Besides the given files, the list gets an <Episode/> with no XML attribute, and an
    // <EditBox/> stands in front of <Episodes>. Lists written here therefore make the loader step
    // over both; the exact error list in the test with missing.xml has no entry for either.
    void WriteList(const std::vector<std::string>& files)
    {
        std::string list;
        for (const auto& f : files)
            list += "<Episode XML='" + f + "'/>";
        Write("Data/Logic/logic.xml", "<Logic><EditBox/><Episodes>" + list + "<Episode/></Episodes></Logic>");
    }

    // The pointer leads into the logic's own collection, so it is good only until the next
    // LoadLogicXml, which fills that collection anew. An unknown name gives null, which the tests
    // assert on before reading State.
    const SEpisodInfo* Episode(const wchar_t* name)
    {
        auto found = mLogic->GetEpisodes().find(name);
        return found != mLogic->GetEpisodes().end() ? &found->second : nullptr;
    }
};

TEST_F(EpisodesTest, CountersAreClampedAndNamelessPartsSkipped)
{
    // The root is called Root here and Episode in the other tests, and both load. The counters go
    // below zero and above one on purpose: End -3 and -1 come out as 0, Beg 5 comes out as 1,
    // while End 2 and 3 stay as written.
    Write("Data/Episodes/e1.xml", R"(<Root Name="E1"><End Value="-3"/>
        <Actions><Action Name="a_init"><Visible Type="Obj" par1="x"/></Action></Actions>
        <Back Name="B1"><End Value="2"/><Beg Value="5"/>
            <Region Name="R1"><End Value="-1"/><Beg Value="1"/></Region>
            <Region Name=""><End Value="4"/><Actions><Action Name="lost"><Visible Type="Obj"/></Action></Actions></Region>
            <Region Name="R2"><End Value="3"/><Actions><Action Name="mc_x"><Visible Type="Obj"/></Action></Actions></Region>
            <Region Name="R1"><End Value="9"/></Region>
        </Back>
        <Back><End Value="1"/></Back>
        <Back Name="B2"/>
        <Back Name="B1"><End Value="7"/></Back>
    </Root>)");
    WriteList({"e1.xml"});
    ASSERT_TRUE(mLogic->LoadLogicXml(L"Data\\Logic\\logic.xml"));
    const SEpisodInfo* e = Episode(L"E1");
    ASSERT_NE(e, nullptr);
    const SEpisodState& s = e->State;
    EXPECT_EQ(s.mName, L"E1");
    EXPECT_TRUE(s.mBackName.empty());
    EXPECT_EQ(s.mEnd, 0);
    EXPECT_EQ(s.mActions.mActions.count(L"a_init"), 1u);
    // Four Back elements leave two entries: the nameless one and the second B1 are dropped, and B2
    // stays although it has no content.
    ASSERT_EQ(s.mBacks.size(), 2u);
    const SBackState& b1 = s.mBacks.at(L"B1");
    EXPECT_EQ(b1.mEnd, 2); // the first back of a name wins
    EXPECT_EQ(b1.mBeg, 1);
    // R1 has -1 raised to 0, and its later duplicate with 9 is ignored. The nameless region with 4
    // leaves no entry, and R2 keeps 3.
    EXPECT_EQ(b1.mRegionEnd, (SBackState::CounterMap{{L"R1", 0}, {L"R2", 3}}));
    // Both region maps hold the same keys: R2 has no Beg element and still gets an entry of 0.
    EXPECT_EQ(b1.mRegionBeg, (SBackState::CounterMap{{L"R1", 1}, {L"R2", 0}}));
    EXPECT_EQ(s.mBacks.at(L"B2").mEnd, 0);
    EXPECT_EQ(s.mBacks.at(L"B2").mBeg, 0);
    // Action tables live under mActions.mBacks, apart from the counters in mBacks, though both are
    // keyed by the back's name.
    const SBackLogic& logic = s.mActions.mBacks.at(L"B1");
    EXPECT_EQ(logic.mRegions.size(), 1u); // only a region with actions has a table
    EXPECT_EQ(logic.mRegions.at(L"R2").count(L"mc_x"), 1u);
}

// Names that a saved game would keep cut (actions 49 units, levels and regions 30) load all the same,
// with a warning naming each; names that fit load without one.
TEST_F(EpisodesTest, NamesASavedGameWouldCutAreWarnedAbout)
{
    // The longer action name is the shorter one plus a last letter, so cut to 49 characters the
    // two would be the same name. The pair also tests both sides of the limit: 49 gives no
    // warning, 50 does.
    const std::string action49(49, 'a'), action50 = action49 + "b";
    const std::string level30(30, 'L'), level31 = level30 + "x";
    const std::string region31(31, 'R');
    const std::string command = "<Visible Type='Obj' par1='x'/>";
    std::string xml = "<Episode Name='E'><Actions>";
    xml += "<Action Name='" + action49 + "'>" + command + "</Action>";
    xml += "<Action Name='" + action50 + "'>" + command + "</Action></Actions>";
    xml += "<Back Name='" + level30 + "'/>";
    xml += "<Back Name='" + level31 + "'><Region Name='" + region31 + "'><End Value='1'/></Region></Back>";
    Write("Data/Episodes/long.xml", xml + "</Episode>");
    WriteList({"long.xml"});
    dvkcore::ClearLogReports();
    ASSERT_TRUE(mLogic->LoadLogicXml(L"Data\\Logic\\logic.xml"));
    std::vector<std::wstring> warnings;
    // The reports are read directly because Errors() keeps only error level and would clear the
    // warnings.
    for (const auto& r : dvkcore::GetLogReports())
        if (r.level == dvkcore::ELogLevel::Warning)
            warnings.push_back(r.message);
    const std::wstring file = L" (long.xml)";
    // The order is that of the elements in the XML: the action, then the level, then the region
    // inside that level. Each message ends with the file name as listed, without its folder.
    const std::vector<std::wstring> expected = {
        L"Action name longer than 49 characters, cut in a saved game: " + plat::Utf8ToWide(action50) + file,
        L"Level name longer than 30 characters, cut in a saved game: " + plat::Utf8ToWide(level31) + file,
        L"Region name longer than 30 characters, cut in a saved game: " + plat::Utf8ToWide(region31) + file,
    };
    EXPECT_EQ(warnings, expected);
    const SEpisodInfo* e = Episode(L"E");
    ASSERT_NE(e, nullptr);
    // The uncut name is the key in memory; loading warns but shortens nothing.
    EXPECT_EQ(e->State.mActions.mActions.count(plat::Utf8ToWide(action50)), 1u);
    EXPECT_EQ(e->State.mBacks.size(), 2u);
}

TEST_F(EpisodesTest, ListKeepsTheFirstNameAndDropsEpisodesWithoutBacks)
{
    // Each file tests another rule. a.xml and b.xml share the name E, so the earlier list entry
    // wins. c.xml has a name but only a nameless back, which leaves it without backs. d.xml has no
    // episode name.
    Write("Data/Episodes/a.xml", "<Episode Name='E'><Back Name='first'/></Episode>");
    Write("Data/Episodes/b.xml", "<Episode Name='E'><Back Name='second'/></Episode>");
    Write("Data/Episodes/c.xml", "<Episode Name='NoBacks'><Back/></Episode>");
    Write("Data/Episodes/d.xml", "<Episode><Back Name='x'/></Episode>");
    WriteList({"a.xml", "b.xml", "c.xml", "d.xml", "missing.xml"});
    ASSERT_TRUE(mLogic->LoadLogicXml(L"Data\\Logic\\logic.xml"));
    ASSERT_EQ(mLogic->GetEpisodes().size(), 1u);
    EXPECT_EQ(Episode(L"E")->State.mBacks.count(L"first"), 1u);
    // b.xml and c.xml are dropped without an error. A file that can't be opened reports twice,
    // once for the file and once for its episodes, while the nameless d.xml reports only the
    // second kind.
    EXPECT_EQ(Errors(), (std::vector<std::wstring>{L"Load episodes from file xml d.xml",
                                                   L"Load episodes file Data\\Episodes\\missing.xml",
                                                   L"Load episodes from file xml missing.xml"}));
    EXPECT_FALSE(mLogic->LoadLogicXml(L"Data\\Logic\\absent.xml"));
    EXPECT_EQ(Errors(), std::vector<std::wstring>{L"Load file xml Data\\Logic\\absent.xml info sadanies."});
    // E from the earlier load is gone as well: a failed load leaves no old episodes behind.
    EXPECT_TRUE(mLogic->GetEpisodes().empty());
}

TEST_F(EpisodesTest, NewEpisodCopiesTheStateEmptiesTheInventoryAndSavesBeforeInit)
{
    LoadEpisodes({"E1"});
    SUserInfo savedAtInit;
    // The hook copies what the users manager holds at the moment Init runs. That is how the order
    // is proved: had the save come after Init, this copy would lack the episode name and the new
    // counters.
    mEpisodScript.onInit = [&] { savedAtInit = Saved(); };
    LoadSteps("<Level NameStep='s0' NameState='InitEpisod' Value='E1'/><Map NameStep='m'/>");
    gCurrentUser.mStepName = L"s0";
    gCurrentUser.mItems = {{L"key", 1}};
    // A leftover from earlier play: the episode file has End 1, so reading 1 later shows that the
    // state was replaced and not merged.
    gEpisodState.mEnd = 9;
    ASSERT_EQ(mLogic->StartGame(), 1);
    // StartGame only begins the start fade; the step, and with it Init, runs when the fade is
    // over.
    RunStartFade();
    EXPECT_EQ(CountCalls("episod.Init"), 1);
    EXPECT_EQ(gEpisodState.mEnd, 1);
    EXPECT_EQ(gEpisodState.mBacks.count(L"Back_E1"), 1u);
    EXPECT_TRUE(gCurrentUser.mItems.empty());
    EXPECT_EQ(savedAtInit.mEpisodName, L"E1");
    EXPECT_TRUE(savedAtInit.mItems.empty());
    EXPECT_EQ(savedAtInit.mEpisodState.mEnd, 1);
}

TEST_F(EpisodesTest, InitNeedsAnEpisodObjectAndAKnownName)
{
    LoadEpisodes({"E1"});
    // The name is known here, but StartGame has not run, so there is no episode object to
    // initialise and both calls must refuse.
    EXPECT_FALSE(mLogic->InitEpisod(L"E1"));
    EXPECT_FALSE(mLogic->InitEpisodFromSave(L"E1"));
}

TEST_F(EpisodesTest, ResumedEpisodKeepsSavedRefsOnlyForEntriesInBoth)
{
    Write("Data/Episodes/e.xml", R"(<Episode Name="E"><Actions>
        <Action Name="kept" Ref="5"><Visible Type="Obj"/></Action>
        <Action Name="added" Ref="4"><Visible Type="Obj"/></Action></Actions>
        <Back Name="B"><End Value="2"/></Back></Episode>)");
    WriteList({"e.xml"});
    ASSERT_TRUE(mLogic->LoadLogicXml(L"Data\\Logic\\logic.xml"));
    LoadSteps("<Level NameStep='s0' NameState='InitEpisod' Value='E'/>"
              "<Level NameStep='s1' NameState='CalculateEpisod' Value='E'/>");

    // The saved game is imitated by filling gEpisodState by hand. One entry object serves both
    // names, so "kept" and "removed" each carry Ref 2, which differs from the 5 and 4 in the file.
    SActionEntry entry;
    entry.Name = L"kept";
    entry.Ref = 2;
    gEpisodState.mActions.mActions[L"kept"] = entry;
    entry.Name = L"removed";
    gEpisodState.mActions.mActions[L"removed"] = entry;
    gEpisodState.mName = L"E";
    // Saved counters differ from the file on purpose: the back has 1 against 2, and the episode
    // has 3 against no End element at all.
    gEpisodState.mBacks[L"B"].mEnd = 1;
    gEpisodState.mEnd = 3;
    gCurrentUser.mItems = {{L"key", 1}};
    gCurrentUser.mStepName = L"s1";
    ASSERT_EQ(mLogic->StartGame(), 1);
    RunStartFade();
    ASSERT_EQ(CountCalls("episod.InitFromSave"), 1);
    const ActionTable& table = gEpisodState.mActions.mActions;
    // The file decides which actions exist and the save decides their Ref. "kept" is in both and
    // takes the saved 2, "added" is only in the file and takes its 4, and "removed" is only in the
    // save and disappears.
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(table.at(L"kept").Ref, 2);
    EXPECT_EQ(table.at(L"added").Ref, 4);
    EXPECT_EQ(gEpisodState.mBacks.at(L"B").mEnd, 1);
    EXPECT_EQ(gEpisodState.mEnd, 3);
    // Unlike a new episode, a resumed one leaves the inventory alone.
    EXPECT_EQ(gCurrentUser.mItems.size(), 1u);
    EXPECT_EQ(gCurrentUser.mEpisodName, L"E");
}

} // namespace
