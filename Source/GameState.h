// The screen states of the game object and the globals through which menus and the logic request them.
#pragma once

#include <dvkcore/RenderSystem.h>

#include <string>
#include <vector>

namespace dvkgame
{
class CStaticObject3D;
}

// The screen values are fixed: menus store and compare them as plain integers.
namespace EGameState
{
enum Value : int
{
    MainMenu = 0,
    Options = 2, // over the main menu, or over the paused game when gReturnState is 10
    Credits = 4,
    UserMenu = 5,       // profile list
    UserName = 6,       // name entry opened from the profile list
    UserNameOnPlay = 7, // name entry opened by Play without a profile
    Game = 8,
    Exit = 9,        // the main loop ends
    EscMenu = 10,    // pause menu over the game
    ReInitMode = 11, // display-mode change in progress
    ReInitWide = 12, // wide-screen toggle in progress
    UserDelete = 13,
    UserExist = 14,
    MainMenuIntro = 16, // start screen and intro after loading
    VideoMenu = 18,     // cut-scene gallery
    EscMenuReset = 20,  // request only: pause menu shown at once
    RequestWide = 21,   // request only
    RequestMode = 22,   // request only
    SaveOptions = 23,   // confirmation of a new display mode
    RevertMode = 24,    // request only: back to the previous display mode
    RevertModeWait = 25,
    UserNameFirstStart = 28,
    EscMenuExit = 95,     // request only
    EscMenuContinue = 96, // request only
    BackToGame = 97,      // request only; as gReturnState it means Game
    AfterIntro = 99,      // request only
    Loading = 100,
};
} // namespace EGameState

// True for the values that the state change turns into another value at once.
bool IsRequestOnlyState(int state);

// The current screen; written only by CGame::ApplyStateChange and the game's start-up.
extern int gGameState;
// The requested screen.
extern int gNextGameState;
// The screen under the options dialog and the display-mode steps: 0 or 10 (97 is read as 8).
extern int gReturnState;
// The state a closing dialog hands over when its closing animation ends.
extern int gStateAfterClose;
// gGameState at the moment the quit dialog opened.
extern int gStateBeforeExitMenu;
// 1 when the window or the main menu asked to quit; cleared by CGame::Update.
extern int gExitRequested;
// 1 while the quit dialog is on screen; cleared by the dialog when it has closed.
extern int gExitMenuShown;
// Multiplies the frame time given to the menus and the logic.
extern float gGameSpeed;
// One "%i x %i" name per display mode, filled by the options dialog; its length bounds the mode search.
extern std::vector<std::wstring> gDisplayModeNames;
// The mode index shown by the options dialog.
extern int gOptionsModeIndex;
// The display mode in use, the one the options dialog asks for, the modes of the screen and the index of
// the mode in use among them (the application sets them at start-up, the options dialogs change them).
extern dvkcore::SDevInitParams gDevParams;
extern dvkcore::SDevInitParams gPendingDevParams;
extern dvkcore::SDisplayModeI gDisplayModes;
extern int gDisplayModeIndex;
// The black bars of the wide-screen mode, drawn over every frame; made by the application.
extern dvkgame::CStaticObject3D* gWideBars;
// The live volumes of sound groups 0 (sounds), 1 (music) and 2 (effects).
extern float gSoundVolume;
extern float gMusicVolume;
extern float gEffectVolume;
