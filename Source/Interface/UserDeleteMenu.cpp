// The deletion confirmation: OK removes the profile named by the dialog (and its file); deleting the
// current profile leaves the game without one.
#include "Interface/UserDeleteMenu.h"

#include "GameState.h"
#include "Interface/MainMenu.h"
#include "Profiles/UserInfo.h"
#include "Profiles/UserManager.h"

#include <dvkgame/GUIControls.h>
#include <dvkgame/ScriptFunctions.h>
#include <plat/wstr.h>

// Confirms and carries out the deletion of one profile. The label "Name" is the only store of the
// name: SetProfileName writes it and Ok reads it back, so it must be set before Ok runs. Script
// commands reach Ok and Cancel through this global pointer, and both close the dialog with a
// request for the profile list.
CUserDeleteMenu* gUserDeleteMenu = nullptr;

namespace
{

constexpr const wchar_t* kCancel = L"UserDBCCancel";

void CommandOk(int)
{
    if (gUserDeleteMenu)
        gUserDeleteMenu->Ok();
}

void CommandCancel(int)
{
    if (gUserDeleteMenu)
        gUserDeleteMenu->Cancel();
}

} // namespace

CUserDeleteMenu::CUserDeleteMenu(dvkgame::CGameCore* core, dvkgame::CBaseObject* parent)
    : CMenuForm(core, parent)
{
    Setup();
}

CUserDeleteMenu::CUserDeleteMenu(const dvkgame::SGuiSystems& systems, dvkgame::CBaseObject* parent)
    : CMenuForm(systems, parent)
{
    Setup();
}

CUserDeleteMenu::~CUserDeleteMenu() = default;

void CUserDeleteMenu::Setup()
{
    SetCancelCommand(kCancel, EEscape::AfterUpdate);
    dvkgame::CScriptFunctions* script = GetSystems().script;
    if (!script)
        return;
    script->AddCommand(L"UserDBCOk", &CommandOk);
    script->AddCommand(kCancel, &CommandCancel);
}

int CUserDeleteMenu::LoadProperty(TiXmlElement* element)
{
    const int result = CMenuForm::LoadProperty(element);
    // Stays null when the child is missing or is not a label; SetProfileName and Ok then do
    // nothing and GetProfileName returns an empty string.
    mName = dynamic_cast<dvkgame::CGUILabel*>(GetChild(L"Name"));
    return result;
}

void CUserDeleteMenu::Open()
{
    StartOpen();
}

void CUserDeleteMenu::SetProfileName(const std::wstring& name)
{
    if (mName)
        mName->SetText(name);
}

std::wstring CUserDeleteMenu::GetProfileName() const
{
    return mName ? mName->GetText() : std::wstring();
}

void CUserDeleteMenu::Ok()
{
    if (!mName)
        return;
    const std::wstring name = mName->GetText();
    if (gUserManager)
        gUserManager->DeleteUser(name);
    // Deleting another profile leaves the current one alone.
    if (plat::IEqualsAscii(name, gCurrentUser.mName))
    {
        // The name is cleared before the greeting is updated, so the main menu no longer finds the
        // deleted name in the global profile.
        gCurrentUser.mName.clear();
        gCurrentUser.Reset();
        if (gMainMenu)
            gMainMenu->UpdateGreeting();
    }
    // Requested even without a user manager, so OK closes the dialog whenever the label exists.
    CloseRequesting(EGameState::UserMenu);
}

void CUserDeleteMenu::Cancel()
{
    CloseRequesting(EGameState::UserMenu);
}
