// The level's logic routing: its own entries, events offered to its regions first, the reference counter,
// the hook in every phase, scene-named object commands, task commands, counts and drags on the regions,
// and the developer word "win".
#include "BaseLevelDoubles.h"

using namespace leveltest;

namespace
{

// Gives the level two region doubles and an empty slot, and builds action entries for it. The
// level gets raw pointers, while mOwned keeps the regions alive for the whole test.
class LevelLogic : public LevelFixture
{
  protected:
    void SetUp() override
    {
        LevelFixture::SetUp();
        mFirst = new CRegionDouble(L"Back_010_reg_01.xml");
        mSecond = new CRegionDouble(L"Back_010_reg_02.xml");
        mOwned.emplace_back(mFirst);
        mOwned.emplace_back(mSecond);
        // The regions are added in reverse, so a log in name order proves that the level walks
        // them by name and not by insertion.
        mLevel.AddRegion(L"Back_010_reg_02.xml", mSecond);
        mLevel.AddRegion(L"Back_010_reg_01.xml", mFirst);
        mLevel.AddRegion(L"Back_010_reg_03.xml", nullptr); // an empty slot is skipped
    }

    // An entry of the level's table: Ref, default Ret, its variants' Ret (each with no condition when
    // `applies`, else a condition that fails) and one default action.
    SActionEntry& AddEntry(const std::wstring& event, int ref, int ret, std::vector<int> variantRets = {},
                           bool applies = true)
    {
        // The entry is created on first use under the level's name. A second call for the same
        // event would overwrite Ref and Ret but append to the variants and actions already there.
        // The returned reference points into the table, so a test can watch Ref change, but it
        // must not outlive a clearing of that table.
        SActionEntry& entry = gEpisodState.mActions.mBacks[mLevel.GetName()].mActions[event];
        entry.Name = event;
        entry.Ref = ref;
        entry.Ret = ret;
        for (int variantRet : variantRets)
        {
            SActionVariant variant;
            variant.Ret = variantRet;
            // The condition asks for a reference count of 99. The tests use 1 or 3, so such a
            // variant never applies.
            if (!applies)
                variant.conditions.push_back(
                    {EActionIfName::RefQual, EActionIfType::Unknown, {}, {}, {}, {}, 99});
            SAction action;
            // The number is taken before the variant is added, so the first is variant0 and the
            // next variant1; the log then tells which one ran.
            action.par1 = L"variant" + std::to_wstring(entry.variants.size());
            variant.actions.push_back(action);
            entry.variants.push_back(variant);
        }
        SAction fallback;
        fallback.par1 = L"default";
        entry.actions.push_back(fallback);
        return entry;
    }

    std::vector<std::unique_ptr<CRegionDouble>> mOwned;
    CRegionDouble* mFirst = nullptr;
    CRegionDouble* mSecond = nullptr;
};

TEST_F(LevelLogic, FindLogicEntryLooksUpTheLevelsOwnTable)
{
    AddEntry(L"mc_Door", 1, 1);
    gEpisodState.mActions.mActions[L"mc_Lamp"].Name = L"mc_Lamp"; // the episode's table is not the level's
    SActionEntry* entry = nullptr;
    EXPECT_TRUE(mLevel.FindLogicEntry(L"mc_Door", entry));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Name, L"mc_Door");
    EXPECT_FALSE(mLevel.FindLogicEntry(L"mc_Lamp", entry));
    // Event names are matched with regard to case, unlike the region names that InitBack looks up
    // in the registry.
    EXPECT_FALSE(mLevel.FindLogicEntry(L"mc_door", entry));
}

TEST_F(LevelLogic, AnEventARegionHandlesNeverReachesTheLevelsEntryOrHook)
{
    // The entry's Ret and its applying variant's Ret are both 1, so the 0 below can only be the
    // region's answer. The second region is not asked either.
    AddEntry(L"mc_Door", 1, 1, {1});
    mFirst->mHandled = {L"mc_Door"};
    EXPECT_EQ(mLevel.RunLogicEvent(L"mc_Door", ELogicPhase::Run), 0);
    EXPECT_EQ(gLog, (std::vector<std::wstring>{L"Back_010_reg_01.xml.RunLogicEvent mc_Door Run"}));
}

