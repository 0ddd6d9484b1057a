// The episode controller's states: the per-frame work of each, the transitions between them, drawing,
// the fade overlay, pausing and the mini-game entry.
#include "EngineGlobals.h"
#include "Interface/BookMenu.h"
#include "Interface/GamePanel.h"
#include "Levels/BaseLevel.h"
#include "Logic/BaseEpisod.h"
#include "Logic/BaseEpisodLog.h"
#include "Logic/Logic.h"
#include "MiniGame/BaseMiniGame.h"
#include "Profiles/UserManager.h"
#include "Roliki/Rolik.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/GManagerAmbientSound.h>
#include <dvkgame/GManagerSound.h>
#include <dvkgame/StaticObject3D.h>

namespace
{
// Runs the episode as a state machine. Update does the work of mState and leaves its wish in
// mRequestedState; UpdateTransition carries the wish out, normally at the end of Render, after the
// frame is drawn. mNextState holds what follows a passing state, such as the mini-game after
// LeaveLevel or the state to return to after Pause. A single fade (mFadeDir, mFadeAlpha,
// mFadeSpeed) times the entering and leaving of levels and the diary. Cut-scenes and mini-games
// end through ReturnToLevel, which looks the level up again by its saved name.
constexpr float kLevelFadeSpeed = 1.0f; // levels are entered and left in 1 s
constexpr float kDiaryFadeSpeed = 4.0f; // the diary and mini-games in 0.25 s

void DepthTestOff()
{
    if (gRenderSystem != nullptr)
        gRenderSystem->SetZEnable(0);
}
} // namespace

// Only notes the wish; mState stays until UpdateTransition runs. A later request replaces an
// earlier one, and the callers use this to ask for a default first and let a logic event overrule
// it.
void CBaseEpisod::Request(EEpisodState state, EEpisodState next)
{
    mRequestedState = state;
    mNextState = next;
}

// Returns 1 in Idle, 2 in Pause and 0 in the other states.
int CBaseEpisod::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    // Comes before the switch so that delayed actions also advance in Idle and Pause, whose cases
    // return early.
    UpdateDelayedActions(dt);
    switch (mState)
    {
    case EEpisodState::Idle:
        return 1;
    case EEpisodState::Level:
        UpdateLevelState(dt, cursor);
        break;
    case EEpisodState::EnterLevel:
        if (mCurrentBack != nullptr)
            mCurrentBack->UpdateWhileEntering(dt, cursor);
        // False means the fade-in has ended. The change to Level can wait for Render, because an
        // overlay at alpha 0 hides nothing when it drops out.
        if (!UpdateFade(dt))
            mRequestedState = EEpisodState::Level;
        UpdateMusic(dt);
        UpdateAmbientSound(dt);
        UpdateSound();
        break;
    case EEpisodState::LeaveLevel:
        if (mCurrentBack != nullptr)
            mCurrentBack->UpdateWhileLeaving(dt, cursor);
        UpdateAmbientSound(dt);
        UpdateMusic(dt);
        UpdateSound();
        if (!UpdateFade(dt))
            FinishLeaveLevel();
        break;
    case EEpisodState::Rolik:
        UpdateRolikState(dt, cursor);
        break;
    case EEpisodState::MiniGame:
        UpdateMiniGameState(dt, cursor);
        break;
    case EEpisodState::Pause:
        // Pause asks for its own end: the state kept by RequestPause becomes the request again,
        // and the next UpdateTransition restores it.
        mRequestedState = mNextState;
        return 2;
    case EEpisodState::DiaryLeave:
        UpdateAmbientSound(dt);
        UpdateMusic(dt);
        if (mCurrentBack != nullptr)
            mCurrentBack->Update(dt, cursor);
        if (!UpdateFade(dt))
            mRequestedState = EEpisodState::Level;
        break;
    case EEpisodState::DiaryEnter:
    case EEpisodState::DiaryShow:
    case EEpisodState::DiaryHide:
    case EEpisodState::Diary:
        UpdateDiaryState(dt, cursor);
        break;
    }
    return 0;
}

