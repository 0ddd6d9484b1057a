// The scene's logic runner: the result convention by phase, reference counters, defaults and the code
// hook; and the conditions of the logic against the scene, the episode, the inventory and the panel.
#include "SceneDoubles2.h"

using namespace scene2test;

namespace
{

// Commands are labelled by their par1 (Close does nothing when run).
const char* const kRefEntry = R"(<Actions><Action Name="ev" Ref="3">
  <if Ret="1"><RefQual par_i1="3"/><Actions><Close Type="Obj" par1="v"/></Actions></if>
  <Close Type="Obj" par1="d"/></Action></Actions>)";
// par_i1 5 never equals Ref 3, so no variant is chosen; a Run still lowers Ref to 2, and the
// default d stays out too.
const char* const kRefMiss = R"(<Actions><Action Name="ev" Ref="3">
  <if><RefQual par_i1="5"/><Actions><Close Type="Obj" par1="v"/></Actions></if>
  <Close Type="Obj" par1="d"/></Action></Actions>)";
// The entry's Ret is 1 and the variant's is 0, so the result tells which branch answered: 0 with
// the key in the inventory, 1 when the defaults run and the hook also returns 1.
const char* const kItemRet0 = R"(<Actions><Action Name="ev" Ret="1">
  <if Ret="0"><Exist Type="Predmet" par1="key"/><Actions><Close Type="Obj" par1="v"/></Actions></if>
  <Close Type="Obj" par1="d"/></Action></Actions>)";
const char* const kItemRet1 = R"(<Actions><Action Name="ev" Ret="0">
  <if Ret="1"><Exist Type="Predmet" par1="key"/><Actions><Close Type="Obj" par1="v"/></Actions></if>
  <Close Type="Obj" par1="d"/></Action></Actions>)";
const char* const kEntryRet0 = R"(<Actions><Action Name="ev" Ret="0">
  <if><Exist Type="Predmet" par1="key"/><Actions><Close Type="Obj" par1="v"/></Actions></if>
  <Close Type="Obj" par1="d"/></Action></Actions>)";

// One row of kRunCases: what goes into RunLogic, then what must come out. Rows are filled by
// position, so a field inserted in the middle shifts the values of the existing rows.
struct SRunCase
{
    const char* label;
    const char* actions; // null: no entry
    bool hasItem;
    ELogicPhase phase;
    // Set in the double even where the hook must stay silent: NoEntryProbe gives 0 here and still
    // expects 1, which shows that Probe does not ask the hook.
    int hookResult;
    int expected;
    Calls commands;
    Calls hooks;
    // Rows without an entry need -1, because at() throws on a missing name.
    int refAfter; // -1: not checked
};

class LogicRunner : public Scene2Fixture, public ::testing::WithParamInterface<SRunCase>
{
};

TEST_P(LogicRunner, ResultCommandsHookAndRef)
{
    const SRunCase& c = GetParam();
    mBack.Attach(&mEpisode);
    if (c.actions)
        mBack.mTable = LoadActions(c.actions);
    if (c.hasItem)
        gCurrentUser.SetItemCount(L"key", 1);
    mBack.mHookResults[L"ev"] = c.hookResult;

    EXPECT_EQ(mBack.RunLogic(L"ev", c.phase), c.expected);
    EXPECT_EQ(mBack.mCommands, c.commands);
    EXPECT_EQ(mBack.mCalls, c.hooks);
    if (c.refAfter >= 0)
    {
        EXPECT_EQ(mBack.mTable.at(L"ev").Ref, c.refAfter);
    }
    EXPECT_TRUE(mBack.mDelayedActions.empty());
}

