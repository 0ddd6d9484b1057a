// The screen state machine of the game object: per-state update and drawing, the quit dialog, the
// state change with its leave and enter actions, the display-mode steps and the developer speed keys.
#include "AppConfig.h"
#include "EngineGlobals.h"
#include "Game.h"
#include "GameApp.h"
#include "GameState.h"
#include "Interface/CreditsMenu.h"
#include "Interface/EscMenu.h"
#include "Interface/ExitMenu.h"
#include "Interface/MainMenu.h"
#include "Interface/OptionsMenu.h"
#include "Interface/SaveOptionsMenu.h"
#include "Interface/UserDeleteMenu.h"
#include "Interface/UserExistMenu.h"
#include "Interface/UserMenu.h"
#include "Interface/UserNameMenu.h"
#include "Interface/VideoMenu.h"
#include "LoadProgress.h"
#include "LogicLink.h"
#include "Profiles/UserInfo.h"
#include "Profiles/UserManager.h"

#include <dvkcore/InputSystem.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/Camera.h>
#include <dvkgame/GameCore.h>
#include <dvkgame/GameSoundSystem.h>
#include <dvkgame/MouseCursor.h>

#include <algorithm>
#include <array>

namespace
{

using namespace EGameState;

// A frame time longer than any dialog's closing animation.
constexpr float kWholeDialogClosing = 1.0f;

// States in which a close request is dropped instead of opening the quit dialog.
bool IgnoresExitRequest(int state)
{
    switch (state)
    {
    case Exit:
    case MainMenuIntro:
    case SaveOptions:
        return true;
    default:
        return IsRequestOnlyState(state);
    }
}

// The main-menu screens whose background scene keeps running under the quit dialog.
bool IsOverMainMenu(int state)
{
    switch (state)
    {
    case MainMenu:
    case Credits:
    case UserMenu:
    case UserName:
    case UserNameOnPlay:
    case UserDelete:
    case UserExist:
    case VideoMenu:
    case UserNameFirstStart:
        return true;
    case Options:
        return gReturnState == MainMenu;
    default:
        return false;
    }
}

// The states of a dialog over the main menu, with that dialog (null when it is missing).
bool FindDialogOverMainMenu(int state, CMenuForm*& dialog)
{
    switch (state)
    {
    case Credits:
        dialog = gCreditsMenu;
        return true;
    case UserMenu:
        dialog = gUserMenu;
        return true;
    case UserDelete:
        dialog = gUserDeleteMenu;
        return true;
    case UserExist:
        dialog = gUserExistMenu;
        return true;
    case UserName:
    case UserNameOnPlay:
    case UserNameFirstStart:
        dialog = gUserNameMenu;
        return true;
    default:
        return false;
    }
}

void UpdateMenu(CMenuForm* menu, float dt)
{
    if (menu)
        menu->Update(dt, gMouseCursor);
}

void RenderMenu(CMenuForm* menu)
{
    if (menu)
        menu->Render();
}

bool IsOverGame(int state)
{
    return state == Game || state == EscMenu || (state == Options && gReturnState == EscMenu);
}

// gReturnState as a state to request: "back to the game" means the game.
int ReturnTarget()
{
    return gReturnState == BackToGame ? Game : gReturnState;
}

dvkgame::CGameSoundSystem* SoundSystem()
{
    return gGameCore ? gGameCore->GetSound() : nullptr;
}

void SaveCurrentProfile()
{
    if (gUserManager)
        gUserManager->SaveUser(gCurrentUser);
}

void TakeDisplayIntoProfile(const dvkcore::SDevInitParams& params)
{
    gCurrentUser.mWidth = params.Width;
    gCurrentUser.mHeight = params.Height;
    gCurrentUser.mFullScreen = params.FullScreen;
    gCurrentUser.mWide = params.Wide;
}

void ApplyLiveVolumes()
{
    dvkgame::CGameSoundSystem* sound = SoundSystem();
    if (!sound)
        return;
    sound->SetVolume(0, gSoundVolume);
    sound->SetVolume(2, gEffectVolume);
    sound->SetVolume(1, gMusicVolume);
}

// The first mode of the profile's size among the modes the options dialog names; -1 when none.
int FindProfileMode()
{
    const size_t count = std::min(gDisplayModeNames.size(), gDisplayModes.size());
    for (size_t i = 0; i < count; ++i)
    {
        const dvkcore::SDisplayModeEntry& mode = gDisplayModes[i];
        if (mode.Width == gCurrentUser.mWidth && mode.Height == gCurrentUser.mHeight)
            return static_cast<int>(i);
    }
    return -1;
}

// The profile list closed: the live volumes and the display mode follow the chosen profile.
void AdoptProfileSettings()
{
    gSoundVolume = gCurrentUser.mSoundVolume;
    gEffectVolume = gCurrentUser.mEffectVolume;
    gMusicVolume = gCurrentUser.mMusicVolume;
    ApplyLiveVolumes();

    if (gCurrentUser.mWidth != gDevParams.Width || gCurrentUser.mHeight != gDevParams.Height)
    {
        const int index = FindProfileMode();
        if (index < 0)
        {
            TakeDisplayIntoProfile(gDevParams);
            SaveCurrentProfile();
            return;
        }
        gPendingDevParams = gDevParams;
        gPendingDevParams.Width = gCurrentUser.mWidth;
        gPendingDevParams.Height = gCurrentUser.mHeight;
        gPendingDevParams.FullScreen = gCurrentUser.mFullScreen;
        gPendingDevParams.Wide = gCurrentUser.mWide;
        const std::vector<int>& rates = gDisplayModes[static_cast<size_t>(index)].RefreshRates;
        if (!rates.empty())
            gPendingDevParams.RefreshRate = rates.back();
        gOptionsModeIndex = index;
        gReturnState = MainMenu;
        gNextGameState = RequestMode;
    }
    else if (gCurrentUser.mFullScreen != gDevParams.FullScreen)
    {
        gPendingDevParams = gDevParams;
        gPendingDevParams.FullScreen = gCurrentUser.mFullScreen;
        gReturnState = MainMenu;
        gNextGameState = RequestMode;
    }
    else if (gCurrentUser.mWide != gDevParams.Wide)
    {
        gPendingDevParams = gDevParams;
        gPendingDevParams.Wide = gCurrentUser.mWide;
        gReturnState = MainMenu;
        gNextGameState = RequestWide;
    }
}

void ShowMainMenu()
{
    if (gMainMenu)
        gMainMenu->ShowMenu();
}

} // namespace

