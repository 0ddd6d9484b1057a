// The options dialog with a mode-list double: live volumes and cursor, Cancel, stepping through the modes
// with the full-screen-only rule, the wide-screen box, and Apply's requests; then the confirmation of a
// new mode with its countdown.
#include "Interface/OptionsMenu.h"

#include "EngineGlobals.h"
#include "GameApp.h"
#include "Interface/SaveOptionsMenu.h"
#include "UserMenusFixture.h"

#include <dvkgame/GUIControls.h>
#include <dvkgame/GameSoundSystem.h>
#include <dvkgame/TextManager.h>

namespace
{

// Rectangles as written; at rest the dialogs are drawn 8 units higher.
const char* kOptionsForm = R"(<Form Name="OptionsMenu">
  <Slider Name="SlayderSound" Rect="100 100 300 120"/>
  <Slider Name="SlayderSreda" Rect="100 140 300 160"/>
  <Slider Name="SlayderMusik" Rect="100 180 300 200"/>
  <Button Name="BLeft" Rect="40 220 80 240" Command="OptionsBCLeft"/>
  <Label Name="LSet" Rect="100 220 300 240"/>
  <Button Name="BRight" Rect="320 220 360 240" Command="OptionsBCRight"/>
  <CheckBox Name="CheckFull" Rect="100 260 130 290"/>
  <CheckBox Name="CheckWide" Rect="100 300 130 330"/>
  <CheckBox Name="CheckTips" Rect="100 340 130 370"/>
  <CheckBox Name="CheckCursor" Rect="100 380 130 410"/>
  <Button Name="BApply" Rect="100 450 200 490" Command="OptionsBCApply"/>
  <Button Name="BCancel" Rect="250 450 350 490" Command="OptionsBCCancel"/>
</Form>)";

// The groups and values the dialog gave the sound system.
class CVolumeLog : public dvkgame::CGameSoundSystem
{
  public:
    // Records the pair instead of changing a volume, so both the groups and the order of the calls
    // can be compared.
    void SetVolume(int group, float volume) override { calls.push_back({group, volume}); }
    std::vector<std::pair<int, float>> calls;
};

// 1280 x 1024 runs only full screen; wide screen is offered when told.
class COptionsWithModes : public COptionsMenu
{
  public:
    using COptionsMenu::COptionsMenu;
    // Changed by a test while the dialog is open, to show that the offer is looked up again and
    // not remembered from the opening.
    bool wide = true;

  protected:
    // Decides by width alone, which is enough to single out one entry of the three modes used
    // here.
    bool IsModeFullScreenOnly(int width, int) const override { return width == 1280; }
    bool IsWideAvailable() const override { return wide; }
    bool CanTestModes() const override { return true; }
};

// Builds a list entry from its size and rates; the rates are taken by value and moved in.
dvkcore::SDisplayModeEntry Mode(int w, int h, std::vector<int> rates)
{
    dvkcore::SDisplayModeEntry mode;
    mode.Width = w;
    mode.Height = h;
    mode.RefreshRates = std::move(rates);
    return mode;
}

// The dialog reads and writes the globals for modes, device, volumes and profile, so the fixture
// gives each a known value and puts the mode list and the device back afterwards.
class OptionsMenuTest : public usertest::UserDialogTest<COptionsWithModes>
{
  protected:
    void SetUp() override
    {
        UserDialogTest::SetUp();
        oldModes = gDisplayModes;
        oldDev = gDevParams;
        // The rates matter to the Apply test: it expects the last one listed, 75 for 1024 x 768
        // and 85 for 1280 x 1024, although the active rate is 60.
        gDisplayModes.Modes = {Mode(800, 600, {60}), Mode(1024, 768, {60, 75}), Mode(1280, 1024, {60, 85})};
        // Points at 1024 x 768, the same size as the device parameters below, so the dialog opens
        // with nothing changed.
        gDisplayModeIndex = 1;
        gDevParams.Width = 1024;
        gDevParams.Height = 768;
        gDevParams.FullScreen = 0;
        gDevParams.Wide = 0;
        gDevParams.RefreshRate = 60;
        gSoundVolume = gMusicVolume = gEffectVolume = 0.5f;
        gSoundSystem = &sound;
        // The profile is stored first and then read into gCurrentUser. The dialog tests need both,
        // since Cancel goes back to the profile and Apply writes to it.
        AddProfile(L"Anna");
        gUserManager->FindUser(L"Anna", gCurrentUser);
        menu = std::make_unique<COptionsWithModes>(systems, nullptr);
        gOptionsMenu = menu.get();
        LoadForm("OptionsMenu.xml", kOptionsForm);
    }
    void TearDown() override
    {
        // The global goes first, before the base class takes the dialog down.
        gOptionsMenu = nullptr;
        gSoundSystem = nullptr;
        gDisplayModes = oldModes;
        gDevParams = oldDev;
        UserDialogTest::TearDown();
    }

