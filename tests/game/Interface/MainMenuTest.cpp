// The main menu: its load with the background scene, the intro zoom, the button commands and Escape, the
// greeting, the menu sounds and the hover glows.
#include "Interface/MainMenu.h"

#include "EngineGlobals.h"
#include "Interface/InterfaceBack.h"
#include "MenuFrameFixture.h"
#include "Profiles/UserInfo.h"
#include "RepoPaths.h"

#include <dvkcore/DebugLog.h>
#include <dvkgame/BaseGeometryObject.h>
#include <dvkgame/GUIControls.h>
#include <dvkgame/GameSoundSystem.h>
#include <plat/win32types.h>
#include <plat/wstr.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Runs a real CMainMenu against a scene double that turns the menu's calls into text lines, so
// that a test can ask whether, how often and in what order something was requested. The fixture
// loads a small form from a temporary folder and points gMainMenu at the menu, because the script
// commands behind the buttons reach it through that global. Input is queued first and takes effect
// in the next Step(), which advances the intro before the menu itself. Results are read from the
// recorded calls and from the global request variables, which each test starts with cleared.
constexpr float kPi = 3.1415927f;

// The tests click and hover by these rectangles: the middle of BPlay is ((700 + 900) / 2, (200 +
// 240) / 2) = (800, 220) and that of BExit is (800, 520). Moving a rectangle here means changing
// those coordinates too. Both buttons carry a CommandMove, which the glow tests rely on.
const char* kMenuForm = R"(<Form Name="MainMenu">
  <Button Name="BPlay" Rect="700 200 900 240" Command="MainBCPlay" CommandMove="MainBMoveGreen"/>
  <Button Name="BExit" Rect="700 500 900 540" Command="MainBCExit" CommandMove="MainBMoveExit"/>
  <Label  Name="NameUser" Rect="100 100 300 130"/>
  <Label  Name="Privet" Rect="100 60 300 90" Text="Hello"/>
</Form>)";

// The call log is kept in narrow strings, so wide names are converted to UTF-8 before they are
// joined to a line.
std::string Narrow(const std::wstring& text)
{
    return plat::WideToUtf8(text);
}

// The background scene as the menu drives it: every call recorded, objects made on demand.
class CBackDouble : public CInterfaceBack
{
  public:
    using CInterfaceBack::Load;
    using CInterfaceBack::SetModelRender2D;
    // The result is set from outside before the load; a 0 here is what makes the menu's own Load
    // fail in the failure test.
    int LoadScene(const std::wstring& path) override
    {
        Add("LoadScene " + Narrow(path));
        return loadResult;
    }
    // Overriding one overload hides the inherited ones of the same name, hence the using
    // declarations above for Load and SetModelRender2D.
    int Load(unsigned long) override
    {
        Add("Load");
        return 1;
    }
    int StartBack() override
    {
        Add("StartBack");
        return 1;
    }
    // Updates are counted instead of logged, so the frames a test runs do not fill the list of
    // calls.
    int Update(float, dvkgame::CMouseCursor*) override
    {
        ++updates;
        return 0;
    }
    void Render() override { Add("Render"); }
    void SetRender2DAll(int flag) override { Add("Render2DAll " + std::to_string(flag)); }
    void SetModelRender2D(const std::wstring& name, int flag) override
    {
        Add("Render2D " + Narrow(name) + " " + std::to_string(flag));
    }
    void SetVisibleFlag(const std::wstring& name, int flag) override
    {
        Add("Visible " + Narrow(name) + " " + std::to_string(flag));
    }
    // The last argument is left out of the line, so no test can check it through the log.
    void SetObjectVisible(const std::wstring& name, int flag, const std::wstring& mode, int) override
    {
        Add("Show " + Narrow(name) + " " + std::to_string(flag) + " " + Narrow(mode));
    }
    void SetUseSceneMatrix(const std::wstring& name, int flag) override
    {
        Add("SceneMatrix " + Narrow(name) + " " + std::to_string(flag));
    }
    // std::to_string prints six decimals, so an alpha of 0 is logged as "0.000000" and
    // expectations must be written that way.
    void SetObjectAlpha(const std::wstring& name, float alpha) override
    {
        Add("Alpha " + Narrow(name) + " " + std::to_string(alpha));
    }
    void StartAlphaFadeByName(const std::wstring& name, const std::wstring& mode) override
    {
        Add("Fade " + Narrow(name) + " " + Narrow(mode));
    }
    // Keeps just the latest matrix, which ExpectFormZoom compares with the form's own zoom.
    void SetSceneMatrix(const dvkmath::Mat4f& matrix) override { sceneMatrix = matrix; }
    dvkgame::CBaseGeometryObject* GetObjectModel(const std::wstring& name) override
    {
        // The index operator inserts an empty pointer for a new name, which is then filled. Later
        // calls with that name return the same object, so a test can read back the position and
        // scale the menu gave it. The map owns the objects, and they live as long as the double.
        auto& model = models[name];
        if (!model)
            model = std::make_unique<dvkgame::CBaseGeometryObject>();
        return model.get();
    }

