// The options dialog: live volumes and cursor, stepping through the display modes with the
// full-screen-only rule, wide screen, Apply and Cancel.
#include "Interface/OptionsMenu.h"

#include "EngineGlobals.h"
#include "GameState.h"
#include "IniFile.h"
#include "Profiles/UserInfo.h"
#include "Profiles/UserManager.h"

#include <dvkcore/RenderSystem.h>
#include <dvkcore/WindowSystem.h>
#include <dvkgame/GUIControls.h>
#include <dvkgame/GameSoundSystem.h>
#include <dvkgame/ScriptFunctions.h>
#include <plat/wstr.h>

// Lets the player edit sound, cursor, tips and display settings in an animated dialog. Open copies
// the current values into the controls, and UpdateOpened puts volumes and cursor into effect at
// once while the dialog is idle. Display changes are only collected: Apply writes them to
// gPendingDevParams and chooses the state that is requested when the closing ends. Cancel restores
// volumes from the profile and the cursor from the value saved by Open. gOptionsModeIndex indexes
// both gDisplayModes and gDisplayModeNames, so the two lists must keep the same order.
COptionsMenu* gOptionsMenu = nullptr;

namespace
{

constexpr const wchar_t* kCancel = L"OptionsBCCancel";
constexpr float kDisabledAlpha = 0.5f;

// The script functions take plain functions, so these commands reach the dialog through
// gOptionsMenu and do nothing while it is null.
void CommandApply(int)
{
    if (gOptionsMenu)
        gOptionsMenu->Apply();
}

void CommandCancel(int)
{
    if (gOptionsMenu)
        gOptionsMenu->Cancel();
}

void CommandLeft(int)
{
    if (gOptionsMenu)
        gOptionsMenu->StepLeft();
}

void CommandRight(int)
{
    if (gOptionsMenu)
        gOptionsMenu->StepRight();
}

// Null when the child is missing or has another type; the users of these pointers test for that,
// so a layout may omit a control.
template <class Control> Control* ChildAs(dvkgame::CGUIForm& form, const wchar_t* name)
{
    return dynamic_cast<Control*>(form.GetChild(name));
}

// The fallback lets a missing box leave a setting as it was, when the caller passes the current
// value.
int Checked(const dvkgame::CGUICheckBox* box, int otherwise = 0)
{
    return box ? box->GetCheck() : otherwise;
}

void Check(dvkgame::CGUICheckBox* box, int check)
{
    if (box)
        box->SetCheck(check);
}

void SetSlider(dvkgame::CGUISlider* slider, float value)
{
    if (slider)
        slider->SetPosition(value);
}

bool FromPauseMenu()
{
    return gReturnState == EGameState::EscMenu;
}

} // namespace

COptionsMenu::COptionsMenu(dvkgame::CGameCore* core, dvkgame::CBaseObject* parent) : CMenuForm(core, parent)
{
    Setup();
}

COptionsMenu::COptionsMenu(const dvkgame::SGuiSystems& systems, dvkgame::CBaseObject* parent)
    : CMenuForm(systems, parent)
{
    Setup();
}

COptionsMenu::~COptionsMenu()
{
    COptionsMenu::Release(0);
}

void COptionsMenu::Setup()
{
    SetMotion(kMotionSide);
    SetMotionOverGame(kMotionTop);
    // The same name is registered below, so Escape and the Cancel button run the same command.
    SetCancelCommand(kCancel);
    gOptionsModeIndex = 0;
    dvkgame::CScriptFunctions* script = GetSystems().script;
    if (!script)
        return;
    script->AddCommand(L"OptionsBCApply", &CommandApply);
    script->AddCommand(kCancel, &CommandCancel);
    script->AddCommand(L"OptionsBCLeft", &CommandLeft);
    script->AddCommand(L"OptionsBCRight", &CommandRight);
}

int COptionsMenu::LoadProperty(TiXmlElement* element)
{
    const int result = CMenuForm::LoadProperty(element);
    // The controls can be looked up only after the form has loaded its children. The pointers are
    // borrowed, and Release clears them.
    mMusic = ChildAs<dvkgame::CGUISlider>(*this, L"SlayderMusik");
    mSound = ChildAs<dvkgame::CGUISlider>(*this, L"SlayderSound");
    mEffects = ChildAs<dvkgame::CGUISlider>(*this, L"SlayderSreda");
    mModeLabel = ChildAs<dvkgame::CGUILabel>(*this, L"LSet");
    mFullScreen = ChildAs<dvkgame::CGUICheckBox>(*this, L"CheckFull");
    mWide = ChildAs<dvkgame::CGUICheckBox>(*this, L"CheckWide");
    mTips = ChildAs<dvkgame::CGUICheckBox>(*this, L"CheckTips");
    mCursor = ChildAs<dvkgame::CGUICheckBox>(*this, L"CheckCursor");
    // Rebuilt from scratch, so that loading again does not append the modes a second time.
    gDisplayModeNames.clear();
    gDisplayModeNames.reserve(gDisplayModes.size());
    for (const dvkcore::SDisplayModeEntry& mode : gDisplayModes.Modes)
        gDisplayModeNames.push_back(plat::WFormat(L"%i x %i", mode.Width, mode.Height));
    return result;
}