    // Runs the opening to its end, because a dialog in motion ignores clicks.
    void OpenAtRest(bool fromPause = false)
    {
        menu->Open(fromPause);
        RunAnimation();
    }
    // A click on a control at its written place.
    void ClickAt(int x, int y)
    {
        // Takes off the 8 units by which the resting dialog is raised, so tests can use the
        // numbers of the form text above.
        Click(x, y - 8);
        Step();
    }
    template <class Control> Control* Get(const wchar_t* name)
    {
        // Null for an unknown name or another type of control. Callers use the result directly, so
        // the form text must hold the names they ask for.
        return dynamic_cast<Control*>(menu->GetChild(name));
    }
    dvkgame::CGUICheckBox* Box(const wchar_t* name) { return Get<dvkgame::CGUICheckBox>(name); }
    std::wstring ModeShown() { return Get<dvkgame::CGUILabel>(L"LSet")->GetText(); }
    // Opens the file anew on each call to see what was last written; -1 marks a missing key, as no
    // volume has that value.
    float IniFloat(const wchar_t* key) { return CIniFile().ReadFloat(L"Game", key, -1.0f); }

    dvkcore::SDisplayModeI oldModes;
    dvkcore::SDevInitParams oldDev;
    CVolumeLog sound;
};

TEST_F(OptionsMenuTest, ModesAreNamedByTheirSizeAndTheDialogOpensAtTheActiveOne)
{
    EXPECT_EQ(gDisplayModeNames, (std::vector<std::wstring>{L"800 x 600", L"1024 x 768", L"1280 x 1024"}));
    gDisplayModeIndex = 7; // out of range: the first mode
    OpenAtRest();
    EXPECT_EQ(gOptionsModeIndex, 0);
    EXPECT_EQ(ModeShown(), L"800 x 600");
}

TEST_F(OptionsMenuTest, SlidersDriveTheirGroupsLiveAndCancelRestoresTheProfile)
{
    // The sliders and the cursor box act before anything is confirmed, which is why Cancel has
    // something to undo.
    OpenAtRest();
    struct SCase
    {
        const wchar_t* slider;
        float* live;
        int group;
    };
    // The group numbers do not follow the order of the sliders: effects are group 2 and music is
    // group 1.
    const SCase cases[] = {{L"SlayderSound", &gSoundVolume, 0},
                           {L"SlayderSreda", &gEffectVolume, 2},
                           {L"SlayderMusik", &gMusicVolume, 1}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.group);
        sound.calls.clear();
        Get<dvkgame::CGUISlider>(c.slider)->SetPosition(0.25f);
        Step();
        EXPECT_FLOAT_EQ(*c.live, 0.25f);
        // Exactly one call, so a frame passes on the slider that moved and not the other two.
        ASSERT_EQ(sound.calls.size(), 1u);
        EXPECT_EQ(sound.calls[0].first, c.group);
        EXPECT_FLOAT_EQ(sound.calls[0].second, 0.25f);
    }
    ClickAt(115, 395); // the system cursor, at once
    EXPECT_EQ(gCurrentUser.mWindowsCursor, 1);

    // Forgets the calls made by the sliders, so the list below holds only those of Cancel.
    sound.calls.clear();
    ClickAt(300, 470); // Cancel
    EXPECT_EQ(gStateAfterClose, EGameState::MainMenu);
    EXPECT_FLOAT_EQ(gSoundVolume, 0.5f);
    EXPECT_FLOAT_EQ(gEffectVolume, 0.5f);
    EXPECT_FLOAT_EQ(gMusicVolume, 0.5f);
    EXPECT_EQ(gCurrentUser.mWindowsCursor, 0);
    // All three groups are sent again with 0.5, in the order of the sliders on the form: 0, 2, 1.
    EXPECT_EQ(sound.calls, (std::vector<std::pair<int, float>>{{0, 0.5f}, {2, 0.5f}, {1, 0.5f}}));
    EXPECT_FLOAT_EQ(IniFloat(L"SoundVolume"), 0.25f); // game.ini keeps what the sliders had
    EXPECT_FLOAT_EQ(IniFloat(L"MusikVolume"), 0.25f);
    EXPECT_FLOAT_EQ(IniFloat(L"EffectVolume"), 0.25f);
}