using P = ELogicPhase;
// Result 0 means handled, 1 not handled. In RefVariantRun Ref 3 matches par_i1 3: v runs, Ref
// drops to 2, and the result is 0 although the variant has Ret 1. Test and Probe leave Ref at 3.
// When no ordinary variant applies, Run executes the defaults and then asks the hook: a hook
// result of 0 gives 0, a hook result of 1 gives the entry's Ret.
const SRunCase kRunCases[] = {
    {"NoEntryProbe", nullptr, false, P::Probe, 0, 1, {}, {}, -1},
    {"NoEntryTest", nullptr, false, P::Test, 1, 1, {}, {L"hook ev Test"}, -1},
    {"NoEntryRunHandledByHook", nullptr, false, P::Run, 0, 0, {}, {L"hook ev Run"}, -1},
    {"RefVariantRun", kRefEntry, false, P::Run, 1, 0, {L"v Run"}, {}, 2},
    {"RefVariantRunNow", kRefEntry, false, P::RunNow, 1, 0, {L"v RunNow"}, {}, 2},
    {"RefVariantTest", kRefEntry, false, P::Test, 1, 0, {}, {}, 3},
    {"RefVariantProbeKeepsRef", kRefEntry, false, P::Probe, 1, 0, {L"v Probe"}, {}, 3},
    {"RefNoVariantStillLowers", kRefMiss, false, P::Run, 1, 0, {}, {}, 2},
    {"VariantRet0", kItemRet0, true, P::Run, 1, 0, {L"v Run"}, {}, 1},
    {"VariantRet1", kItemRet1, true, P::Run, 0, 1, {L"v Run"}, {}, 1},
    {"VariantTestRunsNothing", kItemRet0, true, P::Test, 1, 0, {}, {}, 1},
    {"DefaultsThenHookRet1", kItemRet0, false, P::Run, 1, 1, {L"d Run"}, {L"hook ev Run"}, 1},
    {"DefaultsThenHookRet0", kEntryRet0, false, P::Run, 1, 0, {L"d Run"}, {L"hook ev Run"}, 1},
    {"HookHandles", kItemRet0, false, P::Run, 0, 0, {L"d Run"}, {L"hook ev Run"}, 1},
    {"TestNoDefaultsHookTest", kItemRet0, false, P::Test, 1, 1, {}, {L"hook ev Test"}, 1},
    {"ProbeDefaultsNoHook", kItemRet0, false, P::Probe, 0, 1, {L"d Probe"}, {}, 1},
};

INSTANTIATE_TEST_SUITE_P(Cases, LogicRunner, ::testing::ValuesIn(kRunCases),
                         [](const auto& test) { return std::string(test.param.label); });

// Test and Probe both see Ref 2 and leave it, so the first Run still picks the first variant and
// lowers Ref to 1. The second Run then finds par_i1 1 through the ordinary conditions. Test adds
// no command to the list.
TEST_F(Scene2Fixture, RefCountsDownThenTheOrdinaryVariantsDecide)
{
    mBack.mTable = LoadActions(R"(<Actions><Action Name="ev" Ref="2" Ret="1">
      <if Ret="0"><RefQual par_i1="2"/><Actions><Close Type="Obj" par1="first"/></Actions></if>
      <if Ret="0"><RefQual par_i1="1"/><Actions><Close Type="Obj" par1="second"/></Actions></if>
    </Action></Actions>)");
    EXPECT_EQ(mBack.RunLogic(L"ev", ELogicPhase::Test), 0);
    EXPECT_EQ(mBack.RunLogic(L"ev", ELogicPhase::Probe), 0);
    EXPECT_EQ(mBack.RunLogic(L"ev", ELogicPhase::Run), 0);
    EXPECT_EQ(mBack.RunLogic(L"ev", ELogicPhase::Run), 0);
    EXPECT_EQ(mBack.mCommands, (Calls{L"first Probe", L"first Run", L"second Run"}));
}

