// The name-taken message: its one command returns to the profile list.
#include "Interface/UserExistMenu.h"

#include "GameState.h"

#include <dvkgame/ScriptFunctions.h>

// Shows a message with a single command, which closes it and requests the profile list; the script
// command finds the dialog through this global pointer.
CUserExistMenu* gUserExistMenu = nullptr;

namespace
{

constexpr const wchar_t* kOk = L"UserEBCOk";

void CommandOk(int)
{
    if (gUserExistMenu)
        gUserExistMenu->Ok();
}

} // namespace

CUserExistMenu::CUserExistMenu(dvkgame::CGameCore* core, dvkgame::CBaseObject* parent)
    : CMenuForm(core, parent)
{
    Setup();
}

CUserExistMenu::CUserExistMenu(const dvkgame::SGuiSystems& systems, dvkgame::CBaseObject* parent)
    : CMenuForm(systems, parent)
{
    Setup();
}

CUserExistMenu::~CUserExistMenu() = default;

void CUserExistMenu::Setup()
{
    // Cancelling runs the OK command, as there is nothing to choose between.
    SetCancelCommand(kOk, EEscape::AfterUpdate);
    // Without script functions no command is registered, but Ok can still be called directly.
    if (dvkgame::CScriptFunctions* script = GetSystems().script)
        script->AddCommand(kOk, &CommandOk);
}

void CUserExistMenu::Open()
{
    StartOpen();
}

void CUserExistMenu::Ok()
{
    CloseRequesting(EGameState::UserMenu);
}
