// The named-action loader: defaults, limits, dropped elements and their log messages.
#include "Common/Actions.h"

#include "Logic/Logic.h"

#include <dvkcore/DebugLog.h>

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

namespace
{

// Parses `xml` (the owner element) and loads its actions, collecting the error messages.
class ActionsLoader : public ::testing::Test
{
  protected:
    // Returns the loaded table and leaves the loader's messages in mMessages, in the order they
    // were logged. The parse check is an EXPECT because a gtest ASSERT cannot be used in a
    // function that returns a value.
    ActionTable Load(const char* xml)
    {
        TiXmlDocument doc;
        doc.Parse(xml);
        EXPECT_FALSE(doc.Error()) << doc.ErrorDesc();
        // The log reports are shared by the whole process, so older ones have to go before the
        // loader runs.
        dvkcore::ClearLogReports();
        ActionTable table;
        table[L"stale"] = SActionEntry{}; // the loader empties the table first
        CLogic::LoadSadanieActions(doc.RootElement(), table, L"ep.xml");
        mMessages.clear();
        for (const auto& report : dvkcore::GetLogReports())
        {
            EXPECT_EQ(report.level, dvkcore::ELogLevel::Error);
            EXPECT_EQ(report.source, L".\\Source\\Logic\\Logic");
            mMessages.push_back(report.message);
        }
        return table;
    }