void CBaseEpisod::UpdateLevelState(float dt, dvkgame::CMouseCursor* cursor)
{
    UpdateAmbientSound(dt);
    UpdateMusic(dt);
    UpdateSound();
    if (mCurrentBack == nullptr)
        return;
    const int result = mCurrentBack->Update(dt, cursor);
    // Counted after the level's own update, so the panel shows what that update left behind. The
    // flag is cleared even without a panel.
    if (mRefreshCounters != 0)
    {
        if (gGamePanel != nullptr)
        {
            gGamePanel->SetFindCount(mCurrentBack->CountHintFindObjects());
            gGamePanel->SetPushCount(mCurrentBack->CountHintPushObjects());
            gGamePanel->SetMouseCount(mCurrentBack->CountHintMouseObjects());
        }
        mCurrentBack->ResetRegionCursor();
        mRefreshCounters = 0;
    }
    // IsComplete is asked only when the level's update returned 0. RunEndSequence leaves the Level
    // state at once, so the next update does not start the ending again.
    if (result == 0 && IsComplete())
        RunEndSequence();
}

void CBaseEpisod::RunEndSequence()
{
    FadeOutAmbientSounds();
    FadeOutMusic();
    if (mSounds)
        mSounds->StopAll(0.5f);
    RunLogic(L"end_episod", ELogicPhase::Run);
    // Placed after the end_episod event, so it wins over a request the event may have made. With
    // Idle as the next state, the fade-out leads to Idle, and Update then returns 1.
    Request(EEpisodState::LeaveLevel, EEpisodState::Idle);
    if (gGamePanel != nullptr)
        gGamePanel->ReleaseCursorItem(0);
    UpdateTransition();
}

void CBaseEpisod::FinishLeaveLevel()
{
    if (mCurrentBack != nullptr)
        mCurrentBack->StopAllSounds();
    if (gGamePanel != nullptr)
        gGamePanel->StopAllSounds();
    if (mCurrentBack != nullptr)
    {
        mCurrentBack->OnReset(0);
        mCurrentBack->UnLoad(3);
    }
    mRequestedState = mNextState;
    // Cleared before the transition, not after it: entering a cut-scene that fails runs a logic
    // event, and a new request from that event must not be wiped.
    mNextState = EEpisodState::Idle;
    // Made at once because the ended fade is no longer drawn by RenderFade; waiting for Render
    // would show the level uncovered for a frame.
    UpdateTransition();
}

void CBaseEpisod::UpdateRolikState(float dt, dvkgame::CMouseCursor* cursor)
{
    if (mRolik == nullptr)
        return;
    mRolik->Update(dt, cursor);
    if (!mRolik->IsFinished())
        return;
    FinishRolik();
    // Undoes the fade-outs of EnterRolikState. A cut-scene that failed to start goes straight to
    // FinishRolik instead, since nothing was faded out for it.
    RestartAmbientSound();
    RestartMusic();
}

void CBaseEpisod::FinishRolik()
{
    CRolik* finished = mRolik;
    // The return to the level is only the default, so it must be requested before the a_end_rolik_
    // event, which may replace it.
    ReturnToLevel();
    finished->UnLoad(3);
    RunLogic(L"a_end_rolik_" + finished->GetName(), ELogicPhase::Run);
    // The event may have asked for another cut-scene: only the finished one is forgotten.
    if (mRolik == finished)
        mRolik = nullptr;
}

void CBaseEpisod::UpdateMiniGameState(float dt, dvkgame::CMouseCursor* cursor)
{
    if (mMiniGame == nullptr)
        return;
    if (!mMiniGame->IsMuteAmbient())
        UpdateAmbientSound(dt);
    UpdateMusic(dt);
    mMiniGame->Update(dt, cursor);
    if (!mMiniGame->IsFinished())
        return;
    DepthTestOff();
    FinishMiniGame(mMiniGame->IsWon());
}

