// The scene's activity queue: entering and leaving states, the counters, flushing, the item-found
// window, dialogs, mini-games, the hint zoom, the message box and the input block over it.
#include "SceneDoubles2.h"

#include <dvkgame/GameCore.h>
#include <dvkgame/MouseCursor.h>

using namespace scene2test;

namespace
{

using S = EBackState;
using Queue = std::vector<EBackState>;

// Attaches the scene to the episode double and puts the dialog double behind the global the scene
// plays dialogs through. Tests drive the queue by enqueuing states and calling the update of the
// state at its front.
class ActivityQueue : public Scene2Fixture
{
  protected:
    void SetUp() override
    {
        Scene2Fixture::SetUp();
        mBack.Attach(&mEpisode);
        gDialogPersonag = &mDialog;
    }
    CDialogDouble mDialog;
};

TEST_F(ActivityQueue, EmptyQueueEntersAtOnceBusyQueueWaits)
{
    mBack.FinishState(0); // nothing on an empty queue
    EXPECT_TRUE(mBack.IsIdle());

    // The second argument is 1 here and 0 for d2; the dimming recorded below belongs to this first
    // dialog.
    mBack.QueueDialog(L"d1", 1);
    EXPECT_EQ(mDialog.mPlayed, (Calls{L"d1"}));
    EXPECT_TRUE(mBack.Called(L"dimin"));
    mBack.QueueDialog(L"d2", 0);
    EXPECT_EQ(mDialog.mPlayed.size(), 1u);
    // The counters cover the state that was entered, not the ones waiting behind it, so they stay
    // at 1 with two dialogs queued.
    EXPECT_EQ(mBack.mActiveCount, 1);
    EXPECT_EQ(mBack.mBusyCount, 1);

    mDialog.mEnded = 1;
    mBack.UpdateDialogState(0.1f, nullptr);
    // One update ends d1, runs its event and starts d2. The double still reports its end, so the
    // next update finishes d2 as well.
    EXPECT_EQ(mDialog.mPlayed, (Calls{L"d1", L"d2"}));
    EXPECT_EQ(mBack.mEvents, (Calls{L"end_d1 Run"}));
    EXPECT_TRUE(mBack.Called(L"dimout"));
    mBack.UpdateDialogState(0.1f, nullptr);
    EXPECT_EQ(mBack.mEvents, (Calls{L"end_d1 Run", L"end_d2 Run"}));
    EXPECT_TRUE(mBack.IsIdle());
    EXPECT_EQ(mBack.mBusyCount, 0);
}

TEST_F(ActivityQueue, FlushDrainsDialogsAndTimerInRunNow)
{
    mBack.mTable =
        LoadActions(R"(<Actions><Action Name="tick"><Close Type="Obj" par1="tick"/></Action></Actions>)");
    mBack.QueueDialog(L"a", 0);
    // The Run action of type Pause puts a timer between the two dialogs, so the flush has to get
    // through both kinds of state.
    mBack.ExecuteCommand(MakeAction(EActionName::Run, EActionType::Pause, L"tick"), ELogicPhase::Run);
    mBack.QueueDialog(L"b", 0);
    mBack.FlushActivities();
    // The end events are run in the RunNow phase, unlike the Run phase of a dialog that ends in an
    // ordinary update.
    EXPECT_EQ(mBack.mEvents, (Calls{L"end_a RunNow", L"end_b RunNow"}));
    EXPECT_EQ(mDialog.mPlayed, (Calls{L"a"})); // b is finished without playing
    EXPECT_TRUE(mBack.mActivityQueue.empty());
    EXPECT_EQ(mBack.mActiveCount, 0);
    EXPECT_EQ(mBack.mBusyCount, 0);
    EXPECT_TRUE(mBack.mTimers.empty());
    EXPECT_TRUE(mBack.mDialogs.empty());
}

TEST_F(ActivityQueue, FlushStopsAtAFadeAndFinishesItOnTheSecondPass)
{
    // The fade stands between two timers, so the flush has to leave a timer to reach it and
    // another after it.
    mBack.EnqueueState(S::Timer, 0);
    mBack.EnqueueState(S::FadeIn, 0);
    mBack.EnqueueState(S::Timer, 0);
    mBack.FlushActivities();
    // The single call enters the fade, which records fadein, and still ends with an empty queue;
    // finishing the paths is recorded once for the whole call.
    EXPECT_EQ(mBack.mCalls, (Calls{L"fadein", L"finishpaths 1"}));
    EXPECT_TRUE(mBack.IsIdle());
}

// The values the two counters should have right after the state is entered from an empty queue.
struct SCountCase
{
    EBackState state;
    int active;
    int busy;
};

// Entering a state must raise the counters by fixed amounts and leaving it must take back the
// same. Otherwise the scene would stay blocked, or a later state would start from a wrong count.
TEST_F(ActivityQueue, CountersPerState)
{
    UsePanel();
    const SCountCase cases[] = {
        {S::FadeIn, 1, 1},  {S::FadeOut, 1, 1},  {S::HintZoom, 1, 0},
        {S::Message, 0, 0}, {S::GiveItem, 1, 1}, {S::Region, 0, 0},
    };
    for (const SCountCase& c : cases)
    {
        // Filled again for each case, because the item state takes its item from this list and
        // uses it up.
        mBack.mGiveItems = {L"item"};
        mBack.EnqueueState(c.state, 0);
        EXPECT_EQ(mBack.mActiveCount, c.active) << int(c.state);
        EXPECT_EQ(mBack.mBusyCount, c.busy) << int(c.state);
        mBack.FinishState(0);
        EXPECT_EQ(mBack.mActiveCount, 0) << int(c.state);
        EXPECT_EQ(mBack.mBusyCount, 0) << int(c.state);
        EXPECT_TRUE(mBack.mActivityQueue.empty());
    }
}

TEST_F(ActivityQueue, CountersOfStatesThatWaitForTheirMaterial)
{
    CMiniGameDouble game(L"MiniGame06");
    struct SCase
    {
        EBackState state;
        // Null means that leaving the state runs no event.
        const wchar_t* leaveEvent;
    };
    const SCase cases[] = {
        {S::MiniGame, L"close_mini_MiniGame06 Run"},
        {S::Timer, nullptr},
        {S::Dialog, L"end_talk Run"},
    };
    for (const SCase& c : cases)
    {
        mBack.mEvents.clear();
        // The mini-game, timer and dialog are all put back for each case, since leaving a state
        // may remove its own.
        mBack.mMiniGame = &game;
        mBack.mTimers = {{L"tick", 1.0f}};
        mBack.mDialogs = {{L"talk", 0}};
        mBack.EnqueueState(c.state, 0);
        EXPECT_EQ(mBack.mActiveCount, 1) << int(c.state);
        EXPECT_EQ(mBack.mBusyCount, 1) << int(c.state);
        mBack.FinishState(0);
        EXPECT_EQ(mBack.mActiveCount, 0) << int(c.state);
        EXPECT_EQ(mBack.mBusyCount, 0) << int(c.state);
        EXPECT_EQ(mBack.mEvents, c.leaveEvent ? Calls{c.leaveEvent} : Calls{}) << int(c.state);
    }
}

TEST_F(ActivityQueue, LostMiniGameRunsItsCloseEventOnce)
{
    CMiniGameDouble game(L"MiniGame08");
    // The game has to be in place before the state is enqueued, because an empty queue enters it
    // at once.
    mBack.mMiniGame = &game;
    mBack.EnqueueState(S::MiniGame, 0);
    game.mFinishedNow = true; // lost: the update runs the close event, the leave does not again
    mBack.UpdateMiniGameState(0.1f, nullptr);
    EXPECT_EQ(mBack.mEvents, (Calls{L"close_mini_MiniGame08 Run"}));
    EXPECT_TRUE(game.mUnloads == 1 && mBack.mMiniGame == nullptr && mBack.IsIdle());
}

TEST_F(ActivityQueue, HintZoomKeepsPickingButIsNotIdle)
{
    mBack.EnqueueState(S::HintZoom, 0);
    // The zoom counts as active but not as busy: the scene isn't idle and can't be left, yet
    // objects can still be picked.
    EXPECT_EQ(mBack.mBusyCount, 0);
    EXPECT_FALSE(mBack.IsIdle());
    EXPECT_FALSE(mBack.CanLeave());
}

TEST_F(ActivityQueue, GiveItemsShowOneAfterAnotherAndRefuseDuplicates)
{
    UsePanel();
    EXPECT_TRUE(mBack.QueueGiveItem(L"a"));
    // The refusal looks at the items still in the list, and a is there while its window is open.
    EXPECT_FALSE(mBack.QueueGiveItem(L"a"));
    EXPECT_TRUE(mBack.QueueGiveItem(L"b"));
    EXPECT_TRUE(mBack.QueueGiveItem(L"c"));
    EXPECT_EQ(mPanel.mCalls, (Calls{L"menu a"}));

    for (const wchar_t* item : {L"a", L"b", L"c"})
    {
        // The window reports twice for each item. At -1 the item goes to the episode, and at -2
        // the window is done and the next item's opens.
        mPanel.mMenuResult = -1;
        mBack.UpdateGiveItemState(0.1f, nullptr);
        EXPECT_EQ(mEpisode.mCalls.back(), std::wstring(L"add ") + item + L" p_menu");
        mPanel.mMenuResult = -2;
        mBack.UpdateGiveItemState(0.1f, nullptr);
    }
    EXPECT_EQ(mPanel.mCalls, (Calls{L"menu a", L"menu b", L"menu c"}));
    EXPECT_TRUE(mBack.IsIdle());
    EXPECT_TRUE(mBack.mGiveItems.empty());
}

TEST_F(ActivityQueue, RefusedItemWindowFinishesAtOnce)
{
    UsePanel();
    mPanel.mShowMenu = false;
    // The item is accepted into the queue even though the panel won't open the window; the state
    // then ends within the same call, so the queue isn't stuck behind it.
    EXPECT_TRUE(mBack.QueueGiveItem(L"a"));
    EXPECT_TRUE(mBack.IsIdle());
}

TEST_F(ActivityQueue, LeavingAMiniGameRunsCloseOnlyForArgumentsZeroAndTwo)
{
    CMiniGameDouble game(L"MiniGame03");
    for (int argument : {1, 0, 2})
    {
        mBack.mEvents.clear();
        mBack.mMiniGame = &game;
        // The message occupies the front, so the mini-game is queued behind it without being
        // entered. That lets the test enter it by hand below.
        mBack.ShowMessage(L"hold");
        mBack.EnqueueState(S::MiniGame, 0);
        // Taking the message out directly skips its leave. A message adds nothing to the counters,
        // so they still start from 0.
        mBack.mActivityQueue.erase(mBack.mActivityQueue.begin());
        mBack.EnterState(0);
        EXPECT_EQ(mBack.mActiveCount, 1);
        mBack.FinishState(argument);
        EXPECT_EQ(mBack.mEvents, argument == 1 ? Calls{} : Calls{L"close_mini_MiniGame03 Run"}) << argument;
        // FinishState runs the event and lowers the counter, but unloading the game and clearing
        // the pointer are left to UpdateMiniGameState.
        EXPECT_EQ(mBack.mMiniGame, &game);
        EXPECT_EQ(mBack.mActiveCount, 0);
    }
}

TEST_F(ActivityQueue, WonMiniGameRunsEndEventAndIsUnloaded)
{
    CMiniGameDouble game(L"MiniGame04");
    mBack.mMiniGame = &game;
    mBack.EnqueueState(S::MiniGame, 0);
    EXPECT_EQ(game.mStarts, 1);
    // An update of a game that isn't finished runs no event and leaves the state in place.
    mBack.UpdateMiniGameState(0.1f, nullptr);
    EXPECT_TRUE(mBack.mEvents.empty());
    game.mFinishedNow = true;
    game.mWonNow = true;
    mBack.UpdateMiniGameState(0.1f, nullptr);
    // A win runs end_mini and not close_mini; the leave that follows adds no second event.
    EXPECT_EQ(mBack.mEvents, (Calls{L"end_mini_MiniGame04 Run"}));
    EXPECT_EQ(game.mUnloads, 1);
    EXPECT_EQ(mBack.mMiniGame, nullptr);
    EXPECT_TRUE(mBack.IsIdle());
}

TEST_F(ActivityQueue, CustomMenuMiniGameKeepsTheSceneFromBeingLeft)
{
    CMiniGameDouble custom(L"MiniGame05", true);
    mBack.mMiniGame = &custom;
    mBack.mActivityQueue = {S::MiniGame}; // at the front, counters as other states left them
    EXPECT_FALSE(mBack.CanLeave());
    // Nothing but this flag changes between the two checks, so the flag alone decides the answer.
    custom.mCustom = false;
    EXPECT_TRUE(mBack.CanLeave());
}

TEST_F(ActivityQueue, SecondMessageReplacesTheText)
{
    CHintBoxDouble box;
    mBack.mHintBox = &box;
    // Both calls put a state into the queue, but they share one text, so the later text shows
    // while the first state is still at the front.
    mBack.ShowMessage(L"first");
    mBack.ShowMessage(L"second");
    EXPECT_EQ(mBack.mMessageText, L"second");
    EXPECT_TRUE(mBack.IsMessageShown());
    EXPECT_TRUE(mBack.IsIdle() == false);

    mBack.UpdateMessageState(0.1f, nullptr); // box still open
    EXPECT_TRUE(mBack.IsMessageShown());
    box.mUpdateResult = 0x80 | 0x20;
    box.mCheck = 1;
    mBack.UpdateMessageState(0.1f, nullptr);
    // Closing the box with its check mark set switches the profile's tips off.
    EXPECT_EQ(gCurrentUser.mTips, 0);
    EXPECT_EQ(mBack.mActivityQueue, Queue{S::Message}); // the second message
    // The shared text is cleared with the first state. The second state is still queued and goes
    // in the next update.
    EXPECT_TRUE(mBack.mMessageText.empty());
    mBack.UpdateMessageState(0.1f, nullptr);
    EXPECT_TRUE(mBack.mActivityQueue.empty());
}

TEST_F(ActivityQueue, InputIsBlockedOverTheMessageBoxEdgesIncluded)
{
    dvkgame::CGameCore core;
    dvkgame::CMouseCursor cursor(&core);
    CHintBoxDouble box; // 100, 200 .. 300, 400
    mBack.mHintBox = &box;
    UsePanel();

    // This is a corner of the box, so the same place would block input if a message were shown.
    cursor.SetPosition({100.0f, 400.0f, 0.0f});
    EXPECT_FALSE(mBack.IsInputBlocked(&cursor)); // no message shown
    mBack.ShowMessage(L"m");
    struct SPoint
    {
        float x, y;
        bool blocked;
    };
    // The first two points are opposite corners and the third is the middle. Each of the other
    // four lies one unit beyond one side, with its other coordinate within the box, so each side
    // is tested alone.
    for (const SPoint& p :
         {SPoint{100.0f, 200.0f, true}, SPoint{300.0f, 400.0f, true}, SPoint{200.0f, 300.0f, true},
          SPoint{99.0f, 300.0f, false}, SPoint{301.0f, 300.0f, false}, SPoint{200.0f, 199.0f, false},
          SPoint{200.0f, 401.0f, false}})
    {
        cursor.SetPosition({p.x, p.y, 0.0f});
        EXPECT_EQ(mBack.IsInputBlocked(&cursor), p.blocked) << p.x << "," << p.y;
    }
    // Away from the box, so that the panel alone can block here.
    cursor.SetPosition({0.0f, 0.0f, 0.0f});
    mPanel.mOverPanel = true;
    EXPECT_TRUE(mBack.IsInputBlocked(&cursor));
}

} // namespace