TEST_F(LevelLogic, RegionsAreAskedInNameOrderThenTheFirstApplyingVariantDecides)
{
    // Both variants apply and only the first counts: its 0 is returned, although the second
    // variant and the entry itself hold 1.
    AddEntry(L"mc_Door", 1, 1, {0, 1});
    EXPECT_EQ(mLevel.RunLogicEvent(L"mc_Door", ELogicPhase::Run), 0);
    const std::vector<std::wstring> expected = {L"Back_010_reg_01.xml.RunLogicEvent mc_Door Run",
                                                L"Back_010_reg_02.xml.RunLogicEvent mc_Door Run",
                                                L"exec variant0 Run"};
    EXPECT_EQ(gLog, expected);

    gLog.clear();
    // The reverse case: the entry's Ret is 0, but the applying variant's 1 is the answer. The hook
    // stays out of it, as it is called only when no variant applies.
    AddEntry(L"mc_Lamp", 1, 0, {1});
    EXPECT_EQ(mLevel.RunLogicEvent(L"mc_Lamp", ELogicPhase::Run), 1);
    EXPECT_FALSE(Logged(L"hook mc_Lamp Run"));
}

TEST_F(LevelLogic, WithoutAnApplyingVariantTheDefaultsRunThenTheHookAndTheDefaultRetDecide)
{
    struct SCase
    {
        int entryRet;
        int hook;
        int expected;
    };
    // The four cases form a logical and: the answer is 1 only when both the entry's Ret and the
    // hook's result are 1. A hook can therefore turn a 1 into 0, but never a 0 into 1.
    for (const SCase& c : {SCase{1, 1, 1}, SCase{1, 0, 0}, SCase{0, 1, 0}, SCase{0, 0, 0}})
    {
        gLog.clear();
        AddEntry(L"mc_Door", 1, c.entryRet, {1}, false);
        mLevel.mHookResult = c.hook;
        EXPECT_EQ(mLevel.RunLogicEvent(L"mc_Door", ELogicPhase::Run), c.expected)
            << c.entryRet << " " << c.hook;
        EXPECT_EQ(gLog.back(), L"hook mc_Door Run");
        // The default action comes just before the hook, so the hook sees the state that the
        // defaults have left.
        EXPECT_EQ(gLog[gLog.size() - 2], L"exec default Run");
        // Without this, the next AddEntry would append to the same entry, and the default action
        // would run twice in the second case.
        gEpisodState.mActions.mBacks.clear();
    }
}

TEST_F(LevelLogic, InTestNoDefaultActionRunsButTheHookIsCalled)
{
    AddEntry(L"mc_Door", 1, 1, {1}, false);
    // The answer is worked out as in a run, from the entry's Ret and the hook, but no action is
    // executed.
    EXPECT_EQ(mLevel.RunLogicEvent(L"mc_Door", ELogicPhase::Test), 1);
    EXPECT_FALSE(Logged(L"exec default Test"));
    EXPECT_TRUE(Logged(L"hook mc_Door Test"));
}

TEST_F(LevelLogic, AProbeAsksTheRegionsAndCallsTheHook)
{
    AddEntry(L"mc_Door", 1, 1, {1}, false);
    mLevel.RunLogicEvent(L"mc_Door", ELogicPhase::Probe);
    EXPECT_TRUE(Logged(L"Back_010_reg_01.xml.RunLogicEvent mc_Door Probe"));
    EXPECT_TRUE(Logged(L"hook mc_Door Probe"));
}