// The key is in the inventory, so Exist holds as an ordinary condition. The counter path still
// rejects it: there a variant has to be chosen by its Ref number.
TEST_F(Scene2Fixture, RefVariantWithAnotherConditionNeverApplies)
{
    gCurrentUser.SetItemCount(L"key", 1);
    SActionEntry entry;
    entry.Ref = 2;
    SActionIf exist;
    exist.name = EActionIfName::Exist;
    exist.type = EActionIfType::Predmet;
    exist.par1 = L"key";
    EXPECT_FALSE(mBack.TestRefCondition(exist, entry));
    EXPECT_TRUE(mBack.TestLogicCondition(exist, entry));
}

TEST_F(Scene2Fixture, RegionEventsGoToTheParent)
{
    CTestBack level;
    level.mTable = LoadActions(R"(<Actions><Action Name="ev" Ret="0"/></Actions>)");
    mBack.Attach(&mEpisode, &level);
    EXPECT_EQ(mBack.RunRegionLogic(L"", L"ev", ELogicPhase::Run), 0); // the base level runs nothing: 0
    CTestBack alone;
    // Without a parent a region event ends as 0, while a logic event on the same scene ends as 1,
    // so the two defaults must not be merged.
    EXPECT_EQ(alone.RunRegionEvent(L"R", L"ev", ELogicPhase::Run), 0);
    EXPECT_EQ(alone.RunLogicEvent(L"ev", ELogicPhase::Run), 1);
    EXPECT_TRUE(level.HasLogicEntry(L"ev"));
    EXPECT_FALSE(level.HasLogicEntry(L"other"));
}

// --- conditions ---

SActionIf If(EActionIfName name, EActionIfType type, std::wstring p1 = {}, std::wstring p2 = {},
             std::wstring p3 = {}, int i1 = 0)
{
    // par_i1 carries the number that RefQual compares with the entry's Ref and CountRestKus with
    // the pieces left; the other conditions in these tests leave it 0.
    SActionIf c;
    c.name = name;
    c.type = type;
    c.par1 = std::move(p1);
    c.par2 = std::move(p2);
    c.par3 = std::move(p3);
    c.par_i1 = i1;
    return c;
}

using N = EActionIfName;
using T = EActionIfType;

TEST_F(Scene2Fixture, ConditionsRouteByTheirParameters)
{
    mBack.AddObject(L"A", 1, 1, 1);
    mBack.Attach(&mEpisode);
    SActionEntry entry;

    // With the episode answering false, a true Visible cannot have come from it. A second name
    // sends the question to the episode, a third name alone to the region routing, and an object
    // name alone is answered by this scene.
    mEpisode.mAnswer = false;
    EXPECT_FALSE(mBack.TestLogicCondition(If(N::Visible, T::ObjTri, L"A", L"Back2", L"R"), entry));
    EXPECT_TRUE(mBack.TestLogicCondition(If(N::NoVisible, T::ObjTri, L"A", L"Back2", L"R"), entry));
    EXPECT_EQ(mEpisode.mCalls.front(), L"pickable? Back2/R/A");

    EXPECT_TRUE(mBack.TestLogicCondition(If(N::Visible, T::ObjTri, L"A", L"", L"R"), entry));
    EXPECT_TRUE(mBack.Called(L"routed pickable? R/A"));

    EXPECT_TRUE(mBack.TestLogicCondition(If(N::Visible, T::ObjTri, L"A"), entry));
    EXPECT_FALSE(mBack.TestLogicCondition(If(N::NoVisible, T::ObjTri, L"A"), entry));
    EXPECT_TRUE(mBack.TestLogicCondition(If(N::Visible, T::Obj, L"MA"), entry));
    EXPECT_EQ(mEpisode.mCalls.size(), 2u);
}