void CBaseEpisod::FinishMiniGame(bool won)
{
    // The del_mini_ event can put another game into mMiniGame; the local pointer keeps the steps
    // below on the finished one.
    CBaseMiniGame* game = mMiniGame;
    ReturnToLevel();
    // The game's start paused the effect sounds of the level, the panel and the episode; back in the
    // level they play again (the win's own sounds included).
    ResumeAllEffectSounds();
    if (won)
        RunLogic(L"del_mini_" + game->GetName(), ELogicPhase::Run);
    if (game->IsMuteAmbient())
        RestartAmbientSound();
    game->UnLoad(3);
    if (mMiniGame == game)
        mMiniGame = nullptr;
}

// The level's own Update is not called while the diary fades in, is open or fades out, so its
// ambient sound is advanced here separately.
void CBaseEpisod::UpdateDiarySounds(float dt)
{
    UpdateAmbientSound(dt);
    UpdateMusic(dt);
    if (mCurrentBack != nullptr)
        mCurrentBack->UpdateAmbientSound(dt);
}

void CBaseEpisod::UpdateDiaryState(float dt, dvkgame::CMouseCursor* cursor)
{
    UpdateDiarySounds(dt);
    switch (mState)
    {
    case EEpisodState::DiaryEnter:
        if (!UpdateFade(dt))
        {
            mRequestedState = EEpisodState::DiaryShow;
            // Switching now keeps the screen covered: DiaryShow starts at alpha 1, while a Render
            // still in DiaryEnter would draw the level without the overlay. DiaryHide does the
            // same on the way back.
            UpdateTransition();
        }
        break;
    case EEpisodState::DiaryShow:
        if (!UpdateFade(dt))
            mRequestedState = EEpisodState::Diary;
        break;
    case EEpisodState::DiaryHide:
        if (!UpdateFade(dt))
        {
            mRequestedState = EEpisodState::DiaryLeave;
            UpdateTransition();
        }
        break;
    default: // Diary: open until the book closes (a game without a diary closes it at once)
        if (gBookMenu == nullptr || gBookMenu->Update(dt, cursor) == 0)
        {
            mRequestedState = EEpisodState::DiaryHide;
            UpdateTransition();
        }
        break;
    }
}

void CBaseEpisod::ReturnToLevel()
{
    // The level is found by name, not taken from mCurrentBack, so a name changed in the meantime
    // decides where play goes on. An unknown name ends the episode through Idle.
    mPendingBack = FindBack(gEpisodState.mBackName);
    if (mPendingBack != nullptr)
        Request(EEpisodState::EnterLevel, EEpisodState::Idle);
    else
        mRequestedState = EEpisodState::Idle;
}

// Returns false when the request equals the current state, so asking for the running state does
// not start it anew.
bool CBaseEpisod::UpdateTransition()
{
    if (mState == mRequestedState)
        return false;
    // Covers leaving with mMiniGame still set; FinishMiniGame unloads its game itself and then
    // clears the pointer.
    if (mState == EEpisodState::MiniGame && mMiniGame != nullptr)
        mMiniGame->UnLoad(3);
    const EEpisodState requested = mRequestedState;
    // Handled apart from the switch because EnterLevelState sets mState itself and falls back to
    // Idle on failure.
    if (requested == EEpisodState::EnterLevel)
    {
        EnterLevelState();
        return true;
    }
    mState = requested;
    switch (requested)
    {
    case EEpisodState::LeaveLevel:
        StartFadeOut(kLevelFadeSpeed);
        if (mCurrentBack != nullptr)
        {
            mCurrentBack->FadeOutAmbientSounds();
            mCurrentBack->FadeOutMusic();
        }
        break;
    case EEpisodState::Rolik:
        EnterRolikState();
        break;
    case EEpisodState::MiniGame:
        EnterMiniGameState();
        break;
    case EEpisodState::DiaryEnter:
        StartFadeOut(kDiaryFadeSpeed);
        PauseAllEffectSounds();
        break;
    case EEpisodState::DiaryShow:
        StartFadeIn(kDiaryFadeSpeed);
        // The pages are rebuilt at each opening, while the overlay still covers the screen
        // completely.
        if (gBookMenu != nullptr)
            gBookMenu->BuildTaskPages();
        break;
    case EEpisodState::DiaryHide:
        StartFadeOut(kDiaryFadeSpeed);
        break;
    case EEpisodState::DiaryLeave:
        StartFadeIn(kDiaryFadeSpeed);
        ResumeAllEffectSounds();
        break;
    default:
        break;
    }
    return true;
}