TEST_F(LevelLogic, AReferenceCountAboveOneRunsTheReferenceVariantsAndOnlyARealRunCountsDown)
{
    // The counter starts at 3, and `entry` refers to the live table, so each check of Ref below
    // reads what the last call left.
    SActionEntry& entry = AddEntry(L"mc_Door", 3, 1);
    SActionVariant byRef;
    // The condition holds while the counter is 3, which is the first real run only.
    byRef.conditions.push_back({EActionIfName::RefQual, EActionIfType::Unknown, {}, {}, {}, {}, 3});
    SAction action;
    action.par1 = L"first";
    byRef.actions.push_back(action);
    entry.variants.push_back(byRef);

    // A hint test and a hint probe spend nothing: the one-shot variant is still there afterwards.
    EXPECT_EQ(mLevel.RunLogicEvent(L"mc_Door", ELogicPhase::Test), 0);
    EXPECT_EQ(entry.Ref, 3);
    EXPECT_EQ(mLevel.RunLogicEvent(L"mc_Door", ELogicPhase::Probe), 0);
    EXPECT_EQ(entry.Ref, 3);
    // RunNow counts as a real run, like Run: the variant for 3 is executed and the counter drops
    // to 2.
    EXPECT_EQ(mLevel.RunLogicEvent(L"mc_Door", ELogicPhase::RunNow), 0);
    EXPECT_EQ(entry.Ref, 2);
    // At 2 no variant applies, yet the call still answers 0 and counts down to 1. Neither the
    // default action nor the hook steps in, as the log below shows.
    EXPECT_EQ(mLevel.RunLogicEvent(L"mc_Door", ELogicPhase::Run), 0);
    EXPECT_EQ(entry.Ref, 1);
    // Neither the regions nor the hook were asked while the counter was above 1; the reference
    // variant ran once for real (its condition no longer holds at 2).
    EXPECT_EQ(gLog, (std::vector<std::wstring>{L"exec first Probe", L"exec first RunNow"}));

    // From then on the regions come first and the ordinary variants run.
    EXPECT_EQ(mLevel.RunLogicEvent(L"mc_Door", ELogicPhase::Run), 1);
    EXPECT_TRUE(Logged(L"Back_010_reg_01.xml.RunLogicEvent mc_Door Run"));
    EXPECT_TRUE(Logged(L"exec default Run"));
    // The counter stops at 1 instead of reaching 0, so the entry goes on working as an ordinary
    // one for later events.
    EXPECT_EQ(entry.Ref, 1);
}

TEST_F(LevelLogic, WithoutAnEntryTheRegionsThenTheHookAnswer)
{
    // Both calls in this test answer 0, once from the hook and once from a region, so only the log
    // tells who decided.
    mLevel.mHookResult = 0;
    EXPECT_EQ(mLevel.RunLogicEvent(L"a_timer", ELogicPhase::Run), 0);
    EXPECT_EQ(gLog.back(), L"hook a_timer Run");
    gLog.clear();
    mSecond->mHandled = {L"a_timer"};
    EXPECT_EQ(mLevel.RunLogicEvent(L"a_timer", ELogicPhase::Run), 0);
    EXPECT_FALSE(Logged(L"hook a_timer Run"));
}

TEST_F(LevelLogic, AProbeRecordsTheRegionARunRegionActionWouldOpenAndRunsNothing)
{
    // A plain CBaseLevel takes the place of the recording level, so that the real handling of the
    // action is tested. It takes over the name because entries are looked up under the level's
    // name, and AddEntry files them under that of mLevel.
    CBaseLevel level;
    level.SetName(mLevel.GetName());
    SActionEntry& entry = AddEntry(L"mc_region_Shelf", 1, 1);
    // AddEntry has already put in its default action; it is removed so that opening the region is
    // the entry's only one.
    entry.actions.clear();
    SAction open;
    open.verb = EActionName::Run;
    open.type = EActionType::Region;
    open.par1 = L"Back_010_reg_01.xml";
    entry.actions.push_back(open);

    EXPECT_EQ(level.RunLogicEvent(L"mc_region_Shelf", ELogicPhase::Probe), 1);
    // The level was given no regions, so the recorded name comes from the action's parameter and
    // not from a region found.
    EXPECT_EQ(level.GetProbedRegionName(), L"Back_010_reg_01.xml");
    EXPECT_TRUE(level.IsIdle()); // nothing was opened or queued
}

