// The profile list: OK chooses the selected profile, Cancel keeps the current one while it exists, Create
// and Delete lead to the name entry and the deletion confirmation; with no profile left both OK and Cancel
// lead to the first-start name entry.
#include "Interface/UserMenu.h"

#include "GameState.h"
#include "IniFile.h"
#include "Interface/MainMenu.h"
#include "Interface/UserDeleteMenu.h"
#include "Profiles/UserInfo.h"
#include "Profiles/UserManager.h"

#include <dvkgame/GUIControls.h>
#include <dvkgame/ScriptFunctions.h>
#include <plat/wstr.h>

#include <vector>

// Lets the player choose, create or delete a profile. Open refills the list box from the user
// manager and selects the current profile; Ok and Cancel then go through ChooseRow and
// LeaveToMainMenu, or through LeaveWithoutProfile when the list is empty. The global gCurrentUser
// carries the choice to the rest of the game, and the ini file keeps its name. Script commands
// reach the menu through this global pointer.
CUserMenu* gUserMenu = nullptr;

namespace
{

constexpr const wchar_t* kCancel = L"UserBCCancel";

// The method is a template argument, so each command gets its own plain function with the
// signature AddCommand takes, without a separate wrapper written for each button.
template <void (CUserMenu::*Command)()> void Run(int)
{
    if (gUserMenu)
        (gUserMenu->*Command)();
}

void CommandDeleteRow(int row)
{
    if (gUserMenu)
        gUserMenu->DeleteRow(row);
}

} // namespace

CUserMenu::CUserMenu(dvkgame::CGameCore* core, dvkgame::CBaseObject* parent) : CMenuForm(core, parent)
{
    Setup();
}

CUserMenu::CUserMenu(const dvkgame::SGuiSystems& systems, dvkgame::CBaseObject* parent)
    : CMenuForm(systems, parent)
{
    Setup();
}

CUserMenu::~CUserMenu() = default;

void CUserMenu::Setup()
{
    SetCancelCommand(kCancel, EEscape::AfterUpdate);
    dvkgame::CScriptFunctions* script = GetSystems().script;
    if (!script)
        return;
    script->AddCommand(L"UserBCOk", &Run<&CUserMenu::Ok>);
    script->AddCommand(kCancel, &Run<&CUserMenu::Cancel>);
    script->AddCommand(L"UserBCCreate", &Run<&CUserMenu::Create>);
    script->AddCommand(L"UserBCDelete", &Run<&CUserMenu::Delete>);
    script->AddCommand(L"UserLBDelete", &CommandDeleteRow);
}

int CUserMenu::LoadProperty(TiXmlElement* element)
{
    const int result = CMenuForm::LoadProperty(element);
    mList = dynamic_cast<dvkgame::CGUIListBox*>(GetChild(L"ListName"));
    return result;
}

void CUserMenu::Open()
{
    ClearState();
    // Refilled on each opening, because profiles may have been added or deleted since the last
    // one.
    RefreshList();
    StartOpen(1, false);
}

void CUserMenu::RefreshList()
{
    if (!mList)
        return;
    std::vector<std::wstring> names;
    if (gUserManager)
        gUserManager->GetUserNames(names);
    mList->ClearRows();
    int current = -1;
    for (const std::wstring& name : names)
    {
        // The row count before AddRow is the index the name is about to get: with Ann and Bob
        // listed and Bob current, the count is 1 at Bob, so row 1 is selected. The first match
        // wins, and with none the selection is -1.
        if (current < 0 && !gCurrentUser.mName.empty() && plat::IEqualsAscii(name, gCurrentUser.mName))
            current = mList->GetCountRow();
        mList->AddRow(name);
    }
    mList->SetSelect(current);
}

void CUserMenu::LeaveWithoutProfile()
{
    // Cleared before UpdateGreeting, so that no old name is left in the global profile by then.
    gCurrentUser.mName.clear();
    CloseRequesting(EGameState::UserNameFirstStart);
    if (gMainMenu)
        gMainMenu->UpdateGreeting();
}

// Loads the row's profile into gCurrentUser and remembers its name. When the lookup fails the ini
// file is not written and the caller keeps the menu open. The caller must have checked mList.
bool CUserMenu::ChooseRow(int row)
{
    if (!gUserManager || gUserManager->FindUser(mList->GetRowText(row), gCurrentUser) < 0)
        return false;
    CIniFile().WriteString(L"Game", L"PlayerName", gCurrentUser.mName.c_str());
    return true;
}

void CUserMenu::LeaveToMainMenu()
{
    CloseRequesting(EGameState::MainMenu);
    if (gMainMenu)
        gMainMenu->UpdateGreeting();
}

void CUserMenu::Ok()
{
    if (!mList)
        return;
    if (mList->GetCountRow() == 0)
    {
        LeaveWithoutProfile();
        return;
    }
    // With rows but no selection, OK takes the first profile.
    if (mList->GetSelect() < 0)
        mList->SetSelect(0);
    if (ChooseRow(mList->GetSelect()))
        LeaveToMainMenu();
}

void CUserMenu::Cancel()
{
    if (!mList)
        return;
    if (mList->GetCountRow() == 0)
    {
        LeaveWithoutProfile();
        return;
    }
    // Looks for the current profile among the rows, since it may have been deleted while the
    // player was in this menu.
    bool kept = false;
    for (int row = 0; row < mList->GetCountRow() && !kept; ++row)
        kept = plat::IEqualsAscii(mList->GetRowText(row), gCurrentUser.mName);
    if (!kept)
    {
        // The current profile is gone, so Cancel falls back to the first row; if that can't be
        // loaded the menu stays open.
        mList->SetSelect(0);
        if (!ChooseRow(0))
            return;
    }
    LeaveToMainMenu();
}

void CUserMenu::Create()
{
    CloseRequesting(EGameState::UserName);
}

void CUserMenu::Delete()
{
    // Without a selection the button does nothing, so the confirmation isn't opened without a
    // profile.
    if (mList && mList->GetSelect() >= 0)
        DeleteRow(mList->GetSelect());
}

void CUserMenu::DeleteRow(int row)
{
    if (!mList || row == -1)
        return;
    if (gUserDeleteMenu)
        gUserDeleteMenu->SetProfileName(mList->GetRowText(mList->GetSelect()));
    CloseRequesting(EGameState::UserDelete);
}