// ---------------------------------------------------------------- update

int CGame::Update(float dt)
{
    PrepareCursor();
    const float scaled = dt * gGameSpeed;
    OpenExitMenuOnRequest();
    if (gExitMenuShown)
    {
        UpdateUnderExitMenu(scaled);
        UpdateCursor(scaled);
        return 1;
    }
    UpdateCheatKeys();
    if (gGameState == Exit)
        return 0;
    UpdateState(scaled);
    UpdateCursor(scaled);
    return 1;
}

void CGame::OpenExitMenuOnRequest()
{
    if (gExitRequested && !gExitMenuShown && !IgnoresExitRequest(gGameState) && !OpenExitMenu())
    {
        // Nobody to ask: the close request quits as the dialog's Yes would, saving as over this screen.
        gStateBeforeExitMenu = gGameState;
        gNextGameState = Exit;
    }
    gExitRequested = 0;
}

bool CGame::OpenExitMenu()
{
    if (!gExitMenu)
        return false;
    gExitMenuShown = 1;
    gExitMenu->Open();
    gStateBeforeExitMenu = gGameState;
    if (gGameState == Game)
        mLogic->Pause();
    return true;
}

void CGame::QuitOnSignal()
{
    mQuitOnSignal = true;
    if (gGameState == Exit)
        return;
    if ((gExitMenuShown && gExitMenu) || OpenExitMenu())
    {
        gExitMenu->Yes();
        // Nobody waits for the dialog's animation at a signal: its closing ends in one step.
        gExitMenu->UpdateOpenClose(kWholeDialogClosing);
    }
    else
        gNextGameState = Exit;
}