namespace
{

TEST_F(ActivityQueue, HintZoomMovesInHoldsFiveSecondsAndMovesOut)
{
    mBack.EnqueueState(S::HintZoom, 0);
    // The phases are set by hand in place of a real zoom: 1 while moving in, 2 while holding, -1
    // while moving out and 0 when it is over.
    mBack.mHintPhase = 1;
    mBack.mZoomState = 2; // zoomed on the object
    mBack.UpdateHintState(0.1f);
    EXPECT_EQ(mBack.mHintPhase, 2);
    mBack.UpdateHintState(4.9f);
    EXPECT_EQ(mBack.mHintPhase, 2);
    // The hold has now lasted 4.9 + 0.1 = 5 seconds, so the way out begins.
    mBack.UpdateHintState(0.1f);
    EXPECT_EQ(mBack.mHintPhase, -1);
    mBack.mZoomState = 0; // back out
    mBack.UpdateHintState(0.1f);
    // Once the zoom is back at 0 the hint leaves the queue by itself and the scene is idle again.
    EXPECT_EQ(mBack.mHintPhase, 0);
    EXPECT_TRUE(mBack.IsIdle());
}

TEST_F(ActivityQueue, ClickOnAGroupObjectEndsTheHintHold)
{
    const int cup = mBack.AddObject(L"T_cup", 1, 1, 1);
    // This makes the cup part of a group, which sets it apart from the lamp.
    mBack.AddSimple(L"find", L"cup", cup);
    const int lamp = mBack.AddObject(L"T_lamp");
    mBack.EnqueueState(S::HintZoom, 0);
    mBack.mHintPhase = 2;
    mBack.OnObjectMouse(lamp, 1, nullptr); // not in a group: the hold goes on
    EXPECT_EQ(mBack.mHintPhase, 2);
    mBack.OnObjectMouse(cup, 0, nullptr); // a hover only
    EXPECT_EQ(mBack.mHintPhase, 2);
    // The second argument is 1 for a click and 0 for a hover. The click leads to the same phase -1
    // as the end of the five seconds, so the zoom moves back out in the usual way.
    mBack.OnObjectMouse(cup, 1, nullptr);
    EXPECT_EQ(mBack.mHintPhase, -1);
}

} // namespace
