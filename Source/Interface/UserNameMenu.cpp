// The new-profile name entry: the typed name becomes a new current profile, saved and remembered as the
// last player, unless a profile of that name (any letter case) exists or no profile file can hold it.
#include "Interface/UserNameMenu.h"

#include "GameState.h"
#include "IniFile.h"
#include "Interface/MainMenu.h"
#include "Profiles/UserInfo.h"
#include "Profiles/UserManager.h"

#include <dvkgame/GUIControls.h>
#include <dvkgame/GUIEditBox.h>
#include <dvkgame/ScriptFunctions.h>

CUserNameMenu* gUserNameMenu = nullptr;

namespace
{

constexpr const wchar_t* kCancel = L"UserNBCCancel";

void CommandOk(int)
{
    if (gUserNameMenu)
        gUserNameMenu->Ok();
}

void CommandCancel(int)
{
    if (gUserNameMenu)
        gUserNameMenu->Cancel();
}

// Changes the enable state only when it differs.
void Enable(dvkgame::CGUIBaseObject* control, bool enable)
{
    if (control && (control->GetEnable() != 0) != enable)
        control->SetEnable(enable ? 1 : 0);
}

} // namespace

CUserNameMenu::CUserNameMenu(dvkgame::CGameCore* core, dvkgame::CBaseObject* parent) : CMenuForm(core, parent)
{
    Setup();
}

CUserNameMenu::CUserNameMenu(const dvkgame::SGuiSystems& systems, dvkgame::CBaseObject* parent)
    : CMenuForm(systems, parent)
{
    Setup();
}

CUserNameMenu::~CUserNameMenu() = default;

void CUserNameMenu::Setup()
{
    SetCancelCommand(kCancel, EEscape::AfterUpdate);
    dvkgame::CScriptFunctions* script = GetSystems().script;
    if (!script)
        return;
    script->AddCommand(L"UserNBCOk", &CommandOk);
    script->AddCommand(kCancel, &CommandCancel);
}

int CUserNameMenu::LoadProperty(TiXmlElement* element)
{
    const int result = CMenuForm::LoadProperty(element);
    mEditName = dynamic_cast<dvkgame::CGUIEditBox*>(GetChild(L"EditName"));
    mCancel = GetChild(L"BCancel");
    mOk = GetChild(L"BOk");
    mRefused = dynamic_cast<dvkgame::CGUILabel*>(GetChild(L"LRefused"));
    return result;
}

int CUserNameMenu::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    if (mAnimState == 0 && mEditName)
        mEditName->SetFocus(1);
    return CMenuForm::Update(dt, cursor);
}

void CUserNameMenu::Open()
{
    ClearState();
    if (mEditName)
    {
        mEditName->SetText(L"");
        mEditName->SetFocus(1);
    }
    // OK is never enabled over an empty name, not even in the first frame after the opening.
    UpdateOpened(0.0f, nullptr);
    StartOpen(1, false);
}

int CUserNameMenu::StartClose()
{
    return CMenuForm::StartClose();
}

void CUserNameMenu::UpdateOpened(float, dvkgame::CMouseCursor*)
{
    Enable(mCancel, gGameState != EGameState::UserNameOnPlay && gGameState != EGameState::UserNameFirstStart);
    // Only a name the users manager can write a profile file for: another would be a player without a
    // profile, lost at the next start.
    Enable(mOk, mEditName && CUserManager::CanStoreName(mEditName->GetText()));
    ShowRefusal();
}

void CUserNameMenu::ShowRefusal()
{
    if (!mRefused)
        return;
    // Nothing typed yet needs no word; a refused name is told why, from the form's text section.
    const std::wstring name = mEditName ? mEditName->GetText() : std::wstring();
    const wchar_t* key = nullptr;
    switch (name.empty() ? CUserManager::ENameRefusal::None : CUserManager::NameRefusal(name))
    {
    case CUserManager::ENameRefusal::None:
        break;
    case CUserManager::ENameRefusal::Blank:
        key = L"name_blank";
        break;
    case CUserManager::ENameRefusal::TooLong:
        key = L"name_long";
        break;
    case CUserManager::ENameRefusal::Character:
        key = L"name_chars";
        break;
    }
    const std::wstring text = key ? GetFormText(key) : std::wstring();
    if (mRefused->GetText() != text)
        mRefused->SetText(text);
}

bool CUserNameMenu::EscapeCancels() const
{
    return gGameState == EGameState::UserName;
}

void CUserNameMenu::Ok()
{
    if (!mEditName)
        return;
    const std::wstring name = mEditName->GetText();
    if (!CUserManager::CanStoreName(name))
        return;
    if (gUserManager && gUserManager->HasUser(name))
    {
        CloseRequesting(EGameState::UserExist);
        return;
    }
    gCurrentUser = SUserInfo();
    gCurrentUser.mName = name;
    gCurrentUser.Reset();
    if (gUserManager)
        gUserManager->SaveUser(gCurrentUser);
    CIniFile().WriteString(L"Game", L"PlayerName", gCurrentUser.mName.c_str());
    if (gGameState == EGameState::UserName)
        CloseRequesting(EGameState::UserMenu);
    else if (gGameState == EGameState::UserNameFirstStart)
        CloseRequesting(EGameState::MainMenu);
    else
        CloseRequesting(EGameState::Game);
    if (gMainMenu)
        gMainMenu->UpdateGreeting();
}

void CUserNameMenu::Cancel()
{
    CloseRequesting(gGameState == EGameState::UserName ? EGameState::UserMenu : EGameState::MainMenu);
}