TEST_F(LevelLogic, HasLogicEntryCountsTheRegionsEntries)
{
    EXPECT_FALSE(mLevel.HasLogicEntry(L"mc_Door"));
    // Neither the level nor the first region has the entry, so one region anywhere in the list is
    // enough.
    mSecond->mHandled = {L"mc_Door"};
    EXPECT_TRUE(mLevel.HasLogicEntry(L"mc_Door"));
    AddEntry(L"mc_Lamp", 1, 1);
    EXPECT_TRUE(mLevel.HasLogicEntry(L"mc_Lamp"));
}

TEST_F(LevelLogic, RegionEventsGoToTheLevelForAnEmptyNameAndToTheNamedRegion)
{
    // The level has no entry for a_x, so the event falls through to the hook. The unusual 7 shows
    // that its result is returned unchanged.
    mLevel.mHookResult = 7;
    EXPECT_EQ(mLevel.RunRegionEvent(L"", L"a_x", ELogicPhase::Run), 7);
    EXPECT_EQ(mLevel.RunRegionEvent(L"Back_010_reg_02.xml", L"a_x", ELogicPhase::Run), 1);
    EXPECT_EQ(mLevel.RunRegionLogic(L"Back_010_reg_01.xml", L"a_y", ELogicPhase::RunNow), 1);
    // An unknown name and a name in another case both answer 0. A region that handles an event
    // also makes the level answer 0, so callers cannot tell the two apart by the result.
    EXPECT_EQ(mLevel.RunRegionEvent(L"Back_010_reg_09.xml", L"a_x", ELogicPhase::Run), 0);
    EXPECT_EQ(mLevel.RunRegionEvent(L"back_010_reg_02.xml", L"a_x", ELogicPhase::Run), 0);
    EXPECT_TRUE(Logged(L"Back_010_reg_02.xml.RunLogicEvent a_x Run"));
    EXPECT_TRUE(Logged(L"Back_010_reg_01.xml.RunLogic a_y RunNow"));
}

TEST_F(LevelLogic, SceneNamedObjectCommandsReachOnlyTheRegionOfExactlyThatName)
{
    mLevel.SetObjectVisible(L"Back_010_reg_02.xml", L"Key", 1, L"alpha1+", 0);
    EXPECT_TRUE(mLevel.IsObjectVisible(L"Back_010_reg_01.xml", L"Key"));
    // The level's own name, an unknown name or another case address nothing.
    mLevel.SetObjectVisible(mLevel.GetName(), L"Key", 1, L"", 0);
    mLevel.SetObjectVisible(L"BACK_010_reg_02.xml", L"Key", 1, L"", 0);
    EXPECT_FALSE(mLevel.IsObjectVisible(mLevel.GetName(), L"Key"));
    // This name is in the map with a null pointer, so finding the name is not enough: the pointer
    // has to be checked before the call.
    EXPECT_FALSE(mLevel.IsObjectVisible(L"Back_010_reg_03.xml", L"Key"));
    const std::vector<std::wstring> expected = {L"Back_010_reg_02.xml.SetObjectVisible Key 1 alpha1+",
                                                L"Back_010_reg_01.xml.IsObjectVisible Key"};
    EXPECT_EQ(gLog, expected);
    // An empty name is the level itself, which has no such object.
    EXPECT_FALSE(mLevel.IsObjectVisible(L"", L"Key"));
    EXPECT_FALSE(mLevel.IsObjectPickable(L"", L"T_Key"));
}

