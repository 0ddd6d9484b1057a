// The scene's activity queue: long activities (mini-game, camera move, pause, item-found window, dialog,
// path, hint zoom, fades, message box) run one after another; two counters tell the panel and the
// picking that the scene is busy.
#include "Back/BaseBack.h"
#include "Common/StoryServices.h"
#include "EngineGlobals.h"
#include "Interface/GamePanel.h"
#include "Interface/HintMenu.h"
#include "MiniGame/BaseMiniGame.h"
#include "Personages/DialogPersonag.h"
#include "Profiles/UserInfo.h"

#include <dvkcore/InputSystem.h>
#include <dvkgame/Camera.h>
#include <dvkgame/MouseCursor.h>

namespace
{
// The phase of the events of a left state: Run in the ordinary case, RunNow when finished at once.
ELogicPhase LeavePhase(int argument)
{
    // FinishState(0) from an update gives Run, while FinishState(1) from FlushActivities gives
    // RunNow.
    return argument == 0 ? ELogicPhase::Run : ELogicPhase::RunNow;
}
} // namespace

// An empty queue reads as None, so callers can compare the front without testing for emptiness.
EBackState CBaseBack::FrontState() const
{
    return mActivityQueue.empty() ? EBackState::None : mActivityQueue.front();
}

// Starts the state only if the queue was empty; otherwise FinishState enters it later with its own
// argument, and this one is not used. Data the state needs, such as a timer or dialog entry, must
// be in its list before the call.
void CBaseBack::EnqueueState(EBackState state, int argument)
{
    const bool wasEmpty = mActivityQueue.empty();
    mActivityQueue.push_back(state);
    if (wasEmpty)
        EnterState(argument);
}

// Leaves the front state, removes it and enters the next. A nonzero argument passes on to the next
// state, which mostly finishes at once in turn: with Timer, Dialog and FadeIn queued,
// FinishState(1) drops the first two and stops at FadeIn, which starts normally.
void CBaseBack::FinishState(int argument)
{
    if (mActivityQueue.empty())
        return;
    LeaveState(argument);
    // Tested again because events run by LeaveState could have changed the queue.
    if (!mActivityQueue.empty())
        mActivityQueue.erase(mActivityQueue.begin());
    EnterState(argument);
}

// Every CountIn on entering a state is matched by a CountOut in LeaveState. That is why EnterState
// counts before its early exits: they go through FinishState, which counts out again.
void CBaseBack::CountIn()
{
    ++mActiveCount;
    ++mBusyCount;
}

void CBaseBack::CountOut()
{
    --mActiveCount;
    --mBusyCount;
}

void CBaseBack::EnterState(int argument)
{
    switch (FrontState())
    {
    case EBackState::None:
        return;
    case EBackState::MiniGame:
        CountIn();
        // A state with nothing to play, or one being flushed, passes straight on to the next.
        if (argument != 0 || !mMiniGame)
            return FinishState(argument);
        mMiniGame->Start();
        if (gInputSystem)
        {
            gInputSystem->ClearStateButton(0, 1);
            gInputSystem->ClearStateButton(0, 4);
        }
        if (mMiniGame->IsMuteAmbient())
            FadeOutAmbientSounds();
        return;
    case EBackState::CameraZoom:
    {
        CountIn();
        // The command stays at the front of its list while the zoom runs; LeaveState removes it
        // and runs its event.
        if (argument != 0 || mZoomCommands.empty())
            return FinishState(argument);
        const SZoomCommand& command = mZoomCommands.front();
        bool started = true;
        if (command.mCommand == L"start")
            started = command.mTarget.empty()
                          ? StartZoomIn(command.mPoint, command.mZoomFactor, command.mFrameScale)
                          : StartZoomToObject(command.mTarget, command.mZoomFactor, command.mFrameScale);
        else
            StartZoomOut();
        // A zoom in is refused when another zoom is active or the target is unknown, and the state
        // then ends so the queue does not stall.
        if (!started)
            FinishState(0);
        return;
    }
    case EBackState::Timer:
        CountIn();
        // With an entry present nothing more happens here; UpdateTimerState counts it down.
        if (argument != 0 || mTimers.empty())
            FinishState(argument);
        return;
    case EBackState::GiveItem:
        CountIn();
        if (argument != 0 || !gGamePanel || mGiveItems.empty())
            return FinishState(argument);
        if (!gGamePanel->ShowPredmetMenu(mGiveItems.front()))
            return FinishState(0);
        PlaySound(L"I_Predmet", 1.0f, 0.0f, 1);
        return;
    case EBackState::Dialog:
        CountIn();
        if (argument != 0 || mDialogs.empty())
            return FinishState(argument);
        if (gGamePanel)
            gGamePanel->ReleaseCursorItem(1);
        if (gDialogPersonag && gDialogPersonag->PlayDialog(mDialogs.front().mName))
        {
            // Stored as 0 or 1 whatever nonzero value the entry holds.
            mDialogDim = mDialogs.front().mDim != 0 ? 1 : 0;
            if (mDialogDim)
                DimOverlayIn(0.8f);
        }
        return;
    case EBackState::PathObject:
        EnterPathState(argument);
        return;
    case EBackState::HintZoom:
        // Raises only mActiveCount, so the scene cannot be left during a hint, while mBusyCount
        // stays as it was. LeaveState lowers the same single counter.
        ++mActiveCount;
        if (argument != 0)
            FinishState(argument);
        return;
    case EBackState::FadeIn:
        // Fades ignore the argument and start even during a flush, which halts the chain of
        // finished states.
        CountIn();
        FadeOverlayIn();
        return;
    case EBackState::FadeOut:
        CountIn();
        FadeOverlayOut();
        return;
    // A message raises neither counter, so CanLeave can be true while one is showing; IsIdle is
    // still false because the queue is not empty.
    case EBackState::Message:
        return;
    default:
        // The level's own states (Region, RegionClosing, RegionDone) are handled by the level.
        if (argument != 0)
            FinishState(argument);
        return;
    }
}