void CBaseEpisod::EnterLevelState()
{
    mCurrentBack = mPendingBack;
    if (mCurrentBack == nullptr)
    {
        mState = mRequestedState = EEpisodState::Idle;
        return;
    }
    mState = EEpisodState::EnterLevel;
    const int loaded = mCurrentBack->Load(3);
    // A negative load result skips StartBack and counts as a failed start, so both failures share
    // the path below.
    const int started = loaded < 0 ? 0 : mCurrentBack->StartBack(1);
    if (started != 0)
    {
        StartFadeIn(kLevelFadeSpeed);
        return;
    }
    dvkcore::Report(dvkcore::ELogLevel::Error, kBaseEpisodSource, __LINE__, L"Start level %s",
                    mCurrentBack->GetName().c_str());
    mCurrentBack->UnLoad(3);
    // The next update ends the episode; the failed level is not entered again.
    mState = mRequestedState = EEpisodState::Idle;
}

void CBaseEpisod::EnterRolikState()
{
    if (mRolik == nullptr)
        return;
    const wchar_t* failure = nullptr;
    // Read on the first play; the shots' device resources are loaded on every play.
    if (!mRolik->IsLoaded() && mRolik->LoadFromOwnXML(3) < 0)
        failure = L"Load rolik %s";
    else
        mRolik->Load(3);
    if (failure == nullptr && mRolik->Start() < 0)
        failure = L"Start rolik %s";
    if (failure == nullptr)
    {
        FadeOutAmbientSounds();
        FadeOutMusic();
        if (mSounds)
            mSounds->StopAll(0.5f);
    }
    // Recorded and saved as the cut-scene starts, so it counts as seen even if the player quits
    // before its end.
    gCurrentUser.AddSeenRolik(mRolik->GetName().c_str());
    if (gUserManager != nullptr)
        gUserManager->SaveUser(gCurrentUser);
    if (failure != nullptr)
    {
        // A cut-scene that cannot play would never finish: it counts as watched and the episode goes on.
        dvkcore::Report(dvkcore::ELogLevel::Error, kBaseEpisodSource, __LINE__, failure,
                        mRolik->GetName().c_str());
        FinishRolik();
    }
}

void CBaseEpisod::EnterMiniGameState()
{
    if (mMiniGame == nullptr)
        return;
    mMiniGame->Load(3);
    // This check precedes the muting and pausing below, so a failed start leaves no sounds to
    // resume.
    if (mMiniGame->Start() < 0)
    {
        // A game that did not start never finishes: leave it and go back to the level.
        dvkcore::Report(dvkcore::ELogLevel::Error, kBaseEpisodSource, __LINE__, L"Start minigame %s",
                        mMiniGame->GetName().c_str());
        mMiniGame->UnLoad(3);
        mMiniGame = nullptr;
        ReturnToLevel();
        return;
    }
    if (mMiniGame->IsMuteAmbient())
        FadeOutAmbientSounds();
    if (mSounds)
        mSounds->StopAll(0.5f);
    StartFadeOut(kDiaryFadeSpeed);
    PauseAllEffectSounds();
}

// Each call needs a later ResumeAllEffectSounds: DiaryEnter pairs with DiaryLeave,
// EnterMiniGameState with FinishMiniGame.
void CBaseEpisod::PauseAllEffectSounds()
{
    if (mCurrentBack != nullptr)
        mCurrentBack->PauseSound();
    if (gGamePanel != nullptr)
        gGamePanel->PauseSound();
    PauseSound();
}

void CBaseEpisod::ResumeAllEffectSounds()
{
    if (mCurrentBack != nullptr)
        mCurrentBack->ResumeSound();
    if (gGamePanel != nullptr)
        gGamePanel->ResumeSound();
    ResumeSound();
}