// Walks through the three modes from index 1 to 2, then down to 0, with one click too many at
// either end.
TEST_F(OptionsMenuTest, StepsStopAtTheEndsAndAFullScreenOnlyModeForcesFullScreen)
{
    OpenAtRest();
    dvkgame::CGUICheckBox* full = Box(L"CheckFull");
    EXPECT_EQ(full->GetEnable(), 1);
    EXPECT_EQ(full->GetCheck(), 0);

    ClickAt(340, 230);
    EXPECT_EQ(ModeShown(), L"1280 x 1024");
    // The box is locked and ticked by the mode, not by the player.
    EXPECT_EQ(full->GetEnable(), 0);
    EXPECT_EQ(full->GetCheck(), 1);
    Step();
    EXPECT_FLOAT_EQ(full->GetAlpha(), 0.5f); // greyed from the next frame
    // Already at the last mode: the index stays 2 and does not wrap round to the first.
    ClickAt(340, 230);
    EXPECT_EQ(gOptionsModeIndex, 2);
    EXPECT_EQ(ModeShown(), L"1280 x 1024");

    ClickAt(60, 230);
    EXPECT_EQ(ModeShown(), L"1024 x 768");
    EXPECT_EQ(full->GetEnable(), 1);
    EXPECT_EQ(full->GetCheck(), 0); // the player's choice again
    // Two clicks from index 1: the first reaches 0 and the second must leave it there.
    ClickAt(60, 230);
    ClickAt(60, 230);
    EXPECT_EQ(gOptionsModeIndex, 0);
    EXPECT_EQ(ModeShown(), L"800 x 600");
}

TEST_F(OptionsMenuTest, WideScreenIsOfferedOnlyFullScreenWhereTheRendererHasIt)
{
    OpenAtRest();
    dvkgame::CGUICheckBox* wide = Box(L"CheckWide");
    // Ticked from the code while windowed; the next update has to take the tick away and disable
    // the box.
    wide->SetCheck(1);
    Step();
    EXPECT_EQ(wide->GetEnable(), 0); // windowed
    EXPECT_EQ(wide->GetCheck(), 0);
    ClickAt(115, 275); // full screen on
    EXPECT_EQ(wide->GetEnable(), 1);
    // Becoming available does not bring the tick back.
    EXPECT_EQ(wide->GetCheck(), 0);

    menu->wide = false;
    // The new answer about wide screen is taken up by this refresh and the update after it.
    menu->RefreshFullScreenCheck();
    Step();
    EXPECT_EQ(wide->GetEnable(), 0);
}

