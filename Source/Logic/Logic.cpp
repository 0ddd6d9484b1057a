// The logic object: its modes, update and drawing per mode, pause, fades, abort, saving and clean-up.
#include "Logic/Logic.h"

#include "EngineGlobals.h"
#include "GameState.h"
#include "Interface/MainMenu.h"
#include "Levels/BaseLevel.h"
#include "Logic/BaseEpisod.h"
#include "MiniGame/BaseMiniGame.h"
#include "Personages/DialogPersonag.h"
#include "Profiles/UserManager.h"
#include "Roliki/Rolik.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/InputSystem.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/BaseGeometryObject.h>
#include <dvkgame/StaticObject3D.h>

namespace
{
// Runs the current story step: each frame Update uses mMode to choose the cut-scene, episode,
// mini-game or fade to drive, and Render draws by the same mode. When a step's object reports its
// end it is let go first, then NextStep raises mCurStep and starts what follows. The episode is
// owned and deleted here, while cut-scenes and mini-games are borrowed and only unloaded. Pausing
// changes the mode but keeps the episode, so Continue can take it up again. The fades share
// mFadeDir and mFadeAlpha, which UpdateFade moves and RenderFade shows.
constexpr const wchar_t* kLogSource = L".\\Source\\Logic\\Logic";
constexpr int kVkEscape = 27;

void DepthTestOff()
{
    if (gRenderSystem != nullptr)
        gRenderSystem->SetZEnable(0);
}

void SaveCurrentUser()
{
    if (gUserManager != nullptr)
        gUserManager->SaveUser(gCurrentUser);
}
} // namespace

CLogic::CLogic()
{
    gDialogPersonag = nullptr;
    gPanelDialogManager = nullptr;
}

CLogic::~CLogic()
{
    Clear();
    mReplacePredmets.clear();
    mPushPredmets.clear();
}

int CLogic::ReportNoEpisod()
{
    dvkcore::Report(dvkcore::ELogLevel::Error, kLogSource, __LINE__, L"Invalid temp episod Number = %s",
                    mEpisodName.c_str());
    return 0;
}

void CLogic::RunFadeMode(float dt, dvkgame::CMouseCursor* cursor)
{
    // UpdateFade gives 0 both on the frame a fade ends and when none is running, so a fade mode
    // entered without StartFadeIn or StartFadeOut moves on at its first update.
    switch (mMode)
    {
    case ELogicMode::FadeFromMenu:
        if (gMainMenu != nullptr)
            gMainMenu->UpdateIntro(dt, cursor);
        if (UpdateFade(dt) == 0)
            StartCurrentStep();
        break;
    case ELogicMode::FadeToMenu:
        if (UpdateFade(dt) == 0)
        {
            // The fade-in starts in the same update that ends the fade-out, with alpha at 1 again,
            // so the overlay stays fully opaque between the two and no bare frame shows.
            mMode = ELogicMode::MenuFadeIn;
            StartFadeIn();
        }
        break;
    case ELogicMode::MenuFadeIn:
        if (gMainMenu != nullptr)
            gMainMenu->UpdateIntro(dt, cursor);
        if (UpdateFade(dt) == 0)
            gNextGameState = EGameState::MainMenu;
        break;
    default:
        break;
    }
}

void CLogic::UpdateRolik(float dt, dvkgame::CMouseCursor* cursor)
{
    if (mRolik == nullptr)
        return;
    mRolik->Update(dt, cursor);
    if (mRolik->IsFinished())
    {
        // The pointer is cleared before NextStep because the next step may set mRolik itself;
        // clearing it afterwards would lose that new cut-scene.
        mRolik->UnLoad(3);
        mRolik = nullptr;
        NextStep();
    }
}

int CLogic::UpdateEpisodMode(float dt, dvkgame::CMouseCursor* cursor)
{
    if (mEpisod == nullptr)
        return ReportNoEpisod();
    const int result = mEpisod->Update(dt, cursor);
    if (result == 1)
    {
        // FinishStep needs the index of the step just played, so it must come before NextStep,
        // which raises mCurStep.
        DeleteEpisod();
        FinishStep(mCurStep);
        NextStep();
    }
    else if (result == 2)
    {
        // Result 2 asks for the escape menu. The episode and mCurStep are kept, and mPrevMode lets
        // Render go on drawing the episode if the player then leaves for the main menu.
        mMode = ELogicMode::Paused;
        mPrevMode = ELogicMode::Episod;
        gNextGameState = EGameState::EscMenu;
        mEpisod->PauseEpisodeSounds();
    }
    return 1;
}