void CGame::UpdateUnderExitMenu(float dt)
{
    if (gExitMenu)
        gExitMenu->Update(dt, gMouseCursor);
    if (IsOverMainMenu(gGameState))
        UpdateBackground(dt);
    else if (IsOverGame(gGameState))
        mLogic->UpdatePaused(dt);
    if (!gExitMenuShown && gStateBeforeExitMenu == Game)
        mLogic->ResumeSounds();
}

void CGame::UpdateBackground(float dt)
{
    if (gMainMenu)
        gMainMenu->UpdateIntro(dt, gMouseCursor);
}

void CGame::UpdateState(float dt)
{
    CMenuForm* dialog = nullptr;
    if (FindDialogOverMainMenu(gGameState, dialog))
    {
        UpdateBackground(dt);
        UpdateMenu(dialog, dt);
        return;
    }
    switch (gGameState)
    {
    case MainMenu:
        UpdateBackground(dt);
        UpdateMenu(gMainMenu, dt);
        break;
    case Options:
        if (gReturnState != EscMenu)
            UpdateBackground(dt);
        UpdateMenu(gOptionsMenu, dt);
        break;
    case Game:
        mLogic->Update(dt, gMouseCursor);
        break;
    case EscMenu:
        UpdateMenu(gEscMenu, dt);
        mLogic->Update(dt, gMouseCursor);
        break;
    case ReInitMode:
        UpdateModeChange();
        break;
    case ReInitWide:
        FinishModeChange();
        break;
    case RevertModeWait:
        UpdateModeRevert();
        break;
    case MainMenuIntro:
        // Without a main menu there is no intro to wait for.
        if (!gMainMenu || gMainMenu->UpdateIntro(dt, gMouseCursor) == 0)
            gNextGameState = AfterIntro;
        break;
    case VideoMenu:
        if (gVideoMenu && gVideoMenu->IsGalleryShown())
            UpdateBackground(dt);
        UpdateMenu(gVideoMenu, dt);
        break;
    case SaveOptions:
        UpdateBackground(dt);
        UpdateMenu(gSaveOptionsMenu, dt);
        break;
    case Loading:
        if (gLoadProgress)
            gLoadProgress->Update(dt);
        break;
    default:
        break;
    }
}

// State 11, the pass after the main loop tried the new mode.
void CGame::UpdateModeChange()
{
    switch (gVideoReInitResult)
    {
    case 1: // the new mode failed: go back to the active one
        gPendingDevParams = gDevParams;
        gVideoReInitRequest = kVideoReInitBack;
        break;
    case 2: // the previous mode is back
        ReInit();
        ResetCamera();
        FinishModeChange();
        break;
    default: // the new mode works: the player confirms it
        ReInit();
        ResetCamera();
        gNextGameState = SaveOptions;
        break;
    }
}

// State 12, and the end of a successful return: the pending settings become the active ones.
void CGame::FinishModeChange()
{
    ResetCamera();
    gNextGameState = ReturnTarget();
    gDevParams = gPendingDevParams;
    TakeDisplayIntoProfile(gDevParams);
    SaveCurrentProfile();
    WriteVideoConfig(gDevParams);
}

// State 25: the previous mode has been asked back; without it the program cannot go on.
void CGame::UpdateModeRevert()
{
    if (gVideoReInitResult != 2)
    {
        gNextGameState = Exit;
        return;
    }
    ReInit();
    ResetCamera();
    TakeDisplayIntoProfile(gDevParams);
    SaveCurrentProfile();
    gNextGameState = ReturnTarget();
}

void CGame::UpdateCheatKeys()
{
    if (!gCheatOn)
        return;
    const SSpeedKeys keys = ReadSpeedKeys();
    if (!keys.modifierHeld)
        return;
    if (keys.faster)
        gGameSpeed += kGameSpeedStep;
    if (keys.slower)
        gGameSpeed = std::max(0.0f, gGameSpeed - kGameSpeedStep);
    if (keys.normal)
        gGameSpeed = 1.0f;
}