    void Add(std::string call) { calls.push_back(std::move(call)); }
    bool Has(const std::string& call) const
    {
        // Matches the whole line, not a part of it: name, flag and number format must all agree.
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    int Count(const std::string& call) const
    {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }

    int loadResult = 1;
    int updates = 0;
    std::vector<std::string> calls;
    dvkmath::Mat4f sceneMatrix;
    std::map<std::wstring, std::unique_ptr<dvkgame::CBaseGeometryObject>> models;
};

// The menu with the recording scene in place of the real one.
class CTestMainMenu : public CMainMenu
{
  public:
    using CMainMenu::CMainMenu;
    // Copied into the scene when CreateBack() runs, so it must be set before Load; changing it
    // later has no effect on an existing scene.
    int sceneLoadResult = 1;
    // The cast is unchecked and holds because CreateBack() makes no other type. A null scene stays
    // null, which lets a test assert on it.
    CBackDouble* Back() const { return static_cast<CBackDouble*>(GetBack()); }

  protected:
    std::unique_ptr<CInterfaceBack> CreateBack() override
    {
        auto back = std::make_unique<CBackDouble>();
        back->loadResult = sceneLoadResult;
        return back;
    }
};

// The sounds started and their volumes, in order.
class CSoundDouble : public dvkgame::CGameSoundSystem
{
  public:
    // Writes name, fade and restart flag into one line, in the same list as the volumes, so that
    // the order between starting sounds and setting their volumes can be checked as well.
    int PlaySoundLoop(const std::wstring& name, float fadeIn, int restart) override
    {
        calls.push_back("Loop " + Narrow(name) + " " + std::to_string(fadeIn) + " " +
                        std::to_string(restart));
        return 1;
    }
    void SetSoundVolume(const std::wstring& name, float volume) override
    {
        calls.push_back("Volume " + Narrow(name) + " " + std::to_string(volume));
    }
    std::vector<std::string> calls;
};

// Owns the menu under test and keeps the globals it works with in step with its lifetime.
class MainMenuTest : public menutest::MenuTest
{
  protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        // Starts from an empty profile, so a test that needs a player name sets one itself.
        gCurrentUser = SUserInfo();
        menu = std::make_unique<CTestMainMenu>(systems, nullptr);
        // Set before the load, and needed by the tests that run script commands, since those have
        // no other way to the menu.
        gMainMenu = menu.get();
        path = tmp.Write("Interface/MainMenu.xml", kMenuForm);
        // A negative result means failure. The assertion ends the set-up there, so no test body
        // runs on a menu without its form or scene.
        ASSERT_GE(menu->Load(path.wstring().c_str(), 3), 0);
    }
    void TearDown() override
    {
        // Cleared before the menu is destroyed, so the global does not point at a dead object.
        gMainMenu = nullptr;
        menu.reset();
        // The sound double is a local of its test, so the global must not carry its address into
        // the next one.
        gSoundSystem = nullptr;
        gCurrentUser = SUserInfo();
        MenuTest::TearDown();
    }

    // One frame in a fixed order: the queued input is taken over, then the intro moves on, then
    // the menu reacts. An intro that ends in this call therefore no longer blocks the menu's
    // update in the same frame.
    void Step(float dt = 0.02f)
    {
        Frame();
        menu->UpdateIntro(dt, nullptr);
        menu->Update(dt, nullptr);
    }