// Takes the oldest waited request, one for each PathObject state. If that path is already running,
// the state ends without restarting it. Otherwise the run joins mRunningPaths and
// UpdatePathObjects ends the state later, even when the argument is nonzero.
void CBaseBack::EnterPathState(int argument)
{
    CountIn();
    if (mWaitedPaths.empty())
        return FinishState(argument);
    // A copy, since the entry is erased before it is used.
    const SRunningPath waited = mWaitedPaths.front();
    mWaitedPaths.erase(mWaitedPaths.begin());
    for (const SRunningPath& running : mRunningPaths)
        if (running.mPathIndex == waited.mPathIndex)
            return FinishState(argument);
    StartWaitedPath(waited);
    mRunningPaths.push_back(waited);
}

// Undoes what EnterState counted and removes the state's data entry. It runs while the state is
// still at the queue's front, and FinishPathObjects(0) relies on that.
void CBaseBack::LeaveState(int argument)
{
    switch (FrontState())
    {
    case EBackState::MiniGame:
        CountOut();
        // A flush with argument 1 raises no close event. After a game played to its end mMiniGame
        // is already null, so the event is not raised a second time.
        if ((argument == 0 || argument == 2) && mMiniGame)
            RunLogicEvent(L"close_mini_" + mMiniGame->GetName(), ELogicPhase::Run);
        return;
    case EBackState::CameraZoom:
        CountOut();
        if (!mZoomCommands.empty())
        {
            // Copied and erased before the event runs, so that an event queuing another zoom finds
            // the list already moved on.
            const SZoomCommand command = mZoomCommands.front();
            mZoomCommands.erase(mZoomCommands.begin());
            if (!command.mEvent.empty())
                RunLogicEvent(command.mEvent, LeavePhase(argument));
        }
        return;
    case EBackState::Timer:
        CountOut();
        if (!mTimers.empty())
            mTimers.erase(mTimers.begin());
        return;
    case EBackState::GiveItem:
        CountOut();
        if (!mGiveItems.empty())
            mGiveItems.erase(mGiveItems.begin());
        return;
    case EBackState::Dialog:
        CountOut();
        if (!mDialogs.empty())
        {
            const SDialogEntry dialog = mDialogs.front();
            mDialogs.erase(mDialogs.begin());
            RunLogicEvent(L"end_" + dialog.mName, LeavePhase(argument));
            if (dialog.mDim)
                DimOverlayOut(0.0f);
        }
        return;
    case EBackState::PathObject:
        CountOut();
        // With argument 0 UpdatePathObjects has already removed the run; otherwise it is still in
        // the list and is brought to its end here.
        if (argument != 0)
            FinishPathObjects(0);
        return;
    case EBackState::HintZoom:
        --mActiveCount;
        return;
    case EBackState::FadeIn:
    case EBackState::FadeOut:
        CountOut();
        return;
    case EBackState::Message:
        mMessageText.clear();
        return;
    default:
        return;
    }
}