TEST_F(LevelLogic, TaskCommandsRunOnTheLevelThenOnEveryRegion)
{
    mLevel.OpenSimpleTask(L"find", L"Key", L"");
    mLevel.OpenComplexTask(L"find", L"Vase", L"");
    mLevel.DeleteSimpleTask(L"find", L"Key");
    mLevel.DeleteComplexTask(L"find", L"Vase");
    // The region and portal kinds are handled by the level alone: the last two commands have no
    // line in the expected log, while the find commands reach both regions.
    mLevel.OpenSimpleTask(L"region", L"Shelf", L"");
    mLevel.DeleteSimpleTask(L"portal", L"Gate");
    const std::vector<std::wstring> expected = {L"Back_010_reg_01.xml.OpenSimpleTask find Key",
                                                L"Back_010_reg_02.xml.OpenSimpleTask find Key",
                                                L"Back_010_reg_01.xml.OpenComplexTask find Vase",
                                                L"Back_010_reg_02.xml.OpenComplexTask find Vase",
                                                L"Back_010_reg_01.xml.DeleteSimpleTask find Key",
                                                L"Back_010_reg_02.xml.DeleteSimpleTask find Key",
                                                L"Back_010_reg_01.xml.DeleteComplexTask find Vase",
                                                L"Back_010_reg_02.xml.DeleteComplexTask find Vase"};
    EXPECT_EQ(gLog, expected);
}

TEST_F(LevelLogic, DeletingAPortalTaskRemovesThePortal)
{
    const int gate = mLevel.AddPickObject(L"Gate", L"T_Gate");
    // The portal is added by object index but deleted by task name; the group entry is what ties
    // the name to the object.
    mLevel.AddToGroup(L"portal", L"Gate", gate);
    mLevel.AddPortal(gate);
    ASSERT_EQ(mLevel.GetPortals().size(), 1u);
    mLevel.DeleteSimpleTask(L"portal", L"Gate");
    EXPECT_TRUE(mLevel.GetPortals().empty());
}

TEST_F(LevelLogic, ACameraRevealOfATaskIsLeftToTheRegionsWhileTheLevelShowsItsObjectAtOnce)
{
    const int key = mLevel.AddObject(L"Key");
    mLevel.AddToGroup(L"find", L"Key", key);
    // Hidden first, so that the 1 checked below must come from the command.
    mLevel.Obj(key).mVisible = 0;
    mLevel.SetSimpleTaskVisible(L"find", L"Key", 1, L"camera", 0);
    EXPECT_EQ(mLevel.Obj(key).mVisible, 1);
    // The level sets the object visible directly and starts no camera reveal, while the regions
    // still receive the word camera unchanged.
    EXPECT_FALSE(Logged(L"reveal Key"));
    EXPECT_TRUE(Logged(L"Back_010_reg_01.xml.SetSimpleTaskVisible find Key 1 camera"));
    EXPECT_TRUE(Logged(L"Back_010_reg_02.xml.SetSimpleTaskVisible find Key 1 camera"));
    // The level has no Vase, but the command is passed on to the regions all the same.
    mLevel.SetComplexTaskVisible(L"find", L"Vase", 0, L"alpha1-", 0);
    EXPECT_TRUE(Logged(L"Back_010_reg_02.xml.SetComplexTaskVisible find Vase 0 alpha1-"));
}

TEST_F(LevelLogic, PiecesCountsAndSavedStatesCombineTheLevelAndItsRegions)
{
    mFirst->mPieces = {2};
    mSecond->mPieces = {5, 6};
    STaskState task;
    task.mName = L"Vase";
    mLevel.CollectComplexPieces(L"find", task);
    // The pieces are appended region by region in name order: 2 from the first, then 5 and 6 from
    // the second.
    EXPECT_EQ(task.mPieces, (std::vector<int32_t>{2, 5, 6}));

    EXPECT_FALSE(mLevel.HasClickablePieces(L"find", L"Vase"));
    mSecond->mClickablePieces = true;
    EXPECT_TRUE(mLevel.HasClickablePieces(L"find", L"Vase"));

    mFirst->mCount = 1;
    mSecond->mCount = 4;
    // The level has no such objects of its own here, so the sums come from the regions: 1+4=5,
    // 10+40=50 and 100+400=500.
    EXPECT_EQ(mLevel.CountHintFindObjects(), 5);
    EXPECT_EQ(mLevel.CountHintPushObjects(), 50);
    EXPECT_EQ(mLevel.CountHintMouseObjects(), 500);

    gLog.clear();
    mLevel.ClearSavedState(0);
    mLevel.ResetSavedState(0);
    const std::vector<std::wstring> expected = {
        L"Back_010_reg_01.xml.ClearSavedState", L"Back_010_reg_02.xml.ClearSavedState",
        L"Back_010_reg_01.xml.ResetSavedState", L"Back_010_reg_02.xml.ResetSavedState"};
    EXPECT_EQ(gLog, expected);
}

