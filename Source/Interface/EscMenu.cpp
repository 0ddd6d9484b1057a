// The pause menu: its three commands, each closing the dialog with the screen it requests.
#include "Interface/EscMenu.h"

#include "GameState.h"

#include <dvkgame/ScriptFunctions.h>

// Plain script functions forward to the dialog through gEscMenu and do nothing while it is null.
// Setup ties them to their command names, and each handler closes the dialog by requesting the
// game state that comes next.
CEscMenu* gEscMenu = nullptr;

namespace
{

constexpr const wchar_t* kContinue = L"EscBCContinue";

void CommandContinue(int)
{
    if (gEscMenu)
        gEscMenu->Continue();
}

void CommandOptions(int)
{
    if (gEscMenu)
        gEscMenu->Options();
}

void CommandExit(int)
{
    if (gEscMenu)
        gEscMenu->Exit();
}

} // namespace

CEscMenu::CEscMenu(dvkgame::CGameCore* core, dvkgame::CBaseObject* parent) : CMenuForm(core, parent)
{
    Setup();
}

CEscMenu::CEscMenu(const dvkgame::SGuiSystems& systems, dvkgame::CBaseObject* parent)
    : CMenuForm(systems, parent)
{
    Setup();
}

CEscMenu::~CEscMenu() = default;

void CEscMenu::Setup()
{
    SetMotion(kMotionLowerLeft);
    // Escape continues before the form sees the frame.
    SetCancelCommand(kContinue, EEscape::BeforeUpdate);
    dvkgame::CScriptFunctions* script = GetSystems().script;
    if (!script)
        return;
    // SetCancelCommand was given this same name, so Escape and the button run one handler.
    script->AddCommand(kContinue, &CommandContinue);
    script->AddCommand(L"EscBCOptions", &CommandOptions);
    script->AddCommand(L"EscBCExit", &CommandExit);
}

void CEscMenu::Open()
{
    StartOpen(1, false);
}

void CEscMenu::ShowOpened()
{
    ShowAtRest();
}

void CEscMenu::Continue()
{
    CloseRequesting(EGameState::EscMenuContinue);
}

void CEscMenu::Options()
{
    // Set before the close is requested, so gReturnState already names this menu by the time the
    // options are asked for.
    gReturnState = EGameState::EscMenu;
    CloseRequesting(EGameState::Options);
}

void CEscMenu::Exit()
{
    CloseRequesting(EGameState::EscMenuExit);
}