CGame::SSpeedKeys CGame::ReadSpeedKeys() const
{
    SSpeedKeys keys;
    if (!gInputSystem)
        return keys;
    using dvkcore::CInputSystem;
    keys.modifierHeld = gInputSystem->IsVKey(kVkF1, CInputSystem::kHeld);
    keys.faster = gInputSystem->IsKey(kDikPageUp, CInputSystem::kPressed);
    keys.slower = gInputSystem->IsKey(kDikPageDown, CInputSystem::kPressed);
    keys.normal = gInputSystem->IsKey(kDikHome, CInputSystem::kPressed);
    return keys;
}

// ---------------------------------------------------------------- cursor

void CGame::PrepareCursor()
{
    if (!gMouseCursor)
        return;
    gMouseCursor->SetWindowsCursor(gCurrentUser.mWindowsCursor);
    gMouseCursor->SetCursor(L"cur_def", 0);
    gMouseCursor->SetVisible(1);
    gMouseCursor->UpdatePosition();
}

void CGame::UpdateCursor(float dt)
{
    if (gMouseCursor)
        gMouseCursor->Update(dt);
}

// The system cursor draws only the tip; the game cursor draws itself.
void CGame::RenderCursor()
{
    if (!gMouseCursor)
        return;
    if (gCurrentUser.mWindowsCursor && !gMouseCursor->IsDrawingOwnImage())
        gMouseCursor->RenderHint();
    else
        gMouseCursor->Render();
}

// ---------------------------------------------------------------- render

void CGame::PrepareFrame()
{
    if (!gRenderSystem)
        return;
    if (gCamera)
    {
        gRenderSystem->SetTransform(D3DTS_VIEW, gCamera->GetViewMatrix());
        gRenderSystem->SetTransform(D3DTS_PROJECTION, gCamera->GetProjectionMatrix());
    }
    gRenderSystem->SetZEnable(0);
}

int CGame::Render()
{
    PrepareFrame();
    RenderState();
    if (gExitMenuShown && gExitMenu)
        gExitMenu->Render();
    RenderCursor();
    if (mQuitOnSignal && !gExitMenuShown)
        gNextGameState = Exit; // no screen may turn the signalled end into another request
    if (!gExitMenuShown)
        ApplyStateChange();
    return 1;
}

// The screen under the options dialog and the display-mode steps.
void CGame::RenderUnder()
{
    if (gReturnState == EscMenu)
        mLogic->Render();
    else
        RenderMenu(gMainMenu);
}

