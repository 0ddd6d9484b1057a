// The episode controller's life cycle: construction, the attach of the episode's levels, start, saving,
// abort and release.
#include "Logic/BaseEpisod.h"

#include "EngineGlobals.h"
#include "Interface/GamePanel.h"
#include "Levels/BaseLevel.h"
#include "Logic/Logic.h"
#include "MiniGame/BaseMiniGame.h"
#include "Profiles/UserInfo.h"
#include "Roliki/Rolik.h"

#include <dvkcore/RenderSystem.h>
#include <dvkgame/GManagerAmbientSound.h>
#include <dvkgame/GManagerSound.h>
#include <dvkgame/StaticObject3D.h>

// Attaches the levels named in gEpisodState, starts the episode's logic, and later stores, stops
// or unloads what is running. Init or InitFromSave comes first: both reset, tell the panel and
// attach the levels. Start then starts the sound managers and makes the requested state current.
// mState decides whether mCurrentBack, mRolik or mMiniGame counts as running, so Release and
// AbortCurrent test the state together with the pointer. The levels come from gLevels as plain
// pointers and are not deleted here.
CBaseEpisod::CBaseEpisod() = default;

CBaseEpisod::~CBaseEpisod()
{
    Release();
}

CBaseLevel* CBaseEpisod::FindBack(const std::wstring& name)
{
    if (name.empty())
        return nullptr;
    for (CBaseLevel* back : mBacks)
        if (back != nullptr && plat::IEqualsAscii(back->GetName(), name))
            return back;
    return nullptr;
}

// An empty list gives true, so with mEnd below 1 AttachBacks fails for an episode that matched no
// level. Entries need no null test because AttachBacks adds only levels that are not null.
bool CBaseEpisod::AllBacksDone()
{
    for (CBaseLevel* back : mBacks)
        if (!gEpisodState.IsBackDone(back->GetName().c_str()))
            return false;
    return true;
}

bool CBaseEpisod::IsComplete()
{
    return gEpisodState.mEnd < 1 && AllBacksDone();
}

bool CBaseEpisod::IsInScene()
{
    switch (mState)
    {
    case EEpisodState::Level:
    case EEpisodState::DiaryLeave:
    case EEpisodState::Diary:
    case EEpisodState::DiaryEnter:
    case EEpisodState::DiaryShow:
    case EEpisodState::DiaryHide:
        return true;
    default:
        return false;
    }
}

void CBaseEpisod::ResetForInit()
{
    mName = gEpisodState.mName;
    mBacks.clear();
    mDelayedActions.clear();
    mState = mRequestedState = mNextState = EEpisodState::Idle;
    mCurrentBack = nullptr;
    mPendingBack = nullptr;
    // Assigning new managers also destroys those left from an earlier init.
    mSounds = std::make_unique<dvkgame::CGManagerSound>(gGameCore);
    mAmbientSound = std::make_unique<dvkgame::CGManagerAmbientSound>(gGameCore);
    mMusic = std::make_unique<dvkgame::CGManagerAmbientSound>(gGameCore);
}

bool CBaseEpisod::AttachBacks(bool fromSave)
{
    for (const auto& [name, state] : gEpisodState.mBacks)
    {
        for (CBaseLevel* level : gLevels)
        {
            if (level == nullptr || !plat::IEqualsAscii(level->GetName(), name))
                continue;
            // The level joins the list before its init, so it is already in mBacks while InitBack
            // runs. The search goes on after a match, so levels sharing a name are all attached.
            mBacks.push_back(level);
            const int attached =
                fromSave ? level->InitBackFromSave(this, nullptr) : level->InitBack(this, nullptr);
            if (attached == 0)
            {
                mBacks.clear();
                return false;
            }
        }
    }
    // An episode with nothing left to do counts as a failed start, whether it is new or resumed.
    if (IsComplete())
        return false;
    if (gGamePanel != nullptr)
        mFadeModel = gGamePanel->GetEpisodeFadeModel();
    return true;
}

bool CBaseEpisod::Init()
{
    ResetForInit();
    if (gGamePanel != nullptr)
        gGamePanel->StartEpisode(this);
    if (!AttachBacks(false))
        return false;
    // The event runs after the attach so that its commands can find every level of the episode.
    // InitFromSave does not raise it.
    RunLogic(L"a_init", ELogicPhase::Run);
    return true;
}