// Finishes the queue in stages. The first FinishState can stop at a path, fade or message; one
// running path is then completed and the delayed commands run, and the second FinishState clears
// what is at the front after that.
void CBaseBack::FlushActivities()
{
    FinishState(1);
    FinishPathObjects(1);
    RunAllDelayedCommands();
    FinishState(1);
}

// Refuses an item that is already queued. The item on show counts as well, because its entry stays
// until LeaveState.
bool CBaseBack::QueueGiveItem(const std::wstring& item)
{
    for (const std::wstring& queued : mGiveItems)
        if (queued == item)
            return false;
    mGiveItems.push_back(item);
    EnqueueState(EBackState::GiveItem, 0);
    return true;
}

void CBaseBack::QueueDialog(const std::wstring& name, int dim)
{
    mDialogs.push_back({name, dim});
    EnqueueState(EBackState::Dialog, 0);
}

void CBaseBack::QueueSceneDialog(const std::wstring& name, int dim)
{
    QueueDialog(name, dim);
}

int CBaseBack::ShowMessage(const std::wstring& textId)
{
    // There is one text for the whole scene, so a newer message replaces the text of one still
    // queued.
    mMessageText = textId;
    EnqueueState(EBackState::Message, 0);
    return 1;
}

void CBaseBack::UpdateMiniGameState(float dt, dvkgame::CMouseCursor* cursor)
{
    if (FrontState() != EBackState::MiniGame)
        return;
    if (!mMiniGame)
        return FinishState(0);
    if (gInputSystem && gInputSystem->IsVKey(27, 1))
        gInputSystem->ClearStateKey(1, 1);
    mMiniGame->Update(dt, cursor);
    if (!mMiniGame->IsFinished())
        return;
    // The name is copied because the events below could remove the game.
    const std::wstring name = mMiniGame->GetName();
    if (mMiniGame->IsWon())
        OnMiniGameWon(name);
    else
        RunLogicEvent(L"close_mini_" + name, ELogicPhase::Run);
    // The events may have replaced or cleared the game.
    if (!mMiniGame)
        return FinishState(0);
    if (mMiniGame->IsMuteAmbient())
        RestartAmbientSound();
    mMiniGame->UnLoad(3);
    // Cleared before FinishState so that LeaveState does not raise the close event on top of the
    // one already run.
    mMiniGame = nullptr;
    FinishState(0);
}

// A game that is loaded but still waiting in the queue is not reported.
CBaseMiniGame* CBaseBack::GetPlayingMiniGame() const
{
    return FrontState() == EBackState::MiniGame ? mMiniGame : nullptr;
}

void CBaseBack::RenderMiniGameState()
{
    if (FrontState() == EBackState::MiniGame && mMiniGame)
        mMiniGame->Render();
}

void CBaseBack::OnMiniGameWon(const std::wstring& name)
{
    RunLogicEvent(L"end_mini_" + name, ELogicPhase::Run);
}

void CBaseBack::UpdateTimerState(float dt)
{
    if (FrontState() != EBackState::Timer)
        return;
    std::wstring event;
    if (!mTimers.empty())
    {
        // Only the front timer counts down; later ones wait their turn. With 0.05 left and a step
        // of 0.1 the time becomes -0.05 and the event runs, and the overshoot is not carried over.
        mTimers.front().mTime -= dt;
        if (mTimers.front().mTime > 0.0f)
            return;
        event = mTimers.front().mEvent;
    }
    if (!event.empty())
        RunLogicEvent(event, ELogicPhase::Run);
    FinishState(0);
}

void CBaseBack::UpdateGiveItemState(float dt, dvkgame::CMouseCursor* cursor)
{
    if (FrontState() != EBackState::GiveItem)
        return;
    if (!gGamePanel)
        return FinishState(0);
    const int result = gGamePanel->UpdatePredmetMenu(dt, cursor);
    // Result -1 hands the item to the story and keeps the state open; -2 ends the state, and
    // LeaveState then drops the item from the list.
    if (result == -1)
    {
        if (mEpisode && !mGiveItems.empty())
            Story().AddPredmet(mGiveItems.front(), L"p_menu");
    }
    else if (result == -2)
        FinishState(0);
}