    std::vector<std::wstring> mMessages;
};

// An owner without an actions element is valid: nothing is logged, and the "stale" entry is still
// removed.
TEST_F(ActionsLoader, MissingActionsElementGivesEmptyTable)
{
    EXPECT_TRUE(Load("<Episod/>").empty());
    EXPECT_TRUE(mMessages.empty());
}

// Element and attribute names match in either case. A missing Ref becomes 1, and 0 and -3 are
// raised to 1, while 4 is kept. Ret is 1 unless given. An element other than Action is passed over
// without a message, which leaves four entries of five.
TEST_F(ActionsLoader, EntryDefaultsAndRefLimit)
{
    const ActionTable table = Load(R"(<Episod><actions>
        <Action Name="a"><Visible Type="Obj" par1="x"/></Action>
        <ACTION name="b" Ref="0"><Visible Type="Obj"/></ACTION>
        <Action Name="c" Ref="-3" Ret="0"><Visible Type="Obj"/></Action>
        <Action Name="d" Ref="4"><Visible Type="Obj"/></Action>
        <Other Name="e"><Visible Type="Obj"/></Other>
    </actions></Episod>)");
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(table.at(L"a").Ref, 1);
    EXPECT_EQ(table.at(L"a").Ret, 1);
    EXPECT_EQ(table.at(L"a").Name, L"a");
    EXPECT_EQ(table.at(L"b").Ref, 1);
    EXPECT_EQ(table.at(L"c").Ref, 1);
    EXPECT_EQ(table.at(L"c").Ret, 0);
    EXPECT_EQ(table.at(L"d").Ref, 4);
    EXPECT_TRUE(mMessages.empty());
}

// Unset numbers become 0 and unset texts empty, except that a Dialog command gets par_i1 = 1. That
// default applies just when the attribute is missing: the third command's written 0 survives.
TEST_F(ActionsLoader, CommandAttributesDefaultsAndTimeClamp)
{
    const ActionTable table = Load(R"(<E><Actions><Action Name="a">
        <open Type="tabbook" par1="p1" par2="p2" par3="p3" par4="p4" par_i1="-5" par_i2="2" par_i3="3"
              par_i4="4" par_f1="0.5" par_f2="1.5" par_f3="2.5" time="1.5" key_tips="tip"/>
        <Run Type="Dialog" par1="talk"/>
        <Run Type="Dialog" par_i1="0"/>
        <Stop Type="Sound" time="-2"/>
        <Stop Type="Sound" time="nan"/>
    </Action></Actions></E>)");
    const SActionEntry& entry = table.at(L"a");
    ASSERT_EQ(entry.actions.size(), 5u);
    const SAction& full = entry.actions[0];
    EXPECT_EQ(full.verb, EActionName::Open);
    EXPECT_EQ(full.type, EActionType::TabBook);
    EXPECT_EQ(full.par1, L"p1");
    EXPECT_EQ(full.par4, L"p4");
    EXPECT_EQ(full.par_i1, -5);
    EXPECT_EQ(full.par_i4, 4);
    EXPECT_FLOAT_EQ(full.par_f1, 0.5f);
    EXPECT_FLOAT_EQ(full.par_f3, 2.5f);
    EXPECT_FLOAT_EQ(full.time, 1.5f);
    EXPECT_EQ(full.key_tips, L"tip");
    EXPECT_EQ(entry.actions[1].par_i1, 1); // a dialog defaults to 1
    EXPECT_EQ(entry.actions[1].par_i2, 0);
    EXPECT_EQ(entry.actions[1].par2, L"");
    EXPECT_EQ(entry.actions[2].par_i1, 0);
    EXPECT_EQ(entry.actions[3].time, 0.0f);
    // NaN compares false with every number, so a limit that tests for time < 0 alone would let it
    // through.
    EXPECT_EQ(entry.actions[4].time, 0.0f); // not a number: no delay either
}

// A variant needs at least one condition, so the third is dropped although it has an action. Its
// Ret defaults to 0, unlike an entry's 1. Conditions and commands are checked differently: a
// condition with a type that is not known is reported and left out, but one with an unknown name
// and no type is kept as Unknown.
TEST_F(ActionsLoader, VariantsConditionsAndRet)
{
    const ActionTable table = Load(R"(<E><Actions><Action Name="a">
        <if><RefQual par_i1="2"/><Actions><Visible Type="Obj" par1="x"/><Bogus Type="Obj"/></Actions></if>
        <IF Ret="3"><visible Type="obj" par1="door"/><Visible Type="Nope"/><Mystery par1="m"/>
            <actions><Delete Type="Predmet"/></actions><actions><Add Type="Level"/></actions></IF>
        <if><Actions><Visible Type="Obj"/></Actions></if>
    </Action></Actions></E>)");
    const SActionEntry& entry = table.at(L"a");
    EXPECT_TRUE(entry.actions.empty());
    ASSERT_EQ(entry.variants.size(), 2u); // the third has no condition
    const SActionVariant& first = entry.variants[0];
    EXPECT_EQ(first.Ret, 0);
    ASSERT_EQ(first.conditions.size(), 1u);
    EXPECT_EQ(first.conditions[0].name, EActionIfName::RefQual);
    EXPECT_EQ(first.conditions[0].type, EActionIfType::Unknown);
    EXPECT_EQ(first.conditions[0].par_i1, 2);
    ASSERT_EQ(first.actions.size(), 2u);
    // Differs from a command placed directly in an Action, where an unknown verb is logged and
    // dropped.
    EXPECT_EQ(first.actions[1].verb, EActionName::Unknown); // stored silently
    const SActionVariant& second = entry.variants[1];
    EXPECT_EQ(second.Ret, 3);
    ASSERT_EQ(second.conditions.size(), 2u);
    EXPECT_EQ(second.conditions[0].name, EActionIfName::Visible);
    EXPECT_EQ(second.conditions[0].type, EActionIfType::Obj);
    EXPECT_EQ(second.conditions[0].par1, L"door");
    EXPECT_EQ(second.conditions[1].name, EActionIfName::Unknown);
    EXPECT_EQ(second.conditions[1].par1, L"m");
    // The two actions blocks of this variant are joined in document order, giving Delete and then
    // Add.
    ASSERT_EQ(second.actions.size(), 2u);
    EXPECT_EQ(second.actions[0].verb, EActionName::Delete);
    EXPECT_EQ(second.actions[1].verb, EActionName::Add);
    EXPECT_EQ(mMessages, std::vector<std::wstring>{L"Invalid action if type = Nope file ep.xml"});
}

// The first two entries end up equally empty and differ just in Ret: with the default 1 the entry
// is dropped, with 0 it is kept. For a repeated name the first entry wins, so "dup" keeps Ret 7
// and "first". Unlike element names, action names are case-sensitive, so "Dup" is an entry of its
// own.
TEST_F(ActionsLoader, EmptyEntriesAndDuplicates)
{
    const ActionTable table = Load(R"(<E><Actions>
        <Action Name="onlyEmptyIf"><if/></Action>
        <Action Name="handled" Ret="0"><if/></Action>
        <Action Name="dup" Ret="7"><Visible Type="Obj" par1="first"/></Action>
        <Action Name="dup"><Visible Type="Obj" par1="second"/></Action>
        <Action Name="Dup"><Visible Type="Obj" par1="other case"/></Action>
    </Actions></E>)");
    EXPECT_EQ(table.count(L"onlyEmptyIf"), 0u);
    ASSERT_EQ(table.count(L"handled"), 1u);
    EXPECT_TRUE(table.at(L"handled").variants.empty());
    EXPECT_TRUE(table.at(L"handled").actions.empty());
    EXPECT_EQ(table.at(L"dup").Ret, 7);
    EXPECT_EQ(table.at(L"dup").actions.at(0).par1, L"first");
    EXPECT_EQ(table.at(L"Dup").actions.at(0).par1, L"other case");
    EXPECT_EQ(table.size(), 3u);
}

// Each bad element costs one message and itself alone: the Action without a Name is lost whole,
// while "a" loses three commands and keeps the fourth.
TEST_F(ActionsLoader, BadElementsAreReportedAndSkipped)
{
    const ActionTable table = Load(R"(<E><Actions>
        <Action><Visible Type="Obj"/></Action>
        <Action Name="a">
            <Jump Type="Obj"/>
            <Visible par1="no type"/>
            <Visible Type="Teleport"/>
            <Visible Type="Obj" par1="kept"/>
        </Action>
    </Actions></E>)");
    ASSERT_EQ(table.size(), 1u);
    ASSERT_EQ(table.at(L"a").actions.size(), 1u);
    EXPECT_EQ(table.at(L"a").actions[0].par1, L"kept");
    // The messages are compared in document order, so the loader has to report while it walks the
    // elements.
    const std::vector<std::wstring> expected = {
        L"LoadSadanieActions. No find attribute Name for teg Action.",
        L"Invalid action name",
        L"No find Type action",
        L"Invalid action type = Teleport file ep.xml",
    };
    EXPECT_EQ(mMessages, expected);
}

// Calls the loader directly, because Load passes on the root element of a parsed text. A null
// owner must still clear what the table held.
TEST_F(ActionsLoader, NullOwnerEmptiesTable)
{
    ActionTable table;
    table[L"x"] = SActionEntry{};
    CLogic::LoadSadanieActions(nullptr, table, L"f");
    EXPECT_TRUE(table.empty());
}

// Puts each word through all four parsers, since a word can mean different things to them: "Run"
// is verb 4 but type 8, and "beginaction" is type 6 but condition type 4. Run, start and PLAY are
// one verb.
TEST(ActionTexts, ParseWithoutRegardToCase)
{
    struct Case
    {
        const wchar_t* text;
        uint32_t name, type, ifName, ifType;
    };
    // The value each parser gives for a word outside its own list.
    constexpr uint32_t kNone = 0xFF000000;
    const Case cases[] = {
        {L"Run", 4, 8, kNone, kNone},
        {L"start", 4, kNone, kNone, kNone},
        {L"PLAY", 4, kNone, kNone, kNone},
        {L"visible", 0, kNone, 0, kNone},
        {L"SETTEXTTIPS", 12, kNone, kNone, kNone},
        {L"obj", kNone, 1, kNone, 1},
        {L"OBJTRI", kNone, 0, kNone, 0},
        {L"beginaction", kNone, 6, kNone, 4},
        {L"predmet", kNone, 9, kNone, 5},
        {L"TabBook", kNone, 29, kNone, kNone},
        {L"musik", kNone, 28, kNone, kNone},
        {L"refnoqual", kNone, kNone, 13, kNone},
        {L"Delete", 3, kNone, 2, kNone},
        {L"", kNone, kNone, kNone, kNone},
        {L"Obj ", kNone, kNone, kNone, kNone},
        {L"\u00d6bj", kNone, kNone, kNone, kNone},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(plat::WideToUtf8(c.text));
        EXPECT_EQ(static_cast<uint32_t>(CLogic::ParseActionName(c.text)), c.name);
        EXPECT_EQ(static_cast<uint32_t>(CLogic::ParseActionType(c.text)), c.type);
        EXPECT_EQ(static_cast<uint32_t>(CLogic::ParseActionIfName(c.text)), c.ifName);
        EXPECT_EQ(static_cast<uint32_t>(CLogic::ParseActionIfType(c.text)), c.ifType);
    }
}

// The position in the array is the expected enum value, for example Run at 8 and TabBook at 29. A
// new type therefore has to be added here at the place of its value, or every name after it is
// compared with the wrong number.
TEST(ActionTexts, EveryTypeNameRoundTrips)
{
    const wchar_t* const types[] = {L"ObjTri",        L"Obj",     L"Sadanie_simple", L"Sadanie_complex",
                                    L"MiniGame",      L"Dialog",  L"BeginAction",    L"End",
                                    L"Run",           L"Predmet", L"Pause",          L"CameraMove",
                                    L"Level",         L"Action",  L"ActionE",        L"Region",
                                    L"Beg",           L"Path",    L"Particle",       L"MoveTexture",
                                    L"AnimModelLoop", L"Rolik",   L"Animation",      L"SetType",
                                    L"SetPredmet",    L"TopText", L"AmbientSound",   L"Sound",
                                    L"Musik",         L"TabBook"};
    for (uint32_t i = 0; i < std::size(types); ++i)
        EXPECT_EQ(static_cast<uint32_t>(CLogic::ParseActionType(types[i])), i) << plat::WideToUtf8(types[i]);
}

} // namespace