TEST_F(OptionsMenuTest, ApplyRequestsAModeChangeAWideToggleOrTheScreenUnder)
{
    struct SCase
    {
        const char* what;
        int fullScreen; // active
        bool stepRight, tickFull, tickWide;
        int returnState;
        int expected;
        int refreshRate;
    };
    // Columns after the name: active full screen, the three changes made, the return screen, the
    // request and the pending refresh rate. The last row starts in full screen because the wide
    // box is disabled in a window.
    const SCase cases[] = {
        {"nothing", 0, false, false, false, EGameState::MainMenu, EGameState::MainMenu, 75},
        {"nothing, paused game", 0, false, false, false, EGameState::EscMenu, EGameState::EscMenu, 75},
        {"size", 0, true, false, false, EGameState::MainMenu, EGameState::RequestMode, 85},
        {"full screen", 0, false, true, false, EGameState::MainMenu, EGameState::RequestMode, 75},
        {"wide only", 1, false, false, true, EGameState::MainMenu, EGameState::RequestWide, 75},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Clears the requests of the round before, so the expected screen must come from this one.
        ResetRequests();
        gReturnState = c.returnState;
        gDevParams.FullScreen = c.fullScreen;
        // Opening from the paused game selects the motion over the game, which shows again in the
        // closing state -2 below.
        OpenAtRest(c.returnState == EGameState::EscMenu);
        if (c.stepRight)
            ClickAt(340, 230);
        if (c.tickFull)
            ClickAt(115, 275);
        if (c.tickWide)
        {
            Step(); // CheckWide is enabled in the update after full screen is known
            ClickAt(115, 315);
        }
        ClickAt(115, 355); // tips off
        ClickAt(150, 470);
        EXPECT_EQ(gStateAfterClose, c.expected);
        EXPECT_EQ(menu->GetAnimState(), c.returnState == EGameState::EscMenu ? -2 : -1);
        // The pending parameters are filled even when nothing was changed: the first row goes from
        // the active 60 to 75.
        EXPECT_EQ(gPendingDevParams.RefreshRate, c.refreshRate);
        EXPECT_EQ(gDevParams.Width, 1024); // stored only once confirmed
        // The tips setting is a plain profile value and is stored at once, whatever happens to the
        // mode. It is read back through the user manager to see the stored copy and not
        // gCurrentUser.
        SUserInfo stored;
        ASSERT_GE(gUserManager->FindUser(L"Anna", stored), 0);
        EXPECT_EQ(stored.mTips, 0);
        // Finishes the closing so that the next round can open the dialog from rest.
        RunAnimation();
        // Turned on again, because the next round's click on the tips box has to switch it off.
        gCurrentUser.mTips = 1;
    }
}

// ---------------------------------------------------------------- confirmation

const char* kConfirmForm = R"(<Form Name="SaveOptionsMenu">
  <Label Name="Text" Rect="100 100 500 160"/>
  <Button Name="BYes" Rect="100 200 200 240" Command="SaveOptionsBCYes"/>
  <Button Name="BNo" Rect="300 200 400 240" Command="SaveOptionsBCNo"/>
</Form>)";

// The two texts stand around the number of seconds: the first before it, the second after it.
const char* kConfirmTexts = R"(<Texts><Section Name="k_save_options_menu">
  <Text Key="t_text1" Value="Keep this mode?"/><Text Key="t_text2" Value="seconds left"/>
</Section></Texts>)";

class SaveOptionsMenuTest : public usertest::UserDialogTest<CSaveOptionsMenu>
{
  protected:
    void SetUp() override
    {
        UserDialogTest::SetUp();
        oldDev = gDevParams;
        oldPending = gPendingDevParams;
        tmp.Write("Texts.xml", kConfirmTexts);
        ASSERT_EQ(texts.Load((tmp.Path() / "Texts.xml").wstring().c_str()), 1);
        // Set before the dialog is built, since the dialog is given these systems in its
        // constructor.
        systems.text = &texts;
        menu = std::make_unique<CSaveOptionsMenu>(systems, nullptr);
        gSaveOptionsMenu = menu.get();
        LoadForm("SaveOptionsMenu.xml", kConfirmForm);
        AddProfile(L"Anna");
        gUserManager->FindUser(L"Anna", gCurrentUser);
    }
    // Yes writes the device parameters, so they are put back along with the pending ones.
    void TearDown() override
    {
        gSaveOptionsMenu = nullptr;
        gDevParams = oldDev;
        gPendingDevParams = oldPending;
        UserDialogTest::TearDown();
    }
    std::wstring Shown() { return dynamic_cast<dvkgame::CGUILabel*>(menu->GetChild(L"Text"))->GetText(); }

    dvkgame::CTextManager texts;
    dvkcore::SDevInitParams oldDev, oldPending;
};