TEST_F(LevelLogic, TheFirstRegionThatTakesADraggedItemEndsTheSearch)
{
    const dvkmath::Vec3f point{1, 2, 3};
    EXPECT_FALSE(mLevel.OnItemDrag(L"Match", point));
    EXPECT_EQ(gLog, (std::vector<std::wstring>{L"Back_010_reg_01.xml.OnItemDrag Match",
                                               L"Back_010_reg_02.xml.OnItemDrag Match"}));
    gLog.clear();
    mFirst->mAcceptDrag = true;
    EXPECT_TRUE(mLevel.OnItemDrag(L"Match", point));
    EXPECT_EQ(gLog, (std::vector<std::wstring>{L"Back_010_reg_01.xml.OnItemDrag Match"}));
    gLog.clear();
    // The end of a drag is told to both regions even though the first one had accepted the item,
    // so each can drop any state it keeps for the drag.
    mLevel.OnItemDragEnd(L"Match");
    EXPECT_EQ(gLog, (std::vector<std::wstring>{L"Back_010_reg_01.xml.OnItemDragEnd Match",
                                               L"Back_010_reg_02.xml.OnItemDragEnd Match"}));
}

TEST_F(LevelLogic, WinEndsTheMiniGameAtTheFrontAsWon)
{
    CFullScreenGame game(true);
    mLevel.SetMiniGame(&game);
    // The word applies only while the MiniGame state is at the front of the queue; setting the
    // game alone is not enough.
    mLevel.PushState(EBackState::MiniGame);
    // The upper-case word is accepted when it comes in as a command line.
    EXPECT_EQ(mLevel.RunDeveloperCommandLine({L"WIN"}), 1);
    // The order is part of the rule: the game is cancelled, reported as won and unloaded before
    // the state is finished.
    const std::vector<std::wstring> expected = {L"game.Cancel", L"won MiniGame07", L"game.UnLoad 3",
                                                L"FinishState 0"};
    EXPECT_EQ(gLog, expected);
    // The level forgets its pointer once the game is unloaded, so nothing can reach the finished
    // game through it.
    EXPECT_EQ(mLevel.MiniGame(), nullptr);
}

TEST_F(LevelLogic, WinWithoutAMiniGameOnlyFinishesTheStateAndOutsideOneGoesToTheSceneBase)
{
    // The state is queued without a game, so only FinishState is logged: no cancelling, no win
    // report and no unloading.
    mLevel.PushState(EBackState::MiniGame);
    EXPECT_EQ(mLevel.RunDeveloperCommand(L"win"), 1);
    EXPECT_EQ(gLog, (std::vector<std::wstring>{L"FinishState 0"}));

    gLog.clear();
    // The first win took the only state off the queue, so the same word now finds no mini game.
    EXPECT_EQ(mLevel.RunDeveloperCommand(L"win"), 0); // the queue is empty: the scene base does not know it
    EXPECT_TRUE(gLog.empty());
    // A word other than win still reaches the scene base, which knows this one and answers 1.
    EXPECT_EQ(mLevel.RunDeveloperCommandLine({L"hide"}), 1);
    EXPECT_EQ(mLevel.RunDeveloperCommandLine({L"hide"}), 1); // switched back off
}

} // namespace