int CLogic::UpdateMiniGameMode(float dt, dvkgame::CMouseCursor* cursor)
{
    if (mMiniGame == nullptr)
        return 1;
    mMiniGame->Update(dt, cursor);
    // The end is tested before Escape, so a game that finishes on the frame the key is pressed
    // counts as finished and the story advances.
    if (mMiniGame->IsFinished())
    {
        DropMiniGame();
        NextStep();
    }
    else if (gInputSystem != nullptr && gInputSystem->IsVKey(kVkEscape, 1))
    {
        // Leaving for the main menu: the game is cancelled and unloaded; continuing restarts the step.
        DropMiniGame();
        // mMode stays MiniGame while mMiniGame is null, so later calls return at the check above
        // until a step is started.
        gNextGameState = EGameState::MainMenu;
    }
    return 1;
}

int CLogic::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    // With no valid step, as at the initial -1, only the fades can run; the console and the step
    // objects are left alone.
    if (!IsValidStep(mCurStep))
    {
        RunFadeMode(dt, cursor);
        return 1;
    }
    // A console command takes the whole frame. It may have changed the step or mode, so the switch
    // below must not run on top of it.
    if (UpdateConsole(dt, cursor) != 0)
        return 1;

    switch (mMode)
    {
    case ELogicMode::Rolik:
        UpdateRolik(dt, cursor);
        break;
    case ELogicMode::Episod:
        return UpdateEpisodMode(dt, cursor);
    case ELogicMode::MiniGame:
        return UpdateMiniGameMode(dt, cursor);
    case ELogicMode::Paused:
        if (mEpisod == nullptr)
            return ReportNoEpisod();
        mEpisod->UpdatePaused(dt);
        break;
    default:
        RunFadeMode(dt, cursor);
        break;
    }
    return 1;
}

int CLogic::Render()
{
    if (!IsValidStep(mCurStep))
        return 0;

    switch (mMode)
    {
    case ELogicMode::Rolik:
        if (mRolik != nullptr)
        {
            DepthTestOff();
            mRolik->Render();
            // Set again so that what is drawn next, such as the console, starts without the depth
            // test whatever the cut-scene did to it.
            DepthTestOff();
        }
        break;
    case ELogicMode::Episod:
    case ELogicMode::Paused:
        if (mEpisod != nullptr)
            mEpisod->Render();
        break;
    case ELogicMode::MiniGame:
        if (mMiniGame != nullptr)
            mMiniGame->Render();
        break;
    case ELogicMode::FadeFromMenu:
    case ELogicMode::MenuFadeIn:
        if (gMainMenu != nullptr)
            gMainMenu->Render();
        RenderFade();
        break;
    case ELogicMode::FadeToMenu:
        // mPrevMode is set by pausing, not by ExitToMenu, so the episode shows under the fade
        // after an exit from the pause.
        if (mPrevMode == ELogicMode::Episod && mEpisod != nullptr)
            mEpisod->Render();
        RenderFade();
        break;
    default:
        break;
    }
    if (mConsole != nullptr)
        mConsole->Render();
    return 1;
}

void CLogic::Pause()
{
    if (mMode != ELogicMode::Episod)
        return;
    mMode = ELogicMode::Paused;
    mPrevMode = ELogicMode::Episod;
    if (mEpisod != nullptr)
        mEpisod->PauseEpisodeSounds();
}

void CLogic::UpdatePaused(float dt)
{
    if (mMode == ELogicMode::Paused && mEpisod != nullptr)
        mEpisod->UpdatePaused(dt);
}

void CLogic::Continue()
{
    // Accepting only Paused keeps a stray call from forcing Episod over a fade or a cut-scene.
    if (mMode != ELogicMode::Paused)
        return;
    if (mEpisod != nullptr)
    {
        mEpisod->Resume();
        mEpisod->ResumeEpisodeSounds();
    }
    mMode = ELogicMode::Episod;
}

void CLogic::ResumeSounds()
{
    // Despite its name this also ends the pause. It differs from Continue in not calling the
    // episode's Resume.
    if (mMode != ELogicMode::Paused)
        return;
    if (mEpisod != nullptr)
        mEpisod->ResumeEpisodeSounds();
    mMode = ELogicMode::Episod;
}