    // Checks that form and scene zoom together. The form's scale s must appear in the matrix at
    // [0][0] and [2][2], while [1][1] stays 1, so the scene is scaled in x and z but not in y. The
    // shift sits in the fourth row, x at [3][0] and z at [3][2], with no shift in y.
    void ExpectFormZoom(float s, float x, float z)
    {
        EXPECT_NEAR(menu->GetScaleX(), s, 1e-4f);
        EXPECT_NEAR(menu->GetScaleY(), s, 1e-4f);
        const dvkmath::Vec3f p = menu->GetPosition3D();
        EXPECT_NEAR(p.x, x, 1e-2f);
        EXPECT_NEAR(p.z, z, 1e-2f);
        const dvkmath::Mat4f& m = menu->Back()->sceneMatrix;
        EXPECT_NEAR(m.m[0][0], s, 1e-4f);
        EXPECT_NEAR(m.m[2][2], s, 1e-4f);
        EXPECT_FLOAT_EQ(m.m[1][1], 1.0f);
        EXPECT_FLOAT_EQ(m.m[3][3], 1.0f);
        EXPECT_NEAR(m.m[3][0], x, 1e-2f);
        EXPECT_NEAR(m.m[3][2], z, 1e-2f);
        EXPECT_FLOAT_EQ(m.m[3][1], 0.0f);
    }

    std::unique_ptr<CTestMainMenu> menu;
    std::filesystem::path path;
};

// A freshly loaded menu counts as having its intro done: state 0 together with IsIntroDone() 1.
// The intro begins only with StartIntro().
TEST_F(MainMenuTest, LoadingReadsTheFormAndItsBackgroundScene)
{
    ASSERT_NE(menu->Back(), nullptr);
    EXPECT_TRUE(menu->Back()->Has("LoadScene Data\\Interface\\Main_menu_window.xml"));
    EXPECT_EQ(menu->GetIntroState(), 0);
    EXPECT_EQ(menu->IsIntroDone(), 1);
    const dvkmath::Vec3f pivot = menu->GetOpornPoint2D();
    EXPECT_FLOAT_EQ(pivot.x, 512.0f);
    EXPECT_FLOAT_EQ(pivot.y, 384.0f);
}

// Uses a second menu, because the fixture's own one has already been loaded with success. The log
// is emptied first so that the message found must come from this load.
TEST_F(MainMenuTest, ASceneThatFailsToLoadFailsTheMenuWithItsMessage)
{
    dvkcore::ClearLogReports();
    CTestMainMenu failing(systems, nullptr);
    failing.sceneLoadResult = 0;
    // The scene reports 0, not a negative number, and the menu still has to turn that into a
    // negative result.
    EXPECT_LT(failing.Load(path.wstring().c_str(), 3), 0);
    const auto reports = dvkcore::GetLogReports();
    EXPECT_TRUE(std::any_of(reports.begin(), reports.end(),
                            [](const dvkcore::SLogReport& r)
                            { return r.message.find(L"MainMenu. Load back.") != std::wstring::npos; }));
    // Points the global at the fixture's menu again after a second menu was built beside it.
    gMainMenu = menu.get();
}

// The glow is switched on first; otherwise the 0 expected after Release would prove nothing.
TEST_F(MainMenuTest, ReleaseDropsTheSceneAndTheGlows)
{
    menu->GlowExitOn();
    menu->Release(0);
    EXPECT_EQ(menu->GetBack(), nullptr);
    EXPECT_EQ(menu->IsGlowExitOn(), 0);
    menu->GlowExitOff(); // no scene: skipped
}