int COptionsMenu::Release(int flags)
{
    mMusic = mSound = mEffects = nullptr;
    mModeLabel = nullptr;
    mFullScreen = mWide = mTips = mCursor = nullptr;
    return CMenuForm::Release(flags);
}

bool COptionsMenu::IsModeFullScreenOnly(int width, int height) const
{
    return gWindowSystem && gWindowSystem->IsModeFullScreen(width, height);
}

bool COptionsMenu::IsWideAvailable() const
{
    return gRenderSystem && gRenderSystem->GetTempWideRegim();
}

bool COptionsMenu::CanTestModes() const
{
    // Without a window system no mode can be tested, and RefreshFullScreenCheck then leaves the
    // box as Open set it.
    return gWindowSystem != nullptr;
}

bool COptionsMenu::ShownModeFullScreenOnly() const
{
    if (gOptionsModeIndex < 0 || size_t(gOptionsModeIndex) >= gDisplayModes.size())
        return false;
    const dvkcore::SDisplayModeEntry& mode = gDisplayModes[size_t(gOptionsModeIndex)];
    return IsModeFullScreenOnly(mode.Width, mode.Height);
}

void COptionsMenu::ShowModeName()
{
    if (mModeLabel && gOptionsModeIndex >= 0 && size_t(gOptionsModeIndex) < gDisplayModeNames.size())
        mModeLabel->SetText(gDisplayModeNames[size_t(gOptionsModeIndex)]);
}

void COptionsMenu::SetVolumeOfGroup(int group, float volume) const
{
    if (gSoundSystem)
        gSoundSystem->SetVolume(group, volume);
}

void COptionsMenu::Open(bool fromPauseMenu)
{
    StartOpen(fromPauseMenu ? 2 : 1);
    SetSlider(mMusic, gMusicVolume);
    SetSlider(mSound, gSoundVolume);
    SetSlider(mEffects, gEffectVolume);
    gOptionsModeIndex = gDisplayModeIndex;
    // An index outside the name list falls back to the first mode. With an empty list it is 0 too,
    // which is why ShowModeName and ShownModeFullScreenOnly check the range again.
    if (gOptionsModeIndex < 0 || size_t(gOptionsModeIndex) >= gDisplayModeNames.size())
        gOptionsModeIndex = 0;
    ShowModeName();
    Check(mFullScreen, gDevParams.FullScreen);
    Check(mTips, gCurrentUser.mTips);
    Check(mCursor, gCurrentUser.mWindowsCursor);
    Check(mWide, gDevParams.Wide);
    gPendingDevParams = gDevParams;
    mFullScreenChoice = gDevParams.FullScreen;
    // UpdateOpened changes the profile's cursor setting while the dialog is open, so Cancel needs
    // the earlier value.
    mSavedCursor = gCurrentUser.mWindowsCursor;
    // Has to come last: it uses the mode index and mFullScreenChoice set above and may replace the
    // check just shown.
    RefreshFullScreenCheck();
}

void COptionsMenu::RefreshFullScreenCheck()
{
    if (CanTestModes() && mFullScreen)
    {
        const bool forced = ShownModeFullScreenOnly();
        mFullScreen->SetEnable(forced ? 0 : 1);
        // A full-screen-only mode shows a locked tick, while mFullScreenChoice keeps the player's
        // own choice for when the lock ends.
        mFullScreen->SetCheck(forced ? 1 : mFullScreenChoice);
    }
    // Asked once per opening; UpdateOpened works with this stored answer.
    mWideAvailable = IsWideAvailable() ? 1 : 0;
}

int COptionsMenu::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    // Runs before the base update, so it also applies during the animation. A box that
    // UpdateOpened enables or disables gets its new alpha in the next frame.
    for (dvkgame::CGUICheckBox* box : {mFullScreen, mWide})
        if (box)
            box->SetAlpha(box->GetEnable() ? 1.0f : kDisabledAlpha);
    return CMenuForm::Update(dt, cursor);
}

void COptionsMenu::UpdateOpened(float, dvkgame::CMouseCursor*)
{
    if (mAnimState != 0) // a command has started the closing
        return;
    gCurrentUser.mWindowsCursor = Checked(mCursor, gCurrentUser.mWindowsCursor);
    if (mWide)
    {
        // Wide screen needs full screen ticked as well as availability; losing either one also
        // clears the tick, so Apply cannot pick up a stale choice.
        const bool allowed = Checked(mFullScreen) == 1 && mWideAvailable == 1;
        mWide->SetEnable(allowed ? 1 : 0);
        if (!allowed)
            mWide->SetCheck(0);
    }
    const struct
    {
        dvkgame::CGUISlider* slider;
        // A reference, so writing it below changes the global volume itself.
        float& live;
        int group;
    } volumes[] = {{mSound, gSoundVolume, 0}, {mEffects, gEffectVolume, 2}, {mMusic, gMusicVolume, 1}};
    // Only a moved slider reaches the sound system: going from 0.5 to 0.7 stores 0.7 and sets its
    // group once, and the next frame finds both equal.
    for (const auto& volume : volumes)
        if (volume.slider && volume.slider->GetPosition() != volume.live)
        {
            volume.live = volume.slider->GetPosition();
            SetVolumeOfGroup(volume.group, volume.live);
        }
}