bool CBaseEpisod::InitFromSave()
{
    ResetForInit();
    if (gGamePanel != nullptr)
        gGamePanel->RestoreEpisode(this);
    if (!AttachBacks(true))
        return false;
    if (!gEpisodState.mBackName.empty())
    {
        // A saved name that matches none of the attached levels leaves Idle requested, and the
        // init still succeeds.
        mPendingBack = FindBack(gEpisodState.mBackName);
        if (mPendingBack != nullptr)
        {
            Request(EEpisodState::EnterLevel, EEpisodState::EnterLevel);
            if (gGamePanel != nullptr)
                gGamePanel->ReleaseCursorItem(0);
        }
        else
            mRequestedState = EEpisodState::Idle;
    }
    return true;
}

bool CBaseEpisod::Start()
{
    if (mAmbientSound)
        mAmbientSound->Start();
    if (mMusic)
        mMusic->Start();
    if (mSounds)
        mSounds->Start();
    mRefreshCounters = 1;
    RunLogic(L"a_episod_start", ELogicPhase::Run);
    // The transition is applied at once, so a state requested by the event or by InitFromSave is
    // current when Start returns.
    return UpdateTransition();
}

void CBaseEpisod::PrepareSave()
{
    const auto flushScene = [this]
    {
        if (IsInScene() && mCurrentBack != nullptr)
            mCurrentBack->OnReset(0);
        if (gGamePanel != nullptr)
            gGamePanel->StoreHintState();
    };
    flushScene();
    // The delayed commands can change the scene that was just stored, so it is stored a second
    // time afterwards; otherwise the save could miss their effect.
    FlushDelayedActions();
    flushScene();
}

void CBaseEpisod::Release()
{
    // A level that is fading out is still loaded, but IsInScene is false for LeaveLevel, so that
    // state is tested separately.
    if ((mState == EEpisodState::LeaveLevel || IsInScene()) && mCurrentBack != nullptr)
    {
        mCurrentBack->UnLoad(3);
        mCurrentBack->StopAllAmbientSounds();
        mCurrentBack->StopAllMusic();
        mCurrentBack->StopAllSounds();
        if (gGamePanel != nullptr)
            gGamePanel->StopAllSounds();
    }
    // A running cut-scene or mini-game ends while its resources are still there, then is unloaded.
    if (mState == EEpisodState::Rolik && mRolik != nullptr)
    {
        mRolik->Skip();
        mRolik->UnLoad(3);
    }
    if (mState == EEpisodState::MiniGame && mMiniGame != nullptr)
    {
        mMiniGame->Cancel();
        mMiniGame->UnLoad(3);
    }
    mSounds.reset();
    mAmbientSound.reset();
    mMusic.reset();
    // Nothing is left to unload by a second Release (the destructor's).
    mState = mRequestedState = mNextState = EEpisodState::Idle;
    mCurrentBack = nullptr;
    mRolik = nullptr;
    mMiniGame = nullptr;
}

void CBaseEpisod::AbortCurrent()
{
    if (mState == EEpisodState::Rolik && mRolik != nullptr)
    {
        mRolik->Skip();
        mRolik->UnLoad(3);
        if (gRenderSystem != nullptr)
            gRenderSystem->SetZEnable(0);
        // mState keeps its value here, so clearing the pointer is what stops a later Release from
        // unloading the cut-scene again.
        mRolik = nullptr;
    }
    if (mState == EEpisodState::MiniGame && mMiniGame != nullptr)
    {
        mMiniGame->Cancel();
        if (gRenderSystem != nullptr)
            gRenderSystem->SetZEnable(0);
        mMiniGame->UnLoad(3);
        mMiniGame = nullptr;
    }
    const bool levelState = mState == EEpisodState::Level || mState == EEpisodState::EnterLevel ||
                            mState == EEpisodState::LeaveLevel || mState == EEpisodState::Pause;
    if (levelState && mCurrentBack != nullptr)
    {
        if (gGamePanel != nullptr)
            gGamePanel->StopAllSounds();
        mCurrentBack->ReleaseSounds();
        mCurrentBack->UnLoad(3);
        mCurrentBack = nullptr;
    }
    // Unlike Release, this path does not reset the three manager pointers.
    StopAllAmbientSounds();
    StopAllMusic();
    StopAllSounds();
}

int CBaseEpisod::RunDeveloperCommandLine(const std::vector<std::wstring>& words)
{
    if (mState == EEpisodState::Level && mCurrentBack != nullptr)
        return mCurrentBack->RunDeveloperCommandLine(words);
    // Only the first word counts, without regard to case. The result is 0 even when the word was
    // accepted.
    if (mState == EEpisodState::MiniGame && mMiniGame != nullptr && !words.empty() &&
        plat::IEqualsAscii(words.front(), L"win"))
        FinishMiniGame(true);
    return 0;
}