// Runs the commands through the script by name, without form or mouse. Play and Change depend on
// the profile name: with "Anna" Play leads to the game, with an empty name to the name entry.
TEST_F(MainMenuTest, CommandsRequestTheirScreensByProfile)
{
    struct SCase
    {
        const wchar_t* command;
        const wchar_t* profile;
        int next;
    };
    const SCase cases[] = {
        {L"MainBCPlay", L"Anna", EGameState::Game},
        {L"MainBCPlay", L"", EGameState::UserNameOnPlay},
        {L"MainBCChange", L"Anna", EGameState::UserMenu},
        {L"MainBCChange", L"", EGameState::UserNameFirstStart},
        {L"MainBCCredits", L"Anna", EGameState::Credits},
        {L"MainBCVideo", L"", EGameState::VideoMenu},
    };
    for (const SCase& c : cases)
    {
        // Reset in each round, so a command that does nothing cannot pass on the value left by the
        // one before.
        gNextGameState = EGameState::MainMenu;
        gCurrentUser.mName = c.profile;
        EXPECT_TRUE(script.Run(c.command, 0));
        EXPECT_EQ(gNextGameState, c.next) << Narrow(c.command) << " '" << Narrow(c.profile) << "'";
        EXPECT_EQ(gExitRequested, 0);
    }

    // Preset to another screen, so the check below shows that the Options command itself writes
    // the return state.
    gReturnState = EGameState::EscMenu;
    script.Run(L"MainBCOptions", 0);
    EXPECT_EQ(gNextGameState, EGameState::Options);
    EXPECT_EQ(gReturnState, EGameState::MainMenu);

    // Exit must raise its own flag and leave the requested screen alone, which is checked against
    // this known value.
    gNextGameState = EGameState::MainMenu;
    script.Run(L"MainBCExit", 0);
    EXPECT_EQ(gExitRequested, 1);
    EXPECT_EQ(gNextGameState, EGameState::MainMenu);

    // Without the menu a command still makes its request.
    gMainMenu = nullptr;
    gCurrentUser.mName = L"Anna";
    script.Run(L"MainBCPlay", 0);
    EXPECT_EQ(gNextGameState, EGameState::Game);
}

// First sends a click and Escape during the intro, then the same inputs after it, so the
// difference can come only from the intro.
TEST_F(MainMenuTest, AClickOnPlayAndEscapeWorkOnlyOutsideTheIntro)
{
    gCurrentUser.mName = L"Anna";
    menu->StartIntro();
    Click(800, 220);
    TapEscape();
    Frame();
    // UpdateIntro is deliberately not called here: the intro stays at its start and Update must
    // return 0 without acting on either input.
    EXPECT_EQ(menu->Update(0.02f, nullptr), 0);
    EXPECT_EQ(gNextGameState, EGameState::MainMenu);
    EXPECT_EQ(gExitRequested, 0);

    // One step of the full phase ends the intro at once, as the duration is pi seconds.
    menu->UpdateIntro(kPi, nullptr); // the intro's last frame
    menu->ShowMenu();
    Click(800, 220);
    Step();
    EXPECT_EQ(gNextGameState, EGameState::Game);

    TapEscape();
    Step();
    EXPECT_EQ(gExitRequested, 1);
}

// Follows the zoom at its start, middle and end. The form's scale runs from 7.16 to 1 and its
// shift from (2323, 275) to (0, 0), all by one eased factor.
TEST_F(MainMenuTest, TheIntroZoomsOutOverPiSecondsAndEndsInItsLastFrame)
{
    menu->StartIntro();
    CBackDouble& back = *menu->Back();
    EXPECT_EQ(menu->GetIntroState(), 1);
    EXPECT_TRUE(back.Has("Render2DAll 0"));
    EXPECT_TRUE(back.Has("Render2D start_screen_fon 1"));
    EXPECT_TRUE(back.Has("SceneMatrix logo_start_screen 0"));
    EXPECT_TRUE(back.Has("Visible loader_shkala_alpha 0"));
    EXPECT_TRUE(back.Has("Show zvezdi_03 1 alpha1+"));
    EXPECT_TRUE(back.Has("Visible logo_main_menu 0"));
    EXPECT_TRUE(back.Has("Alpha glaza_svet_green 0.000000"));
    ExpectFormZoom(7.16f, 2323.0f, 275.0f);

    // Half the intro: the eased factor is one half.
    EXPECT_EQ(menu->UpdateIntro(kPi / 2.0f, nullptr), 1);
    // With the factor at 0.5 the scale is 0.5 + 3.58 = 4.08 and the shift is (1161.5, 137.5). The
    // loader_fon model follows the same factor and stands at -279.5, half of its way.
    ExpectFormZoom(0.5f + 0.5f * 7.16f, 2323.0f / 2, 275.0f / 2);
    EXPECT_NEAR(back.GetObjectModel(L"loader_fon")->GetPosition3D().x, -559.0f / 2, 1e-2f);

    // The frame that passes pi still returns 1, with the final layout; the next one returns 0.
    EXPECT_EQ(menu->UpdateIntro(kPi / 2.0f + 0.01f, nullptr), 1);
    ExpectFormZoom(1.0f, 0.0f, 0.0f);
    EXPECT_EQ(menu->GetIntroState(), 0);
    EXPECT_EQ(menu->GetRender2D(), 1);
    EXPECT_TRUE(back.Has("Render2DAll 1"));
    EXPECT_TRUE(back.Has("Visible logo_main_menu 1"));
    EXPECT_TRUE(back.Has("Visible logo_start_screen 0"));
    // The models keep what the last intro frame gave them, so their final places are read after
    // the intro has ended.
    dvkgame::CBaseGeometryObject* logo = back.GetObjectModel(L"logo_start_screen");
    EXPECT_NEAR(logo->GetPosition3D().x, 36.0f, 1e-3f);
    EXPECT_NEAR(logo->GetPosition3D().z, 170.0f, 1e-3f);
    EXPECT_NEAR(logo->GetScale().x, 0.65f, 1e-5f);
    EXPECT_NEAR(logo->GetScale().z, 0.65f, 1e-5f);
    EXPECT_NEAR(back.GetObjectModel(L"start_screen_fon")->GetPosition3D().x, -559.0f, 1e-2f);

    // Counted before and after one more call, to show that a finished intro returns 0 and yet
    // updates the scene exactly once.
    const int updates = back.updates;
    EXPECT_EQ(menu->UpdateIntro(0.02f, nullptr), 0);
    EXPECT_EQ(back.updates, updates + 1); // the scene still animates
}