int COptionsMenu::StartClose(bool fromPauseMenu)
{
    StartClose();
    // The base closing always sets -1; over the paused game it is replaced by -2, which selects
    // the other motion.
    mAnimState = fromPauseMenu ? -2 : -1;
    CIniFile ini;
    ini.WriteFloat(L"Game", L"SoundVolume", gSoundVolume);
    ini.WriteFloat(L"Game", L"MusikVolume", gMusicVolume);
    ini.WriteFloat(L"Game", L"EffectVolume", gEffectVolume);
    return 1;
}

void COptionsMenu::Apply()
{
    StartClose(FromPauseMenu());
    gPendingDevParams = gDevParams;
    // Reads the box as shown, so a forced tick counts as full screen.
    gPendingDevParams.FullScreen = Checked(mFullScreen, gDevParams.FullScreen);
    gPendingDevParams.Wide = Checked(mWide, gDevParams.Wide);
    if (gOptionsModeIndex >= 0 && size_t(gOptionsModeIndex) < gDisplayModes.size())
    {
        const dvkcore::SDisplayModeEntry& mode = gDisplayModes[size_t(gOptionsModeIndex)];
        gPendingDevParams.Width = mode.Width;
        gPendingDevParams.Height = mode.Height;
        // The last listed rate is taken; the test is needed because back() on an empty list is
        // undefined. Without rates the current one stays.
        if (!mode.RefreshRates.empty())
            gPendingDevParams.RefreshRate = mode.RefreshRates.back();
    }
    // A new size or full-screen setting takes precedence over wide screen. If full screen and wide
    // both change, RequestMode is requested and the new wide value is still in gPendingDevParams.
    // A different refresh rate alone requests nothing.
    if (gPendingDevParams.FullScreen != gDevParams.FullScreen ||
        gPendingDevParams.Height != gDevParams.Height || gPendingDevParams.Width != gDevParams.Width)
        gStateAfterClose = EGameState::RequestMode;
    else if (gPendingDevParams.Wide != gDevParams.Wide)
        gStateAfterClose = EGameState::RequestWide;
    else
        gStateAfterClose = gReturnState;
    gCurrentUser.mTips = Checked(mTips, gCurrentUser.mTips);
    gCurrentUser.mWindowsCursor = Checked(mCursor, gCurrentUser.mWindowsCursor);
    gCurrentUser.mSoundVolume = gSoundVolume;
    gCurrentUser.mEffectVolume = gEffectVolume;
    gCurrentUser.mMusicVolume = gMusicVolume;
    if (gUserManager)
        gUserManager->SaveUser(gCurrentUser);
}

void COptionsMenu::Cancel()
{
    StartClose(FromPauseMenu());
    // While the dialog is open the sliders change only the global volumes, so the profile still
    // holds the values to go back to.
    gSoundVolume = gCurrentUser.mSoundVolume;
    gEffectVolume = gCurrentUser.mEffectVolume;
    gMusicVolume = gCurrentUser.mMusicVolume;
    gCurrentUser.mWindowsCursor = mSavedCursor;
    // Written after the closing has started, which is early enough because it is read only when
    // the closing ends.
    gStateAfterClose = gReturnState;
    // The restored globals do not reach the sound system by themselves, so each group is set
    // again.
    SetVolumeOfGroup(0, gSoundVolume);
    SetVolumeOfGroup(2, gEffectVolume);
    SetVolumeOfGroup(1, gMusicVolume);
}

void COptionsMenu::StepLeft()
{
    gOptionsModeIndex = std::max(gOptionsModeIndex - 1, 0);
    ShowModeName();
    if (mFullScreen && !mFullScreen->GetEnable() && !ShownModeFullScreenOnly())
    {
        // Leaving a full-screen-only mode unlocks the box and brings back the remembered choice.
        mFullScreen->SetEnable(1);
        mFullScreen->SetCheck(mFullScreenChoice);
    }
}

void COptionsMenu::StepRight()
{
    const int last = static_cast<int>(gDisplayModeNames.size()) - 1;
    // The outer max covers an empty list: last is -1 there, and the index becomes 0 instead of -1.
    gOptionsModeIndex = std::max(std::min(gOptionsModeIndex + 1, last), 0);
    ShowModeName();
    if (mFullScreen && mFullScreen->GetEnable() && ShownModeFullScreenOnly())
    {
        mFullScreen->SetEnable(0);
        // Saved before the tick is forced. A player with the box clear who steps into a
        // full-screen-only mode has 0 stored here and sees 1; StepLeft to a mode without the rule
        // shows 0 again.
        mFullScreenChoice = mFullScreen->GetCheck();
        mFullScreen->SetCheck(1);
    }
}