void CBaseBack::RenderGiveItemState()
{
    if (FrontState() == EBackState::GiveItem && gGamePanel)
        gGamePanel->RenderPredmetMenu();
}

void CBaseBack::UpdateDialogState(float dt, dvkgame::CMouseCursor* cursor)
{
    if (FrontState() != EBackState::Dialog)
        return;
    if (!gDialogPersonag || gDialogPersonag->Update(dt, cursor) != 0)
        FinishState(0);
}

void CBaseBack::RenderDialogState()
{
    if (FrontState() == EBackState::Dialog && gDialogPersonag)
        gDialogPersonag->Render();
}

void CBaseBack::UpdateHintState(float dt)
{
    if (FrontState() != EBackState::HintZoom)
        return;
    // The phases run 1, 2, -1, 0: zoom in, hold for 5 units of dt, zoom out, done. UpdateZoom does
    // not finish a HintZoom state itself, so the last phase does it here.
    switch (mHintPhase)
    {
    case 1:
        if (mZoomState == 2)
        {
            mHintPhase = 2;
            mHintTimer = 5.0f;
        }
        else
            UpdateZoom(dt);
        return;
    case 2:
        mHintTimer -= dt;
        if (mHintTimer <= 0.0f)
        {
            mHintPhase = -1;
            StartZoomOut();
        }
        return;
    case -1:
        if (mZoomState == 0)
        {
            mHintPhase = 0;
            FinishState(0);
        }
        else
            UpdateZoom(dt);
        return;
    default:
        return;
    }
}

void CBaseBack::UpdateMessageState(float dt, dvkgame::CMouseCursor* cursor)
{
    if (FrontState() != EBackState::Message)
    {
        // Outside a message the box is still updated, but its result is ignored.
        if (mHintBox)
            mHintBox->UpdateHint(dt, cursor);
        return;
    }
    if (mHintBox)
    {
        const int result = mHintBox->UpdateHint(dt, cursor);
        // Only bit 0x80 ends the message, whatever the other bits hold: 0x81 passes this test and
        // 0x01 does not. Without a box the message ends on its first update.
        if ((result & 0x80) == 0)
            return;
        if (mHintBox->GetCheck() != 0)
            gCurrentUser.mTips = 0;
    }
    ShowSceneHint(mMessageText);
}

// Despite its name this closes the message: it stores the tips choice and finishes the state, and
// the text argument is not used.
void CBaseBack::ShowSceneHint(const std::wstring& /*textId*/)
{
    if (FrontState() != EBackState::Message)
        return;
    if (mHintBox && mHintBox->GetCheck() != 0)
        gCurrentUser.mTips = 0;
    FinishState(0);
}

void CBaseBack::EnterMessageState()
{
    if (FrontState() != EBackState::Message)
        return;
    if (mHintBox)
        mHintBox->CloseHint(1, 0.0f);
    ShowSceneHint(mMessageText);
}

void CBaseBack::RenderMessageState()
{
    if (FrontState() == EBackState::Message && mHintBox)
        mHintBox->RenderHint();
}

bool CBaseBack::IsMessageShown()
{
    return FrontState() == EBackState::Message;
}

bool CBaseBack::IsInputBlocked(dvkgame::CMouseCursor* cursor)
{
    if (gGamePanel && gGamePanel->IsCursorOverPanel(cursor))
        return true;
    if (FrontState() != EBackState::Message || !mHintBox || !cursor)
        return false;
    // The cursor's point in the box's plane: the world's 2D plane is x right, z up.
    const dvkmath::Vec3f screen = cursor->GetPosition();
    // Without a camera the raw screen point is compared with the box.
    float x = screen.x, y = screen.y;
    if (gCamera)
    {
        const dvkmath::Vec3f world = gCamera->OrthoScreenToWorld(screen);
        x = world.x;
        y = world.z;
    }
    dvkmath::Rect2f box;
    mHintBox->GetBoxRect(box);
    return box.left <= x && x <= box.right && box.top <= y && y <= box.bottom;
}

// Both tests are needed: a message sits in the queue without raising mActiveCount.
bool CBaseBack::IsIdle()
{
    return mActivityQueue.empty() && mActiveCount == 0;
}

bool CBaseBack::CanLeave()
{
    if (FrontState() == EBackState::MiniGame && mMiniGame && mMiniGame->IsCustomMenu())
        return false;
    return mActiveCount == 0;
}
