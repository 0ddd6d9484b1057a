// The screen-state globals and the logic pointer the game object owns.
#include "GameState.h"

// The current and requested screens start equal, so CGame::ApplyStateChange does nothing until an
// update or a drawing pass requests another screen.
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

// The logic object, declared with its class.
class CLogic;
CLogic* gLogic = nullptr;

bool IsRequestOnlyState(int state)
{
    switch (state)
    {
    // CGame::ApplyStateChange resolves 99 itself, and CGame::EnterState swaps the others for a
    // lasting screen, so a request for 21 leaves 12 in gGameState.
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