// Calls ShowMenu() right after StartIntro(), so it must end an intro that has not advanced at all.
TEST_F(MainMenuTest, ShowMenuEndsAnIntroAndStartsTheEightLoopsWithTheirVolumes)
{
    CSoundDouble sound;
    gSoundSystem = &sound;
    menu->StartIntro();
    menu->ShowMenu();
    EXPECT_EQ(menu->GetIntroState(), 0);
    // Compared as a whole list: eight loops with a fade of 2 and no restart, then eight volumes in
    // the same order of names. An extra, missing or swapped call fails the test.
    const std::vector<std::string> expected = {
        "Loop Music_Menu 2.000000 0",  "Loop AS_Peshera 2.000000 0",  "Loop AS_Ogon_L 2.000000 0",
        "Loop AS_Ogon_R 2.000000 0",   "Loop AS_Portal_L 2.000000 0", "Loop AS_Portal_R 2.000000 0",
        "Loop AS_Myshi 2.000000 0",    "Loop AS_Pobereje 2.000000 0", "Volume Music_Menu 0.300000",
        "Volume AS_Peshera 0.620000",  "Volume AS_Ogon_L 0.020000",   "Volume AS_Ogon_R 0.020000",
        "Volume AS_Portal_L 0.150000", "Volume AS_Portal_R 0.100000", "Volume AS_Myshi 0.110000",
        "Volume AS_Pobereje 0.130000"};
    EXPECT_EQ(sound.calls, expected);
}

// The name label is emptied, while the greeting beside it is hidden through its visible flag. Both
// are checked in each direction, so a flag that is never set back would show.
TEST_F(MainMenuTest, TheGreetingShowsTheProfileNameAndHidesWithoutOne)
{
    // The cast gives null when the control is missing or is no label, which the assertion below
    // catches before it is used.
    auto* name = dynamic_cast<dvkgame::CGUILabel*>(menu->GetChild(L"NameUser"));
    dvkgame::CGUIBaseObject* privet = menu->GetChild(L"Privet");
    ASSERT_NE(name, nullptr);
    ASSERT_NE(privet, nullptr);
    gCurrentUser.mName = L"Anna";
    menu->UpdateGreeting();
    EXPECT_EQ(name->GetText(), L"Anna");
    EXPECT_EQ(privet->GetVisible(), 1);
    gCurrentUser.mName.clear();
    menu->UpdateGreeting();
    EXPECT_EQ(name->GetText(), L"");
    EXPECT_EQ(privet->GetVisible(), 0);
}

