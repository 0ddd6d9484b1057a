// The profile marks of commands: diary tabs opened and cut-scenes run, over a whole episode file.
#include "LogicFixture.h"

namespace
{

using logictest::LogicTest;

// Tabs and cut-scenes in the episode's own table, a back's table (in a variant) and a region's.
const char* kEpisode = R"(<Episode Name='E'><End Value='1'/>
    <Actions>
        <Action Name='a_map'><Open Type='TabBook' par1='tab_map'/><Open Type='Obj' par1='door'/></Action>
        <Action Name='a_intro'><Play Type='Rolik' par1='intro'/><Run Type='Sound' par1='bell'/></Action>
    </Actions>
    <Back Name='Back_E'><End Value='1'/>
        <Actions><Action Name='mc_chest'>
            <if><RefQual par_i1='1'/><Actions><Open Type='TabBook' par1='tab_chest'/></Actions></if>
            <Open Type='TabBook' par1='tab_map'/>
        </Action></Actions>
        <Region Name='R1'><End Value='1'/>
            <Actions><Action Name='mc_box'><Start Type='Rolik' par1='box'/></Action></Actions>
        </Region>
    </Back>
</Episode>)";

// Loads the episode above through a logic file that names it, so the marks come from parsed tables
// and not from hand-made actions.
class ActionMarksTest : public LogicTest
{
  protected:
    void SetUp() override
    {
        LogicTest::SetUp();
        Write("Data/Episodes/E.xml", kEpisode);
        Write("Data/Logic/logic.xml", "<Logic><Episodes><Episode XML='E.xml'/></Episodes></Logic>");
        ASSERT_TRUE(mLogic->LoadLogicXml(L"Data\\Logic\\logic.xml"));
        // Applying an unknown episode does nothing and reports nothing, so a failed load has to be
        // caught here, before the tests compare their lists.
        ASSERT_EQ(mLogic->GetEpisodes().count(L"E"), 1u);
    }
};

// "tab_map" is opened by two actions and the episode is applied twice, yet it is listed once.
// "tab_chest" comes from inside a variant. Play and Start both count as running a cut-scene, which
// brings in "intro" and "box", while the door and the bell leave nothing.
TEST_F(ActionMarksTest, EpisodeMarksAreAppliedOnceAndWithdrawn)
{
    gCurrentUser.mSeenRoliki = {L"earlier"};
    mLogic->ApplyEpisodActions(L"E");
    mLogic->ApplyEpisodActions(L"E");
    // Table order: the episode's own entries, then the back's, then its regions'.
    EXPECT_EQ(gCurrentUser.mBookTabs, (std::vector<std::wstring>{L"tab_map", L"tab_chest"}));
    EXPECT_EQ(gCurrentUser.mSeenRoliki, (std::vector<std::wstring>{L"earlier", L"intro", L"box"}));

    // One undo takes back both applications, as marks are not counted. "earlier" was in the
    // profile before and must stay.
    mLogic->UndoEpisodActions(L"E");
    EXPECT_TRUE(gCurrentUser.mBookTabs.empty());
    EXPECT_EQ(gCurrentUser.mSeenRoliki, std::vector<std::wstring>{L"earlier"});

    mLogic->ApplyEpisodActions(L"unknown");
    EXPECT_TRUE(gCurrentUser.mBookTabs.empty());
}

// Verb and type have to match as a pair: Open with TabBook, or Run with Rolik. The other cases
// change one half of a pair and must leave both lists empty.
TEST_F(ActionMarksTest, OnlyDiaryTabsAndCutScenesLeaveMarks)
{
    struct Case
    {
        EActionName verb;
        EActionType type;
        size_t tabs;
        size_t roliki;
    };
    const Case cases[] = {
        {EActionName::Open, EActionType::TabBook, 1, 0}, {EActionName::Run, EActionType::Rolik, 0, 1},
        {EActionName::Add, EActionType::TabBook, 0, 0},  {EActionName::Open, EActionType::Rolik, 0, 0},
        {EActionName::Run, EActionType::Musik, 0, 0},    {EActionName::Stop, EActionType::Rolik, 0, 0},
    };
    for (const Case& c : cases)
    {
        // Puts both enum values in one number: Run (4) with Rolik (21) shows as 421.
        SCOPED_TRACE(static_cast<int>(c.verb) * 100 + static_cast<int>(c.type));
        // gCurrentUser is global, so marks from the case before would otherwise be counted here.
        gCurrentUser.mBookTabs.clear();
        gCurrentUser.mSeenRoliki.clear();
        SAction action;
        action.verb = c.verb;
        action.type = c.type;
        action.par1 = L"name";
        mLogic->ApplyActionToProfile(action);
        EXPECT_EQ(gCurrentUser.mBookTabs.size(), c.tabs);
        EXPECT_EQ(gCurrentUser.mSeenRoliki.size(), c.roliki);
        // Reverting is also run for the pairs that left no mark, where it must change nothing.
        mLogic->RevertActionFromProfile(action);
        EXPECT_TRUE(gCurrentUser.mBookTabs.empty());
        EXPECT_TRUE(gCurrentUser.mSeenRoliki.empty());
    }
}

} // namespace