// Neither Attach nor UsePanel is called here. A question that needs the episode then counts as
// answered no: the positive form is false, the negated form true. Pairs with nothing to check,
// such as CountRestKus with Obj or Visible with Predmet, hold and so do not block a variant.
TEST_F(Scene2Fixture, ConditionsWithoutEpisodeOrPanel)
{
    SActionEntry entry;
    entry.Ref = 4;
    struct SCase
    {
        SActionIf condition;
        bool expected;
    };
    const SCase cases[] = {
        {If(N::Visible, T::ObjTri, L"A", L"Back2"), false},
        {If(N::NoVisible, T::ObjTri, L"A", L"Back2"), true},
        {If(N::Open, T::Sadanie_simple, L"find", L"x"), false},
        {If(N::NoOpen, T::Sadanie_simple, L"find", L"x"), true},
        {If(N::Delete, T::Sadanie_complex, L"find", L"x"), false},
        {If(N::CountRestKus, T::Sadanie_complex, L"find", L"x"), false},
        {If(N::CountRestKus, T::Obj), true},
        {If(N::Visible, T::Predmet), true},
        {If(N::NoVisible, T::Predmet), true},
        {If(N::NoOpen, T::Obj), true},
        {If(N::Cursor, T::Predmet, L"key"), true}, // no panel
        {If(N::Exist, T::Predmet, L"key"), false},
        {If(N::NoExist, T::Predmet, L"key"), true},
        {If(N::Exist, T::Obj, L"key"), true},
        {If(N::RefQual, T::Unknown, L"", L"", L"", 4), true},
        {If(N::RefNoQual, T::Unknown, L"", L"", L"", 4), false},
        {If(N::Unknown, T::Obj), true},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(mBack.TestLogicCondition(c.condition, entry), c.expected)
            << int(c.condition.name) << " " << int(c.condition.type);
}

TEST_F(Scene2Fixture, CursorAndInventoryConditions)
{
    SActionEntry entry;
    UsePanel();
    gCurrentUser.SetItemCount(L"key", 1);
    EXPECT_TRUE(mBack.TestLogicCondition(If(N::Exist, T::Predmet, L"key"), entry));
    // Item names are compared with case, unlike the word Empty for the cursor, which is accepted
    // in mixed case and, like an empty name, means that nothing is held.
    EXPECT_FALSE(mBack.TestLogicCondition(If(N::Exist, T::Predmet, L"Key"), entry));
    EXPECT_TRUE(mBack.TestLogicCondition(If(N::Cursor, T::Predmet, L"eMpTy"), entry));
    EXPECT_TRUE(mBack.TestLogicCondition(If(N::Cursor, T::Predmet, L""), entry));
    // Owning the key is not enough: Cursor looks at what the panel holds, and that is still
    // nothing.
    EXPECT_FALSE(mBack.TestLogicCondition(If(N::Cursor, T::Predmet, L"key"), entry));
    mPanel.mHeld = L"key";
    EXPECT_FALSE(mBack.TestLogicCondition(If(N::Cursor, T::Predmet, L"Empty"), entry));
    EXPECT_TRUE(mBack.TestLogicCondition(If(N::Cursor, T::Predmet, L"key"), entry));
}

TEST_F(Scene2Fixture, TaskConditionsAskTheEpisode)
{
    mBack.Attach(&mEpisode);
    SActionEntry entry;
    mEpisode.mAnswer = true;
    EXPECT_TRUE(mBack.TestLogicCondition(If(N::Open, T::Sadanie_simple, L"find", L"cup"), entry));
    EXPECT_FALSE(mBack.TestLogicCondition(If(N::NoOpen, T::Sadanie_simple, L"find", L"cup"), entry));
    EXPECT_EQ(mEpisode.mCalls.front(), L"open? find cup");
    // With 2 pieces left the condition holds for 2 and fails for 1, so having more left than asked
    // for does not satisfy it.
    mEpisode.mRestKus = 2;
    EXPECT_TRUE(
        mBack.TestLogicCondition(If(N::CountRestKus, T::Sadanie_complex, L"find", L"v", L"", 2), entry));
    EXPECT_FALSE(
        mBack.TestLogicCondition(If(N::CountRestKus, T::Sadanie_complex, L"find", L"v", L"", 1), entry));
}

} // namespace