TEST_F(MainMenuTest, AGlowLightsWhileItsButtonIsHoveredAndGoesOutInTheFirstFrameWithout)
{
    menu->ShowMenu();
    CBackDouble& back = *menu->Back();
    // The pointer stays where it was moved, so one move covers both following steps. The second
    // step is there to show that the fade is not started again.
    feed.Move(800, 520); // over Exit
    Step();
    Step();
    EXPECT_EQ(menu->IsGlowExitOn(), 1);
    EXPECT_EQ(back.Count("Fade glaza_svet_exit alpha2+"), 1); // not restarted while hovered
    EXPECT_TRUE(back.Has("Visible glaza_svet_exit 1"));
    EXPECT_EQ(back.Count("Fade glaza_svet_exit alpha2-"), 0);

    feed.Move(800, 220); // over Play: the exit glow goes out, the green one comes
    // A single step must do both, put out the old glow and light the new one.
    Step();
    EXPECT_EQ(menu->IsGlowExitOn(), 0);
    EXPECT_EQ(menu->IsGlowGreenOn(), 1);
    EXPECT_EQ(back.Count("Fade glaza_svet_exit alpha2-"), 1);
    EXPECT_EQ(back.Count("Fade glaza_svet_green alpha2+"), 1);

    // Away from both buttons. Two steps run, but the fade out may be logged once only.
    feed.Move(10, 10);
    Step();
    Step();
    EXPECT_EQ(menu->IsGlowGreenOn(), 0);
    EXPECT_EQ(back.Count("Fade glaza_svet_green alpha2-"), 1);
}

// The demo form binds each button to its command and Play and Exit to the glows.
TEST_F(MainMenuTest, TheShippedFormsButtonsRequestTheirScreensAndLightTheGlows)
{
    // Loads the demo form into the menu that the fixture has already loaded with its own, so the
    // names and commands now come from the real data.
    const auto shipped = dvktest::DemoData() / "Interface" / "MainMenu.xml";
    ASSERT_GE(menu->Load(shipped.wstring().c_str(), 3), 0);
    menu->ShowMenu();
    ASSERT_NE(menu->GetChild(L"NameUser"), nullptr);
    ASSERT_NE(menu->GetChild(L"Privet"), nullptr);
    gCurrentUser.mName = L"Anna";
    struct SCase
    {
        const wchar_t* button;
        int next;
        int exit;
        int glowGreen;
        int glowExit;
    };
    // Each row names the request and the glows expected after one click. BChange follows BPlay and
    // expects no green glow, so the glow of one row must be gone within the single step of the
    // next.
    const SCase cases[] = {
        {L"BPlay", EGameState::Game, 0, 1, 0},       {L"BChange", EGameState::UserMenu, 0, 0, 0},
        {L"BOptions", EGameState::Options, 0, 0, 0}, {L"BCredits", EGameState::Credits, 0, 0, 0},
        {L"BVideo", EGameState::VideoMenu, 0, 0, 0}, {L"BExit", EGameState::MainMenu, 1, 0, 1},
    };
    for (const SCase& c : cases)
    {
        gNextGameState = EGameState::MainMenu;
        gExitRequested = 0;
        dvkgame::CGUIBaseObject* button = menu->GetChild(c.button);
        ASSERT_NE(button, nullptr) << Narrow(c.button);
        // The click point is taken from the button's rectangle on screen, so the test does not
        // depend on where the form places it.
        const dvkmath::Rect2f rect = button->GetRectScreen();
        const int x = static_cast<int>((rect.left + rect.right) / 2);
        const int y = static_cast<int>((rect.top + rect.bottom) / 2);
        Click(x, y);
        Step();
        EXPECT_EQ(gNextGameState, c.next) << Narrow(c.button);
        EXPECT_EQ(gExitRequested, c.exit) << Narrow(c.button);
        EXPECT_EQ(menu->IsGlowGreenOn(), c.glowGreen) << Narrow(c.button);
        EXPECT_EQ(menu->IsGlowExitOn(), c.glowExit) << Narrow(c.button);
    }
}

// A control of the form that notes its drawing among the scene's calls.
class CNotingControl : public dvkgame::CGUIBaseObject
{
  public:
    CNotingControl(const dvkgame::SGuiSystems& systems, CBackDouble& back)
        : CGUIBaseObject(systems, nullptr), mBack(back)
    {
    }
    void Render() override { mBack.Add("form control"); }

  private:
    // A reference to the scene the menu owns, used only while drawing; the scene must exist
    // whenever this control is drawn.
    CBackDouble& mBack;
};

TEST_F(MainMenuTest, TheSceneIsDrawnUnderTheForm)
{
    menu->AddChild(std::make_unique<CNotingControl>(systems, *menu->Back()));
    // Loading has already logged calls, and the comparison below is with the complete list.
    menu->Back()->calls.clear();
    menu->Render();
    const std::vector<std::string> expected = {"Render", "form control"};
    EXPECT_EQ(menu->Back()->calls, expected);
}

} // namespace