// The countdown starts at 15 and the shown number is rounded: 15 - 0.4 = 14.6 gives 15, 14.5 gives
// 14 and 13.6 gives 14. At 0.4 left the text says 0, but the time has not run out and nothing is
// requested yet.
TEST_F(SaveOptionsMenuTest, TheCountdownStartsAfterTheOpeningAndRoundsHalvesTowardsZero)
{
    struct SCase
    {
        float elapsed;
        const wchar_t* shown;
    };
    for (const SCase& c : {SCase{0.4f, L"15"}, SCase{0.5f, L"14"}, SCase{1.4f, L"14"}, SCase{14.6f, L"0"}})
    {
        SCOPED_TRACE(c.elapsed);
        menu->Open();
        EXPECT_EQ(Shown(), L"Keep this mode? 15 seconds left");
        RunAnimation();
        // Still the full 15 after the opening, so the animation's own time is not taken off.
        EXPECT_FLOAT_EQ(menu->GetCountdown(), 15.0f);
        Step(c.elapsed);
        // While counting, a line break follows the question; the text set at opening has only a
        // space there.
        EXPECT_EQ(Shown(), std::wstring(L"Keep this mode?\n ") + c.shown + L" seconds left");
        EXPECT_EQ(gStateAfterClose, 0);
    }
}

// The three ways in turn: 0 lets the time run out, 1 clicks No and 2 presses Escape. All must end
// in the same request.
TEST_F(SaveOptionsMenuTest, TimeoutNoAndEscapeRevertTheMode)
{
    for (int way = 0; way < 3; ++way)
    {
        SCOPED_TRACE(way);
        ResetRequests();
        menu->Open();
        RunAnimation();
        if (way == 0)
        {
            // After 10 of the 15 seconds nothing may happen; the next 5 bring the countdown to
            // exactly zero, which already counts as run out.
            Step(10.0f);
            EXPECT_EQ(gStateAfterClose, 0);
            Step(5.0f);
        }
        else if (way == 1)
        {
            // The middle of BNo is (350, 220), less the 8 units of the resting position.
            Click(350, 212);
            Step();
        }
        else
        {
            TapEscape();
            Step();
        }
        EXPECT_EQ(gStateAfterClose, EGameState::RevertMode);
        EXPECT_EQ(menu->GetAnimState(), -1);
        RunAnimation();
    }
}

// The active and the pending mode differ, so each check below shows that the pending value was
// taken over and stored.
TEST_F(SaveOptionsMenuTest, YesStoresThePendingModeInTheProfileAndGameIni)
{
    gReturnState = EGameState::EscMenu;
    gDevParams.Width = 1024;
    gPendingDevParams = gDevParams;
    gPendingDevParams.Width = 1280;
    gPendingDevParams.Height = 1024;
    gPendingDevParams.FullScreen = 1;
    gPendingDevParams.Wide = 0;
    gPendingDevParams.RefreshRate = 85;
    // The index chosen in the options dialog; Yes has to make it the active one in place of 1.
    gOptionsModeIndex = 2;
    gDisplayModeIndex = 1;
    menu->Open();
    RunAnimation();
    Click(150, 212);
    Step();
    // The player returns to the screen the options were opened from, here the paused game.
    EXPECT_EQ(gStateAfterClose, EGameState::EscMenu);
    EXPECT_EQ(gDevParams.Width, 1280);
    EXPECT_EQ(gDisplayModeIndex, 2);
    SUserInfo stored;
    ASSERT_GE(gUserManager->FindUser(L"Anna", stored), 0);
    EXPECT_EQ(stored.mWidth, 1280);
    EXPECT_EQ(stored.mHeight, 1024);
    EXPECT_EQ(stored.mFullScreen, 1);
    EXPECT_EQ(stored.mWide, 0);
    // Read through a new object with -1 as the default, so a key that was not written fails its
    // check instead of passing as 0.
    CIniFile ini;
    EXPECT_EQ(ini.ReadInt(L"Video", L"Width", -1), 1280);
    EXPECT_EQ(ini.ReadInt(L"Video", L"Height", -1), 1024);
    EXPECT_EQ(ini.ReadInt(L"Video", L"FullScreen", -1), 1);
    EXPECT_EQ(ini.ReadInt(L"Video", L"RefreshRate", -1), 85);
    EXPECT_EQ(ini.ReadInt(L"Video", L"Wide", -1), 0);
}

} // namespace
