// The episode's named-action runner: the walk over the levels, run counters, results, the checked runner,
// the conditions, the interpreter's commands and the delayed list with its flush before saving.
#include "EpisodDoubles.h"

namespace
{

using namespace episodtest;

// Works on an initialised episode that has entered no level, so an event without an entry is
// offered to both levels, Back_A before Back_B. Tests that need a playing scene have to start one
// themselves.
class EpisodRunnerTest : public EpisodTest
{
  protected:
    void SetUp() override
    {
        EpisodTest::SetUp();
        // A fatal failure here makes the test framework skip the test body, so no test runs on an
        // episode without levels.
        ASSERT_TRUE(mEpisod->Init());
        // Init itself records panel and level calls. The tests compare gCalls as a whole list, so
        // it has to start empty.
        gCalls.clear();
    }
};

TEST_F(EpisodRunnerTest, EventWithoutEntryGoesToTheBacksInOrderAndTheFirstZeroWins)
{
    // The result reads the other way round from a success flag: 1 means nobody handled the event,
    // 0 means it was handled and the walk stops.
    EXPECT_EQ(mEpisod->RunLogic(L"mc_door", ELogicPhase::Run), 1);
    EXPECT_EQ(gCalls,
              (std::vector<std::string>{"Back_A.RunLogicEvent mc_door", "Back_B.RunLogicEvent mc_door"}));

    gCalls.clear();
    // Both levels would answer 0 now, yet only Back_A appears in the calls, because its answer
    // ends the walk.
    mA->mHandled.insert(L"mc_door");
    mB->mHandled.insert(L"mc_door");
    EXPECT_EQ(mEpisod->RunLogic(L"mc_door", ELogicPhase::Run), 0);
    EXPECT_EQ(gCalls, std::vector<std::string>{"Back_A.RunLogicEvent mc_door"});
    EXPECT_TRUE(mEpisod->HasLogic(L"mc_door"));
    EXPECT_FALSE(mEpisod->HasLogic(L"mc_other"));
}

TEST_F(EpisodRunnerTest, RefAboveOneRunsItsVariantReturnsOneAndAsksNoBack)
{
    // Ref is the entry's run counter. The test keeps a reference to the entry so that it can watch
    // the counter change under RunLogic.
    SActionEntry& entry = Entry(L"mc_box", {Tab(L"default")}, 0);
    entry.Ref = 2;
    SActionVariant variant;
    // RefQual compares its number with the entry's Ref, so this variant applies only while Ref is
    // 2, that is, on the first real run.
    variant.conditions = {If(EActionIfName::RefQual, EActionIfType::Obj, L"", L"", L"", 2)};
    variant.actions = {Tab(L"first")};
    // Ret 0 would normally make the run answer 0. While Ref is above one the answer is 1 all the
    // same, which is what the first run checks.
    variant.Ret = 0;
    entry.variants = {variant};
    // Handling a longer name must not count as handling mc_box. When Back_A is asked in the second
    // run it answers 1, and the default commands still get their turn.
    mA->mHandled.insert(L"mc_box_other");

    // A test run changes no counter and runs nothing.
    EXPECT_EQ(mEpisod->RunLogic(L"mc_box", ELogicPhase::Test), 1);
    // Conditions may be evaluated in the test phase, but counting down there would use up the
    // first run before it happened.
    EXPECT_EQ(entry.Ref, 2);
    EXPECT_TRUE(Tabs().empty());

    EXPECT_EQ(mEpisod->RunLogic(L"mc_box", ELogicPhase::Run), 1);
    // The variant is chosen while Ref is still 2, and the run leaves it at 1. Counting down before
    // the choice would make RefQual 2 false and run the defaults instead.
    EXPECT_EQ(entry.Ref, 1);
    EXPECT_EQ(Tabs(), std::vector<std::wstring>{L"first"});
    EXPECT_TRUE(gCalls.empty()); // no back asked

    // Now RefQual 2 is false: the backs are asked, then the default commands run; Ret 0.
    EXPECT_EQ(mEpisod->RunLogic(L"mc_box", ELogicPhase::Run), 0);
    EXPECT_EQ(Tabs(), (std::vector<std::wstring>{L"first", L"default"}));
    EXPECT_EQ(gCalls,
              (std::vector<std::string>{"Back_A.RunLogicEvent mc_box", "Back_B.RunLogicEvent mc_box"}));
    // The count stops at 1: a run that starts with Ref 1 leaves it there.
    EXPECT_EQ(entry.Ref, 1);
}

// A variant that applies decides the result by its own Ret, and the entry's Ret counts only when
// the default commands run.
TEST_F(EpisodRunnerTest, ResultsOfVariantsAndDefaults)
{
    struct Case
    {
        bool variantApplies;
        int32_t variantRet;
        int32_t entryRet;
        int expected;
        std::vector<std::wstring> tabs;
    };
    // Each variant row is given an entry Ret that would lead to the opposite answer, so a mix-up
    // shows. The second row also checks that Ret 5 comes back as 1: the result is only ever 0 or 1
    // in these rows.
    const std::vector<Case> cases = {
        {true, 0, 1, 0, {L"variant"}},
        {true, 5, 0, 1, {L"variant"}},
        {false, 0, 0, 0, {L"default"}},
        {false, 0, 1, 1, {L"default"}},
    };
    for (const Case& c : cases)
    {
        // Tabs stay with the user from one row to the next, so without this the second row would
        // be judged on the first row's tabs.
        gCurrentUser.mBookTabs.clear();
        SActionEntry& entry = Entry(L"mc_x", {Tab(L"default")}, c.entryRet);
        SActionVariant variant;
        // The inventory holds no "key", so NoExist is true and Exist false. This switches the
        // variant on or off without touching the items.
        variant.conditions = {If(c.variantApplies ? EActionIfName::NoExist : EActionIfName::Exist,
                                 EActionIfType::Predmet, L"key")};
        variant.actions = {Tab(L"variant")};
        variant.Ret = c.variantRet;
        entry.variants = {variant};
        EXPECT_EQ(mEpisod->RunLogic(L"mc_x", ELogicPhase::Run), c.expected) << c.variantRet << c.entryRet;
        EXPECT_EQ(Tabs(), c.tabs);
    }
}

// ActionE first runs the event in the test phase and carries it out only if that test answers 1.
// The same event can therefore do nothing at all although its commands are ready to run.
TEST_F(EpisodRunnerTest, CheckedRunnerRunsNothingWhenTheTestShowsTheEventHandled)
{
    SActionEntry& entry = Entry(L"act", {Tab(L"default")}, 1);
    SActionVariant handled;
    handled.conditions = {If(EActionIfName::Exist, EActionIfType::Predmet, L"key")};
    handled.actions = {Tab(L"variant")};
    // Ret 0 makes the test phase report the event as handled, and this keeps the variant's own
    // commands from running as well.
    handled.Ret = 0;
    entry.variants = {handled};
    // Back_A would answer 0 to this event. That the defaults run anyway shows the checked runner
    // does not ask the levels.
    mA->mHandled.insert(L"act");

    // No key: no variant applies, entry Ret 1: not handled in the test, so the defaults run.
    SAction run = Cmd(EActionName::Run, EActionType::ActionE, L"act");
    mEpisod->ExecuteAction(run, ELogicPhase::Run);
    EXPECT_EQ(Tabs(), std::vector<std::wstring>{L"default"});

    // With the key the Ret-0 variant applies in the test run: nothing runs at all.
    gCurrentUser.mItems.push_back({L"key", 1});
    mEpisod->ExecuteAction(run, ELogicPhase::Run);
    // The list is unchanged: the applying variant has not added its tab "variant".
    EXPECT_EQ(Tabs(), std::vector<std::wstring>{L"default"});
    EXPECT_TRUE(gCalls.empty()); // the backs are never asked

    // With a back named, the back's region logic runs the event.
    EXPECT_EQ(mEpisod->RunBackEvent(L"back_b", L"Reg", L"evt", ELogicPhase::Run), 1);
    // The level is found without regard to case, while region and event reach it as they were
    // written.
    EXPECT_EQ(gCalls, std::vector<std::string>{"Back_B.RunRegionEvent Reg evt"});
    // A level that does not exist gives 0, the same value as a handled event, so 0 here does not
    // prove that something ran.
    EXPECT_EQ(mEpisod->RunBackEvent(L"nowhere", L"", L"evt", ELogicPhase::Run), 0);
}

TEST_F(EpisodRunnerTest, Conditions)
{
    // The fake level keeps objects as "scene/object". A condition without a scene gives "/lamp",
    // one with scene Reg gives "Reg/vase".
    mA->mVisible = {L"/lamp", L"Reg/vase"};
    mA->mPickable = {L"/door"};
    mA->mUpdated = {L"/clock"};
    // The numbers are task states. The rows below show 1 as open, 2 as visible but no longer open,
    // and 3 as deleted.
    gEpisodState.PutSimple(L"find", {L"cup", 1, L""});
    gEpisodState.PutSimple(L"find", {L"pen", 2, L""});
    gEpisodState.PutSimple(L"find", {L"hat", 3, L""});
    // The fields are name, state, open flag, remaining pieces and text. jar is open with two
    // pieces left; urn is done, with none.
    gEpisodState.PutComplex(L"push", {L"jar", 1, 1, {1, 2}, L""});
    gEpisodState.PutComplex(L"push", {L"urn", 3, 0, {}, L""});
    gCurrentUser.mItems.push_back({L"key", 1});
    mPanel.mHeld = L"key";

    using N = EActionIfName;
    using T = EActionIfType;
    struct Case
    {
        SActionIf condition;
        bool expected;
    };
    // The "No" forms are the plain negation, so something that cannot be found passes them: a lamp
    // without a level counts as not visible, a missing task as not deleted. CountRestKus is
    // stricter: urn has 0 pieces left but is done, so even asking for 0 fails.
    const std::vector<Case> cases = {
        {If(N::Visible, T::Obj, L"lamp", L"Back_A"), true},
        {If(N::NoVisible, T::Obj, L"lamp", L"back_a"), false},
        {If(N::Visible, T::Obj, L"vase", L"Back_A", L"Reg"), true},
        {If(N::Visible, T::Obj, L"lamp", L"Back_B"), false},
        {If(N::NoVisible, T::Obj, L"lamp", L""), true}, // no back named
        {If(N::Visible, T::ObjTri, L"door", L"Back_A"), true},
        {If(N::NoVisible, T::ObjTri, L"lamp", L"Back_A"), true},
        {If(N::Update, T::Obj, L"clock", L"Back_A"), true},
        {If(N::NoUpdate, T::Obj, L"clock", L"Back_A"), false},
        {If(N::Visible, T::Sadanie_simple, L"find", L"cup"), true},
        {If(N::Visible, T::Sadanie_simple, L"find", L"pen"), true},
        {If(N::Visible, T::Sadanie_simple, L"find", L"hat"), false},
        {If(N::Open, T::Sadanie_simple, L"find", L"pen"), false},
        {If(N::NoOpen, T::Sadanie_simple, L"find", L"cup"), false},
        {If(N::Delete, T::Sadanie_simple, L"find", L"hat"), true},
        {If(N::NoDelete, T::Sadanie_simple, L"find", L"missing"), true},
        {If(N::Open, T::Sadanie_complex, L"push", L"jar"), true},
        {If(N::Delete, T::Sadanie_complex, L"push", L"urn"), true},
        {If(N::CountRestKus, T::Sadanie_complex, L"push", L"jar", L"", 2), true},
        {If(N::CountRestKus, T::Sadanie_complex, L"push", L"jar", L"", 1), false},
        {If(N::CountRestKus, T::Sadanie_complex, L"push", L"urn", L"", 0), false}, // done
        {If(N::Exist, T::Predmet, L"key"), true},
        {If(N::NoExist, T::Predmet, L"key"), false},
        {If(N::Exist, T::Predmet, L"rope"), false},
        {If(N::Cursor, T::Predmet, L"key"), true},
        {If(N::Cursor, T::Predmet, L"Key"), false}, // the held item's name is exact
        {If(N::Cursor, T::Predmet, L"EMPTY"), false},
        {If(N::NoExist, T::Obj, L"key"), true}, // no such combination: true
        {If(N::Unknown, T::Unknown), true},
        {If(N::RefQual, T::Obj, L"", L"", L"", 1), true},
        {If(N::RefNoQual, T::Obj, L"", L"", L"", 1), false},
    };
    // The two Ref rows read this entry. A fresh one has Ref 1, so RefQual 1 holds and RefNoQual 1
    // does not.
    SActionEntry entry;
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(mEpisod->CheckCondition(cases[i].condition, entry), cases[i].expected) << "case " << i;

    mPanel.mHeld.clear();
    EXPECT_TRUE(mEpisod->CheckCondition(If(N::Cursor, T::Predmet, L""), entry));
    // Without a panel there is no held item to compare, and the Cursor condition counts as true.
    // This comes last because it takes the panel away from any check after it.
    gGamePanel = nullptr;
    EXPECT_TRUE(mEpisod->CheckCondition(If(N::Cursor, T::Predmet, L"key"), entry));
}

// The commands run one after another, and a single comparison of gCalls checks their targets,
// arguments and order together. A command inserted here has to be added to that list at the same
// place.
TEST_F(EpisodRunnerTest, Commands)
{
    // "Run" "End": a named back's scene counts its End down, "episode" the episode's own counter.
    SAction end = Cmd(EActionName::Run, EActionType::End, L"Back_B", L"Reg");
    mEpisod->ExecuteAction(end, ELogicPhase::Run);
    // As a target, "episode" is no level name but selects the counter in gEpisodState. No level is
    // called for it, so MarkEndStep stands in the list once.
    end.par1 = L"episode";
    mEpisod->ExecuteAction(end, ELogicPhase::Run);
    EXPECT_EQ(gEpisodState.mEnd, 0);
    mEpisod->ExecuteAction(Cmd(EActionName::Run, EActionType::Beg, L"Back_A", L""), ELogicPhase::Run);

    // "Cursor" "SetPredmet" with no item drops the held one with mode 0 whatever par_i1 says.
    SAction cursor = Cmd(EActionName::Cursor, EActionType::SetPredmet);
    // The expected call is ReleaseCursorItem 0, not 2: the mode is ignored when SetPredmet names
    // no item.
    cursor.par_i1 = 2;
    mEpisod->ExecuteAction(cursor, ELogicPhase::Run);
    cursor.par1 = L"rope";
    mEpisod->ExecuteAction(cursor, ELogicPhase::Run);
    SAction clear = Cmd(EActionName::Cursor, EActionType::Predmet, L"CLEAR");
    // CLEAR, in contrast, passes par_i1 on, so its release is recorded with mode 1.
    clear.par_i1 = 1;
    mEpisod->ExecuteAction(clear, ELogicPhase::Run);
    mEpisod->ExecuteAction(Cmd(EActionName::Delete, EActionType::Predmet, L"rope"), ELogicPhase::Run);

    // "Visible" "Obj": object par1, mode par2, back par3, scene par4.
    SAction visible = Cmd(EActionName::Visible, EActionType::Obj, L"lamp", L"fade", L"back_a");
    // Scene and object reach the level joined as "Reg/lamp", followed by the visibility from
    // par_i1 and the mode from par2.
    visible.par4 = L"Reg";
    visible.par_i1 = 1;
    mEpisod->ExecuteAction(visible, ELogicPhase::Run);
    // Test phase runs nothing.
    mEpisod->ExecuteAction(visible, ELogicPhase::Test);

    EXPECT_EQ(gCalls, (std::vector<std::string>{"Back_B.MarkEndStep Reg", "Back_A.MarkVisited ",
                                                "panel.ReleaseCursorItem 0", "panel.TakeItemOnCursor rope",
                                                "panel.ReleaseCursorItem 1", "panel.DelPushObject rope",
                                                "Back_A.SetObjectVisible Reg/lamp 1 fade"}));

    // An unknown mini-game only leaves an error in the log; the command does not throw or end the
    // episode.
    mEpisod->ExecuteAction(Cmd(EActionName::Run, EActionType::MiniGame, L"MiniGame77"), ELogicPhase::Run);
    EXPECT_EQ(EpisodErrors(), std::vector<std::wstring>{L"Find mini game MiniGame77"});

    // "Open" "Level" with a name of no back of the episode ends the episode.
    mEpisod->ExecuteAction(Cmd(EActionName::Open, EActionType::Level, L"Other"), ELogicPhase::Run);
    // Opening a level only files a request. The running state changes later, when a frame applies
    // it.
    EXPECT_EQ(mEpisod->GetRequestedState(), EEpisodState::Idle);
}

TEST_F(EpisodRunnerTest, DelayedCommandRunsAfterItsTime)
{
    // 1.0 + 0.9 = 1.9 s is still short of the 2 s delay, and the next 0.2 s takes it past. The
    // command then leaves the list.
    mEpisod->ExecuteAction(Tab(L"late", 2.0f), ELogicPhase::Run);
    ASSERT_EQ(mEpisod->GetDelayedActions().size(), 1u);
    mEpisod->UpdateDelayedActions(1.0f);
    mEpisod->UpdateDelayedActions(0.9f);
    EXPECT_TRUE(Tabs().empty());
    mEpisod->UpdateDelayedActions(0.2f);
    EXPECT_EQ(Tabs(), std::vector<std::wstring>{L"late"});
    EXPECT_TRUE(mEpisod->GetDelayedActions().empty());

    // RunNow carries a delayed command out at once.
    mEpisod->ExecuteAction(Tab(L"now", 5.0f), ELogicPhase::RunNow);
    // The 5 s delay is ignored in RunNow, so the tab is there without any update.
    EXPECT_EQ(Tabs(), (std::vector<std::wstring>{L"late", L"now"}));
}

// One walk has to cope with a list that both shrinks and grows while commands run, since a due
// command can queue new ones.
TEST_F(EpisodRunnerTest, DelayedWalkAlsoVisitsCommandsQueuedDuringIt)
{
    // The 0.1 s step makes the outer command due, and it appends "second" with 0.05 s. The same
    // walk reaches that entry and takes the full step off it too: 0.05 - 0.1 is below zero, so it
    // runs at once.
    Entry(L"chain", {Tab(L"second", 0.05f)});
    SAction first = Cmd(EActionName::Run, EActionType::Action, L"chain");
    first.time = 0.1f;
    mEpisod->ExecuteAction(first, ELogicPhase::Run);
    mEpisod->ExecuteAction(Tab(L"waits", 1.0f), ELogicPhase::Run);

    mEpisod->UpdateDelayedActions(0.1f);
    EXPECT_EQ(Tabs(), std::vector<std::wstring>{L"second"});
    ASSERT_EQ(mEpisod->GetDelayedActions().size(), 1u);
    // "waits" loses the step exactly once, 1.0 - 0.1 = 0.9, although another entry was removed and
    // one was added during the walk.
    EXPECT_FLOAT_EQ(mEpisod->GetDelayedActions()[0].time, 0.9f);
}

TEST_F(EpisodRunnerTest, FlushRunsSmallestFirstInRunNowAndDropsFarEntries)
{
    // With 0.5 s this is the smallest delay of all, so the flush meets it first and has to get
    // past a command that does not run in this phase.
    SAction sound = Cmd(EActionName::Run, EActionType::Sound, L"S_bell");
    sound.time = 0.5f;
    // Queued out of order on purpose. one and one_b share the delay 1.0 and have to keep the order
    // in which they were queued, while far, at 10000 s, is dropped without running.
    for (const SAction& a : {Tab(L"three", 3.0f), Tab(L"one", 1.0f), Tab(L"far", 10000.0f), Tab(L"two", 2.0f),
                             Tab(L"one_b", 1.0f), sound})
        mEpisod->ExecuteAction(a, ELogicPhase::Run);

    mEpisod->FlushDelayedActions();
    EXPECT_EQ(Tabs(), (std::vector<std::wstring>{L"one", L"one_b", L"two", L"three"}));
    EXPECT_TRUE(mEpisod->GetDelayedActions().empty());
    EXPECT_EQ(mEpisod->GetSounds()->GetPendingCount(), 0); // sound commands do not run in RunNow
}

TEST_F(EpisodRunnerTest, SavePreparationFlushesTheSceneThenTheDelayedCommandsThenTheSceneAgain)
{
    // The fixture's episode is already initialised, so a new one is made that StartInA can take
    // from the beginning into a playing level.
    mEpisod.reset(new CBaseEpisod());
    StartInA();
    // Cmd takes no delay, so a lambda called on the spot builds the command and sets its time.
    mEpisod->ExecuteAction(
        []
        {
            SAction a = Cmd(EActionName::Cursor, EActionType::SetType, L"push");
            a.time = 3.0f;
            return a;
        }(),
        ELogicPhase::Run);

    // The 3 s are not waited for: the cursor command runs between the two scene passes. It can
    // change what the first pass stored, so the second pass is needed for the save to hold the
    // state after it.
    mEpisod->PrepareSave();
    EXPECT_EQ(gCalls,
              (std::vector<std::string>{"Back_A.OnReset", "panel.StoreHintState", "panel.SetCursorMode push",
                                        "Back_A.OnReset", "panel.StoreHintState"}));
}

} // namespace