void CGame::RenderState()
{
    CMenuForm* dialog = nullptr;
    if (FindDialogOverMainMenu(gGameState, dialog))
    {
        RenderMenu(gMainMenu);
        RenderMenu(dialog);
        return;
    }
    switch (gGameState)
    {
    case MainMenu:
    case MainMenuIntro:
        RenderMenu(gMainMenu);
        break;
    case Options:
    case ReInitMode:
    case ReInitWide:
    case RevertModeWait:
        RenderUnder();
        RenderMenu(gOptionsMenu);
        break;
    case Game:
        mLogic->Render();
        break;
    case EscMenu:
        mLogic->Render();
        RenderMenu(gEscMenu);
        break;
    case VideoMenu:
        if (gVideoMenu && gVideoMenu->IsGalleryShown())
            RenderMenu(gMainMenu);
        RenderMenu(gVideoMenu);
        break;
    case SaveOptions:
        RenderUnder();
        RenderMenu(gSaveOptionsMenu);
        break;
    case Loading:
        // Without a loading screen there is nothing to wait for.
        if (!gLoadProgress || gLoadProgress->Render(1, gMouseCursor) == 0)
            gNextGameState = MainMenuIntro;
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- state change

void CGame::ApplyStateChange()
{
    if (gNextGameState == gGameState)
        return;
    const int oldState = gGameState;
    LeaveState(oldState);
    if (gNextGameState == AfterIntro)
    {
        // The intro has ended: the main menu with a profile, else the first profile's name entry.
        if (!gCurrentUser.mName.empty())
        {
            TakeDisplayIntoProfile(gDevParams);
            SaveCurrentProfile();
            gNextGameState = MainMenu;
        }
        else
        {
            gNextGameState = UserNameFirstStart;
        }
        ApplyStateChange();
        return;
    }
    gGameState = EnterState(oldState, gNextGameState);
}

void CGame::LeaveState(int state)
{
    switch (state)
    {
    case UserMenu:
        AdoptProfileSettings();
        break;
    case UserName:
    case UserNameOnPlay:
    case UserNameFirstStart:
        gCurrentUser.mSoundVolume = gSoundVolume;
        gCurrentUser.mMusicVolume = gMusicVolume;
        gCurrentUser.mEffectVolume = gEffectVolume;
        TakeDisplayIntoProfile(gDevParams);
        SaveCurrentProfile();
        break;
    default:
        break;
    }
}

namespace
{
template <class Menu> void OpenMenu(Menu* menu)
{
    if (menu)
        menu->Open();
}

// A state the enter action turns into another one: both the request and the state take it.
int BecomeState(int state)
{
    gNextGameState = state;
    return state;
}
} // namespace

int CGame::EnterState(int oldState, int newState)
{
    switch (newState)
    {
    case MainMenu:
        if (oldState == Game || oldState == EscMenu)
            mLogic->SaveProgress();
        ShowMainMenu();
        break;
    case Options:
        if (gOptionsMenu)
            gOptionsMenu->Open(oldState == EscMenu);
        break;
    case Credits:
        OpenMenu(gCreditsMenu);
        break;
    case UserMenu:
        OpenMenu(gUserMenu);
        break;
    case UserName:
    case UserNameOnPlay:
    case UserNameFirstStart:
        OpenMenu(gUserNameMenu);
        break;
    case EscMenu:
        OpenMenu(gEscMenu);
        break;
    case UserDelete:
        OpenMenu(gUserDeleteMenu);
        break;
    case UserExist:
        OpenMenu(gUserExistMenu);
        break;
    case SaveOptions:
        OpenMenu(gSaveOptionsMenu);
        break;
    case Game:
        return EnterGame();
    case MainMenuIntro:
        ShowMainMenu();
        if (gMainMenu)
            gMainMenu->StartIntro();
        break;
    case VideoMenu:
        OpenMenu(gVideoMenu);
        break;
    case EscMenuReset:
        if (gEscMenu)
            gEscMenu->ShowOpened();
        return BecomeState(EscMenu);
    case RequestWide:
        gVideoReInitRequest = kVideoReInitWide;
        return BecomeState(ReInitWide);
    case RequestMode:
        gVideoReInitRequest = kVideoReInitNewMode;
        return BecomeState(ReInitMode);
    case RevertMode:
        gPendingDevParams = gDevParams;
        gVideoReInitRequest = kVideoReInitBack;
        return BecomeState(RevertModeWait);
    case EscMenuExit:
        BecomeState(Game);
        mLogic->ExitToMenu();
        return Game;
    case EscMenuContinue:
        BecomeState(Game);
        mLogic->Continue();
        return Game;
    case BackToGame:
        return BecomeState(Game);
    default:
        break;
    }
    return newState;
}

int CGame::EnterGame()
{
    if (!mLogic->IsPresent())
        return Game;
    StopMenuSounds(SoundSystem());
    if (mLogic->StartGame() == 0 && gNextGameState != Exit)
    {
        BecomeState(MainMenu);
        ShowMainMenu();
        return MainMenu;
    }
    return Game;
}

void CGame::SetLogicLink(std::unique_ptr<CLogicLink> link)
{
    mLogic = std::move(link);
}

void CGame::RequestExit()
{
    gExitRequested = 1;
}

void CGame::Pause()
{
    if (gGameState == Game && mLogic->IsPresent())
        ApplyStateChange();
}