void CLogic::NextStep()
{
    ++mCurStep;
    StartCurrentStep();
}

int CLogic::StartEpisod()
{
    if (mEpisod == nullptr)
        return 0;
    // The mode changes only on success; after a failed start the previous mode and the episode
    // object both remain.
    if (mEpisod->Start())
    {
        mMode = ELogicMode::Episod;
        return 1;
    }
    dvkcore::Report(dvkcore::ELogLevel::Error, kLogSource, __LINE__, L"Start Episod");
    return 0;
}

void CLogic::DeleteEpisod()
{
    delete mEpisod;
    mEpisod = nullptr;
}

void CLogic::AbortCurrent()
{
    // Only the running object is dropped. mMode and mCurStep keep their values, so the caller has
    // to start a step or change the mode next.
    switch (mMode)
    {
    case ELogicMode::Rolik:
        DropRolik();
        break;
    case ELogicMode::Episod:
    case ELogicMode::Paused:
        if (mEpisod != nullptr)
        {
            mEpisod->AbortCurrent();
            DeleteEpisod();
        }
        break;
    case ELogicMode::MiniGame:
        DropMiniGame();
        break;
    default:
        break;
    }
}

// A borrowed cut-scene or mini-game is let go of only once it is skipped or cancelled and unloaded, so
// no resources stay held by an object nobody drives.
void CLogic::DropRolik()
{
    if (mRolik == nullptr)
        return;
    mRolik->Skip();
    mRolik->UnLoad(3);
    DepthTestOff();
    mRolik = nullptr;
}

void CLogic::DropMiniGame()
{
    if (mMiniGame == nullptr)
        return;
    if (!mMiniGame->IsFinished())
        mMiniGame->Cancel();
    mMiniGame->UnLoad(3);
    DepthTestOff();
    mMiniGame = nullptr;
}

void CLogic::DropStepObjects()
{
    DropRolik();
    DropMiniGame();
}

int CLogic::SaveProgress()
{
    // PrepareSave comes before the profile is written, so that what the episode prepares can be
    // part of the save.
    if ((mMode == ELogicMode::Episod || mMode == ELogicMode::Paused) && mEpisod != nullptr)
        mEpisod->PrepareSave();
    // The step is stored by name, not index; an index outside the list, such as -1, is stored as
    // an empty name.
    gCurrentUser.mStepName = IsValidStep(mCurStep) ? mSteps[mCurStep].NameStep : std::wstring();
    SaveCurrentUser();
    return 1;
}

void CLogic::ExitToMenu()
{
    // Must precede the mode change: SaveProgress calls PrepareSave only in Episod or Paused, so
    // under FadeToMenu the episode would be left out.
    SaveProgress();
    mMode = ELogicMode::FadeToMenu;
    if (mEpisod != nullptr)
        mEpisod->FadeOutAllSounds();
    StartFadeOut();
}

void CLogic::SetFadeModelAlpha()
{
    if (mFadeModel != nullptr)
        mFadeModel->GetMesh().SetAlphaAll(mFadeAlpha);
}

void CLogic::StartFadeOut()
{
    mFadeDir = 1;
    mFadeAlpha = 0.0f;
    SetFadeModelAlpha();
}

void CLogic::StartFadeIn()
{
    mFadeDir = -1;
    mFadeAlpha = 1.0f;
    SetFadeModelAlpha();
}

int CLogic::UpdateFade(float dt)
{
    if (mFadeDir == 0)
        return 0;
    int result = 1;
    // Alpha moves by the share of kFadeSeconds that dt covers. With 1 second and dt 0.25, a
    // fade-in goes 1, 0.75, 0.5, 0.25, 0 and returns 0 on the fourth update. An overshoot, say
    // 1.1, is cut to the limit.
    mFadeAlpha += static_cast<float>(mFadeDir) * dt / kFadeSeconds;
    if (mFadeDir > 0 && mFadeAlpha >= 1.0f)
    {
        mFadeAlpha = 1.0f;
        mFadeDir = 0;
        result = 0;
    }
    else if (mFadeDir < 0 && mFadeAlpha <= 0.0f)
    {
        mFadeAlpha = 0.0f;
        mFadeDir = 0;
        result = 0;
    }
    SetFadeModelAlpha();
    return result;
}

void CLogic::RenderFade()
{
    if (mFadeDir != 0 && mFadeModel != nullptr)
        mFadeModel->Render();
}
