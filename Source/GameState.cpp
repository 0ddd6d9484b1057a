// The screen-state globals and the menu and logic pointers the game object owns.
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

int gGameState = EGameState::Loading;
int gNextGameState = EGameState::Loading;
int gReturnState = EGameState::MainMenu;
int gStateAfterClose = EGameState::MainMenu;
int gStateBeforeExitMenu = EGameState::MainMenu;
int gExitRequested = 0;
int gExitMenuShown = 0;
float gGameSpeed = 1.0f;
std::vector<std::wstring> gDisplayModeNames;
int gOptionsModeIndex = 0;
float gSoundVolume = 0.75f;
float gMusicVolume = 0.75f;
float gEffectVolume = 0.75f;

CMainMenu* gMainMenu = nullptr;
CUserMenu* gUserMenu = nullptr;
CUserNameMenu* gUserNameMenu = nullptr;
CUserDeleteMenu* gUserDeleteMenu = nullptr;
CUserExistMenu* gUserExistMenu = nullptr;
COptionsMenu* gOptionsMenu = nullptr;
CSaveOptionsMenu* gSaveOptionsMenu = nullptr;
CEscMenu* gEscMenu = nullptr;
CCreditsMenu* gCreditsMenu = nullptr;
CExitMenu* gExitMenu = nullptr;
CVideoMenu* gVideoMenu = nullptr;
// The logic object, declared with its class.
class CLogic;
CLogic* gLogic = nullptr;

bool IsRequestOnlyState(int state)
{
    switch (state)
    {
    case EGameState::EscMenuReset:
    case EGameState::RequestWide:
    case EGameState::RequestMode:
    case EGameState::RevertMode:
    case EGameState::EscMenuExit:
    case EGameState::EscMenuContinue:
    case EGameState::BackToGame:
    case EGameState::AfterIntro:
        return true;
    default:
        return false;
    }
}
