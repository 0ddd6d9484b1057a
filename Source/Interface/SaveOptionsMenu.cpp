// The video-mode confirmation: its countdown, Yes storing the new mode, No reverting it.
#include "Interface/SaveOptionsMenu.h"

#include "GameState.h"
#include "IniFile.h"
#include "Profiles/UserInfo.h"
#include "Profiles/UserManager.h"
#include "Utilities.h"

#include <dvkgame/GUIControls.h>
#include <dvkgame/ScriptFunctions.h>
#include <dvkgame/TextManager.h>

// Asks whether a display mode that is being tried should stay. Open resets the countdown and
// UpdateOpened runs it down, calling No at zero; the buttons reach Yes and No through script
// commands that use this global pointer. Yes copies the pending parameters into the active ones,
// the profile and the ini file, while No only requests the revert state. Both start the closing
// and leave the next game state in gStateAfterClose.
CSaveOptionsMenu* gSaveOptionsMenu = nullptr;

namespace
{

constexpr const wchar_t* kNo = L"SaveOptionsBCNo";
constexpr const wchar_t* kSection = L"k_save_options_menu";

void CommandYes(int)
{
    if (gSaveOptionsMenu)
        gSaveOptionsMenu->Yes();
}

void CommandNo(int)
{
    if (gSaveOptionsMenu)
        gSaveOptionsMenu->No();
}

} // namespace

CSaveOptionsMenu::CSaveOptionsMenu(dvkgame::CGameCore* core, dvkgame::CBaseObject* parent)
    : CMenuForm(core, parent)
{
    Setup();
}

CSaveOptionsMenu::CSaveOptionsMenu(const dvkgame::SGuiSystems& systems, dvkgame::CBaseObject* parent)
    : CMenuForm(systems, parent)
{
    Setup();
}

CSaveOptionsMenu::~CSaveOptionsMenu()
{
    CSaveOptionsMenu::Release(0);
}

void CSaveOptionsMenu::Setup()
{
    SetMotion(kMotionLowerLeft);
    // The cancel command is the No button's own command, so cancelling and pressing No take the
    // same path.
    SetCancelCommand(kNo);
    dvkgame::CScriptFunctions* script = GetSystems().script;
    // Without script functions the dialog still exists, but its buttons have no registered
    // commands.
    if (!script)
        return;
    script->AddCommand(L"SaveOptionsBCYes", &CommandYes);
    script->AddCommand(kNo, &CommandNo);
}

int CSaveOptionsMenu::LoadProperty(TiXmlElement* element)
{
    const int result = CMenuForm::LoadProperty(element);
    mText = GetChild(L"Text");
    if (const dvkgame::CTextManager* texts = GetSystems().text)
    {
        mBefore = texts->GetText(kSection, L"t_text1");
        mAfter = texts->GetText(kSection, L"t_text2");
    }
    return result;
}

int CSaveOptionsMenu::Release(int flags)
{
    mText = nullptr;
    return CMenuForm::Release(flags);
}

void CSaveOptionsMenu::ShowText(const wchar_t* separator)
{
    const std::wstring text =
        mBefore + separator + std::to_wstring(RoundHalfTowardZero(mCountdown)) + L" " + mAfter;
    // "Text" may be a label or a button; for another type or a missing control nothing is shown.
    if (auto* label = dynamic_cast<dvkgame::CGUILabel*>(mText))
        label->SetText(text);
    else if (auto* button = dynamic_cast<dvkgame::CGUIButton*>(mText))
        button->SetText(text);
}

void CSaveOptionsMenu::Open()
{
    StartOpen(1);
    SetDirection2D({0.0f, 1.0f, 0.0f});
    mCountdown = kCountdownSeconds;
    // The first text joins the parts with a space; later updates put the number on a new line.
    ShowText(L" ");
}

void CSaveOptionsMenu::UpdateOpened(float dt, dvkgame::CMouseCursor*)
{
    // Time counts only in state 0, so the opening animation doesn't use up any of the 15 seconds.
    if (mAnimState != 0)
        return;
    mCountdown -= dt;
    if (mCountdown <= 0.0f)
        No();
    ShowText(L"\n ");
}

void CSaveOptionsMenu::Yes()
{
    StartClose();
    // The active parameters must be replaced before the ini writes below, which read them and not
    // the pending ones.
    gDevParams = gPendingDevParams;
    gDisplayModeIndex = gOptionsModeIndex;
    gCurrentUser.mWidth = gPendingDevParams.Width;
    gCurrentUser.mHeight = gPendingDevParams.Height;
    gCurrentUser.mWide = gPendingDevParams.Wide;
    gCurrentUser.mFullScreen = gPendingDevParams.FullScreen;
    // Saved after the four display fields are set, so that the profile is stored with the new
    // mode.
    if (gUserManager)
        gUserManager->SaveUser(gCurrentUser);
    CIniFile ini;
    ini.WriteInt(L"Video", L"FullScreen", gDevParams.FullScreen);
    ini.WriteInt(L"Video", L"Width", gDevParams.Width);
    ini.WriteInt(L"Video", L"Height", gDevParams.Height);
    ini.WriteInt(L"Video", L"RefreshRate", gDevParams.RefreshRate);
    ini.WriteInt(L"Video", L"Wide", gDevParams.Wide);
    gStateAfterClose = gReturnState;
}

void CSaveOptionsMenu::No()
{
    StartClose();
    // The active parameters, the profile and the ini file are left untouched here, so they still
    // hold what they had before the question.
    gStateAfterClose = EGameState::RevertMode;
}