void CBaseEpisod::Render()
{
    switch (mState)
    {
    case EEpisodState::Level:
        if (mCurrentBack != nullptr)
            mCurrentBack->Render();
        break;
    case EEpisodState::EnterLevel:
        if (mCurrentBack != nullptr)
            mCurrentBack->RenderWhileEntering();
        RenderFade();
        break;
    case EEpisodState::LeaveLevel:
    case EEpisodState::DiaryLeave:
    case EEpisodState::DiaryEnter:
        if (mCurrentBack != nullptr)
            mCurrentBack->Render();
        RenderFade();
        break;
    case EEpisodState::Rolik:
        if (mRolik != nullptr)
            mRolik->Render();
        break;
    case EEpisodState::MiniGame:
        if (mMiniGame != nullptr)
            mMiniGame->Render();
        break;
    case EEpisodState::Pause:
        if (mNextState == EEpisodState::Level && mCurrentBack != nullptr)
            mCurrentBack->Render();
        break;
    case EEpisodState::Diary:
        if (gBookMenu != nullptr)
            gBookMenu->Render();
        break;
    case EEpisodState::DiaryShow:
    case EEpisodState::DiaryHide:
        if (gBookMenu != nullptr)
            gBookMenu->Render();
        RenderFade();
        break;
    case EEpisodState::Idle:
        break;
    }
    // Last, so the whole frame shows one state and the new one starts with the next update.
    UpdateTransition();
}

void CBaseEpisod::SetFadeModelAlpha()
{
    if (mFadeModel != nullptr)
        mFadeModel->GetMesh().SetAlphaAll(mFadeAlpha);
}

void CBaseEpisod::StartFadeIn(float speed)
{
    mFadeDir = -1;
    mFadeAlpha = 1.0f;
    mFadeSpeed = speed;
    SetFadeModelAlpha();
}

void CBaseEpisod::StartFadeOut(float speed)
{
    mFadeDir = 1;
    mFadeAlpha = 0.0f;
    mFadeSpeed = speed;
    SetFadeModelAlpha();
}

// Returns true while the fade runs, and false when it ends or none is active. At speed 4 with dt
// 0.1, a fade-out goes 0.4, 0.8, then 1.2 is clamped to 1 and the third call returns false.
bool CBaseEpisod::UpdateFade(float dt)
{
    if (mFadeDir == 0)
        return false;
    bool running = true;
    mFadeAlpha += float(mFadeDir) * dt * mFadeSpeed;
    if (mFadeDir > 0 && mFadeAlpha >= 1.0f)
    {
        mFadeAlpha = 1.0f;
        mFadeDir = 0;
        running = false;
    }
    else if (mFadeDir < 0 && mFadeAlpha <= 0.0f)
    {
        mFadeAlpha = 0.0f;
        mFadeDir = 0;
        running = false;
    }
    SetFadeModelAlpha();
    return running;
}

void CBaseEpisod::RenderFade()
{
    if (mFadeDir != 0 && mFadeModel != nullptr)
        mFadeModel->Render();
}

bool CBaseEpisod::RunMiniGame(const std::wstring& name)
{
    // Cleared first, so an unknown name leaves no game selected and makes no request.
    mMiniGame = nullptr;
    for (CBaseMiniGame* game : gMiniGames)
    {
        if (game != nullptr && plat::IEqualsAscii(game->GetName(), name))
        {
            mMiniGame = game;
            Request(EEpisodState::LeaveLevel, EEpisodState::MiniGame);
            return true;
        }
    }
    return false;
}

bool CBaseEpisod::RequestPause()
{
    mNextState = mState;
    mRequestedState = EEpisodState::Pause;
    return true;
}

bool CBaseEpisod::Resume()
{
    mRequestedState = mNextState;
    return true;
}

void CBaseEpisod::UpdatePaused(float dt)
{
    // Keeps only the sounds of a level alive; its Update is not called, so the scene stands still.
    if (mState != EEpisodState::Level)
        return;
    UpdateMusic(dt);
    UpdateAmbientSound(dt);
    if (mCurrentBack != nullptr)
        mCurrentBack->UpdateSounds(dt);
}
