// The screen state machine against menu and logic doubles: the quit dialog, the state change with its
// leave and enter actions, the display-mode steps, the profile list's settings and the speed keys.
#include "GameState.h"

#include "AppConfig.h"
#include "AppGlobals.h"
#include "Game.h"
#include "GameApp.h"
#include "IniFile.h"
#include "Logic/Logic.h"
#include "LogicLink.h"
#include "MenuDoubles.h"
#include "Profiles/UserInfo.h"
#include "Profiles/UserManager.h"
#include "TempDir.h"

#include <plat/fs.h>
#include <plat/wstr.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace
{

using namespace EGameState;
using statetest::gCalls;

// The game with the speed keys of the test in place of the keyboard's.
class CTestGame : public CGame
{
  public:
    // Handed out unchanged on every read, so a key set here counts as held over all later updates
    // until the test clears it.
    SSpeedKeys keys;

  protected:
    SSpeedKeys ReadSpeedKeys() const override { return keys; }
};

// The state machine works on globals, so the fixture's main work is to put them into a known state
// before each test and to take them back afterwards. A test usually calls Enter to stand in a
// state, writes gNextGameState to ask for another, and then calls ApplyStateChange for the bare
// change or Frame for a whole pass of the main loop. What the menus and the logic were asked to do
// is read from gCalls.
class GameStateTest : public ::testing::Test
{
  protected:
    // The old save root is copied in the initialiser list because the body overwrites it. The body
    // also runs after mGame is built, so gUserManager is set when the game object, which starts
    // without profiles, can no longer clear it.
    GameStateTest() : mEnv("XDG_DATA_HOME", (mTemp.Path() / "data").c_str()), mOldRoot(gSaveRoot)
    {
        std::filesystem::create_directories(Root());
        gSaveRoot = plat::Utf8ToWide(Root().string());
        gIniFileName = L"game.ini";
        plat::fs::InvalidateCache();
        ResetGlobals();
        mUsers = std::make_unique<CUserManager>();
        gUserManager = mUsers.get();
        auto logic = std::make_unique<statetest::CLogicDouble>();
        // The raw pointer has to be taken before the move, since the game owns the double from
        // then on. It must not be used after a test installs another link in mGame.
        mLogic = logic.get();
        mGame.SetLogicLink(std::move(logic));

        gDevParams = {};
        gDevParams.FullScreen = 0;
        gDevParams.Width = 1024;
        gDevParams.Height = 768;
        gDevParams.RefreshRate = 60;
        gPendingDevParams = gDevParams;
        gDisplayModes.clear();
        // Each entry is width, height and the refresh rates for that size. The names below run
        // parallel to it by index, so both lists have to change together. The active 1024 x 768 is
        // index 1 and has 60 as its single rate.
        gDisplayModes.Modes = {{800, 600, {60, 75}}, {1024, 768, {60}}, {1280, 1024, {60, 75, 85}}};
        gDisplayModeNames = {L"800 x 600", L"1024 x 768", L"1280 x 1024"};
    }

    ~GameStateTest() override
    {
        // The global is cleared before the manager is freed. mGame and mMenus are destroyed after
        // this body, and by then gUserManager no longer points at a dead object.
        gUserManager = nullptr;
        mUsers.reset();
        ResetGlobals();
        gDisplayModes.clear();
        gDisplayModeNames.clear();
        gSaveRoot = mOldRoot;
    }

    // Current and next state get the same value, which means that no change is waiting. gCalls,
    // the volumes and the display settings are left alone, so a test that looks at the calls of
    // one step empties gCalls itself.
    static void ResetGlobals()
    {
        gGameState = gNextGameState = Loading;
        gReturnState = gStateAfterClose = gStateBeforeExitMenu = MainMenu;
        gExitRequested = gExitMenuShown = 0;
        gGameSpeed = 1.0f;
        gCheatOn = 0;
        gVideoReInitRequest = gVideoReInitResult = 0;
        gCurrentUser = SUserInfo{};
    }

    std::filesystem::path Root() const { return mTemp.Path() / "data" / "Game"; }

    // Puts the machine straight into a state without running any leave or enter action. Writing
    // gNextGameState afterwards is what makes a change due, and its leave action is then that of
    // the state given here.
    static void Enter(int state) { gGameState = gNextGameState = state; }

    // A current profile that the users manager holds, with the active display settings.
    void MakeCurrentProfile(const wchar_t* name)
    {
        // The profile starts out equal to the active display settings, so closing the profile list
        // finds no difference. Tests that need one alter gCurrentUser or gDevParams after this
        // call.
        gCurrentUser = SUserInfo{};
        gCurrentUser.mName = name;
        gCurrentUser.mWidth = gDevParams.Width;
        gCurrentUser.mHeight = gDevParams.Height;
        gCurrentUser.mFullScreen = gDevParams.FullScreen;
        gCurrentUser.mWide = gDevParams.Wide;
        gUserManager->SaveUser(gCurrentUser);
    }

    SUserInfo StoredProfile(const wchar_t* name) const
    {
        SUserInfo stored;
        // A fatal ASSERT cannot be used in a function that returns a value. If the name is not
        // found, the test is marked as failed and the caller gets a default profile.
        EXPECT_GE(gUserManager->FindUser(name, stored), 0);
        return stored;
    }

    // One pass of the main loop: the update, the render unless a display-mode request waits, then the
    // main loop's service of a waiting request, which reports `serveResult`.
    int Frame(int serveResult = 0, float dt = 0.05f)
    {
        const int result = mGame.Update(dt);
        // An update result of 0 ends the program, so nothing is drawn and no display-mode request
        // is served in that pass.
        if (result == 0)
            return 0;
        // A result lives for one update. It is set at the end of a pass, read by the update of the
        // next one and cleared here, so a test has to give the result to the Frame in which the
        // request is raised.
        gVideoReInitResult = 0;
        if (gVideoReInitRequest == 0)
            mGame.Render();
        // Checked again after the render because the state change happens there and may raise the
        // request. The results used by the tests are 0 when the new mode was taken, 1 when it was
        // refused and 2 when the previous mode is back.
        if (gVideoReInitRequest != 0)
        {
            gVideoReInitRequest = 0;
            gVideoReInitResult = serveResult;
        }
        return result;
    }

    // Declared before mEnv because members are built in this order and mEnv needs the directory's
    // path. On the way out the order is reversed, so the directory goes last.
    dvktest::TempDir mTemp;
    dvktest::ScopedEnv mEnv;
    std::wstring mOldRoot;
    std::unique_ptr<CUserManager> mUsers;
    statetest::SMenuDoubles mMenus;
    CTestGame mGame;
    statetest::CLogicDouble* mLogic = nullptr;
};

// ---------------------------------------------------------------- request-only values

struct SRequestCase
{
    int request;
    int becomes;
    const char* call; // what the enter action calls, or null
};

// Every case starts in Game, also those that end there. That way a request such as BackToGame is
// shown to arrive in Game without running the start of a new game, even though the state is
// formally entered.
TEST_F(GameStateTest, RequestOnlyValuesNeverBecomeCurrent)
{
    const SRequestCase cases[] = {
        {EscMenuReset, EscMenu, "EscMenu.ShowOpened"},
        {RequestWide, ReInitWide, nullptr},
        {RequestMode, ReInitMode, nullptr},
        {RevertMode, RevertModeWait, nullptr},
        {EscMenuExit, Game, "Logic.ExitToMenu"},
        {EscMenuContinue, Game, "Logic.Continue"},
        {BackToGame, Game, nullptr},
        {AfterIntro, UserNameFirstStart, "UserNameMenu.Open"},
    };
    for (const SRequestCase& c : cases)
    {
        SCOPED_TRACE(c.request);
        EXPECT_TRUE(IsRequestOnlyState(c.request));
        gCalls = {};
        Enter(Game);
        gNextGameState = c.request;
        mGame.ApplyStateChange();
        EXPECT_EQ(gGameState, c.becomes);
        EXPECT_EQ(gNextGameState, c.becomes) << "the request must not be entered again";
        if (c.call)
        {
            EXPECT_EQ(gCalls.Count(c.call), 1);
        }
        EXPECT_FALSE(gCalls.Has("Logic.StartGame")) << "returning to the game does not start it anew";
    }
}

TEST_F(GameStateTest, DisplayModeRequestsAskTheMainLoop)
{
    gDevParams.Width = 800;
    // The widths are set apart (800 active, 1280 pending), so the equality checked at the end
    // cannot hold unless one of the steps copies the settings.
    gPendingDevParams.Width = 1280;
    const struct
    {
        int request;
        int videoRequest;
    } cases[] = {{RequestWide, 2}, {RequestMode, 1}, {RevertMode, 3}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.request);
        gVideoReInitRequest = 0;
        Enter(Options);
        gNextGameState = c.request;
        mGame.ApplyStateChange();
        EXPECT_EQ(gVideoReInitRequest, c.videoRequest);
    }
    EXPECT_EQ(gPendingDevParams, gDevParams) << "going back asks for the active settings";
}

TEST_F(GameStateTest, IntroEndGoesToTheMainMenuWithAProfile)
{
    MakeCurrentProfile(L"Anna");
    // The active mode changes after the profile was stored with 1024 x 768. A stored width of 1280
    // can therefore come from nothing but a save made during the state change.
    gDevParams.Width = 1280;
    gDevParams.Height = 1024;
    Enter(MainMenuIntro);
    gNextGameState = AfterIntro;
    mGame.ApplyStateChange();
    EXPECT_EQ(gGameState, MainMenu);
    EXPECT_TRUE(gCalls.Has("MainMenu.ShowMenu"));
    EXPECT_EQ(StoredProfile(L"Anna").mWidth, 1280) << "the profile takes the active mode and is saved";
}

// ---------------------------------------------------------------- quit dialog

struct SCloseCase
{
    int state;
    bool opens;
};

// The three refused states are the intro, the confirmation of a new mode and the exit itself. Even
// there the request must be consumed, or the dialog would pop up later in some other state.
TEST_F(GameStateTest, CloseRequestOpensTheQuitDialogOnlyWhereAllowed)
{
    const SCloseCase cases[] = {
        {Loading, true},        {ReInitMode, true},     {ReInitWide, true}, {RevertModeWait, true},
        {MainMenu, true},       {Options, true},        {Credits, true},    {UserMenu, true},
        {UserName, true},       {UserNameOnPlay, true}, {Game, true},       {EscMenu, true},
        {UserDelete, true},     {UserExist, true},      {VideoMenu, true},  {UserNameFirstStart, true},
        {MainMenuIntro, false}, {SaveOptions, false},   {Exit, false},
    };
    for (const SCloseCase& c : cases)
    {
        SCOPED_TRACE(c.state);
        gCalls = {};
        // The previous case may have left its dialog showing, which would keep this case from
        // opening one of its own.
        gExitMenuShown = 0;
        Enter(c.state);
        mGame.RequestExit();
        mGame.Update(0.05f);
        EXPECT_EQ(gExitRequested, 0) << "the request is used up either way";
        EXPECT_EQ(gExitMenuShown, c.opens ? 1 : 0);
        EXPECT_EQ(gCalls.Count("ExitMenu.Open"), c.opens ? 1 : 0);
        if (c.opens)
        {
            EXPECT_EQ(gStateBeforeExitMenu, c.state);
        }
        // The logic is paused when the dialog covers the running game. Over EscMenu no second
        // pause is expected, as the game is already paused there.
        EXPECT_EQ(gCalls.Has("Logic.Pause"), c.opens && c.state == Game);
    }
}

TEST_F(GameStateTest, NoStateChangeWhileTheQuitDialogShows)
{
    Enter(MainMenu);
    mGame.RequestExit();
    Frame();
    ASSERT_EQ(gExitMenuShown, 1);

    // A change asked for under the dialog has to wait. gNextGameState differs from gGameState
    // during all three frames, yet the state stays MainMenu and the credits are not opened, while
    // the dialog is updated and drawn once in each frame.
    gNextGameState = Credits;
    gCalls = {};
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(gGameState, MainMenu);
    EXPECT_FALSE(gCalls.Has("CreditsMenu.Open"));
    EXPECT_FALSE(gCalls.Has("MainMenu.Update")) << "the screen below only keeps its background alive";
    EXPECT_EQ(gCalls.Count("MainMenu.UpdateIntro"), 3);
    EXPECT_EQ(gCalls.Count("ExitMenu.Update"), 3);
    EXPECT_EQ(gCalls.Count("ExitMenu.Render"), 3);

    // The dialog closes handing over a state: the change happens in that frame's render.
    gStateAfterClose = Credits;
    mMenus.exitMenu.closeOnNextUpdate = true;
    Frame();
    EXPECT_EQ(gExitMenuShown, 0);
    EXPECT_EQ(gGameState, Credits);
    EXPECT_TRUE(gCalls.Has("CreditsMenu.Open"));
}

TEST_F(GameStateTest, QuitDialogOverTheGamePausesAndResumesTheLogic)
{
    Enter(Game);
    mGame.RequestExit();
    Frame();
    EXPECT_TRUE(gCalls.Has("Logic.Pause"));
    gCalls = {};
    Frame();
    EXPECT_TRUE(gCalls.Has("Logic.UpdatePaused"));
    EXPECT_FALSE(gCalls.Has("Logic.Update"));
    EXPECT_TRUE(gCalls.Has("Logic.Render")) << "the game stays drawn under the dialog";

    // The state under the dialog stays current while it shows, so handing over Game is no state
    // change. The sounds resume, but the enter action that would start a new game does not run.
    gStateAfterClose = Game; // "No": back to the state under the dialog
    mMenus.exitMenu.closeOnNextUpdate = true;
    gCalls = {};
    Frame();
    EXPECT_EQ(gCalls.Count("Logic.ResumeSounds"), 1);
    EXPECT_EQ(gGameState, Game);
    EXPECT_FALSE(gCalls.Has("Logic.StartGame"));
}

TEST_F(GameStateTest, QuitDialogYesEndsTheProgram)
{
    Enter(MainMenu);
    mGame.RequestExit();
    Frame();
    // Ending takes two passes: the frame in which the dialog closes enters Exit in its render, and
    // the update after that returns 0.
    gStateAfterClose = Exit;
    mMenus.exitMenu.closeOnNextUpdate = true;
    Frame();
    EXPECT_EQ(gGameState, Exit);
    EXPECT_EQ(mGame.Update(0.05f), 0);
}

// With no dialog to ask, the request leads straight to Exit. The stale Game value matters for the
// check on gStateBeforeExitMenu: ResetGlobals leaves MainMenu there, so without it the check would
// pass even if nothing were written.
TEST_F(GameStateTest, WithoutAQuitDialogACloseRequestQuits)
{
    gExitMenu = nullptr;
    Enter(MainMenu);
    gStateBeforeExitMenu = Game; // left from an earlier quit dialog
    mGame.RequestExit();
    Frame();
    EXPECT_EQ(gExitMenuShown, 0);
    EXPECT_EQ(gGameState, Exit);
    // The quit saves as over the screen it was asked on.
    EXPECT_EQ(gStateBeforeExitMenu, MainMenu);
    EXPECT_EQ(mGame.Update(0.05f), 0);
}

// A quit signal is answered through the quit dialog's Yes, over any screen (also those where the close
// request is dropped), and the game ends with the next frame.
TEST_F(GameStateTest, QuitSignalAnswersYesInTheQuitDialogOverAnyScreen)
{
    for (const int state : {MainMenu, MainMenuIntro, Loading, UserMenu, Game, EscMenu, SaveOptions})
    {
        SCOPED_TRACE(state);
        ResetGlobals();
        // A new game object for each state keeps the exit of one pass from reaching into the next.
        // It gets its own logic double, so mLogic says nothing about the calls made here.
        CTestGame game;
        game.SetLogicLink(std::make_unique<statetest::CLogicDouble>());
        gCalls = {};
        Enter(state);
        game.QuitOnSignal();
        EXPECT_EQ(gCalls.Count("ExitMenu.Open"), 1);
        EXPECT_EQ(gStateBeforeExitMenu, state);
        EXPECT_EQ(gStateAfterClose, Exit);
        EXPECT_EQ(gExitMenuShown, 0) << "the dialog has closed at once";
        int frames = 0;
        // The expected course is one update that returns non-zero, one render that enters Exit and
        // a second update that returns 0, which gives frames = 1. The limit of 3 just stops a
        // failing run from looping for ever.
        while (frames < 3 && game.Update(0.05f) != 0)
        {
            game.Render();
            ++frames;
        }
        EXPECT_EQ(gGameState, Exit);
        EXPECT_LE(frames, 1);
    }
}

TEST_F(GameStateTest, QuitSignalWhileTheQuitDialogShowsOrWithoutOneEndsTheGame)
{
    Enter(MainMenu);
    mGame.RequestExit();
    Frame();
    ASSERT_EQ(gExitMenuShown, 1);
    // gCalls is not emptied after the dialog was opened by the close request, so the count of 1
    // below is that first opening. Opening it again for the signal would make it 2.
    mGame.QuitOnSignal();
    EXPECT_EQ(gCalls.Count("ExitMenu.Open"), 1) << "the open dialog is answered, not opened again";
    EXPECT_EQ(gStateAfterClose, Exit);
    Frame();
    EXPECT_EQ(gGameState, Exit);

    ResetGlobals();
    gExitMenu = nullptr;
    CTestGame game;
    Enter(MainMenu);
    game.QuitOnSignal();
    game.Update(0.05f);
    game.Render();
    EXPECT_EQ(gGameState, Exit);
}

// ---------------------------------------------------------------- display-mode steps

class ModeStepTest : public GameStateTest
{
  protected:
    // The options dialog asked for 1280 x 1024 over the main menu; the main loop has tried it.
    void RequestNewMode()
    {
        MakeCurrentProfile(L"Anna");
        Enter(Options);
        gReturnState = MainMenu;
        // The pending settings start as a copy of the active ones, so only size and rate differ.
        // gDevParams keeps the old mode, which is what the way back relies on. Nothing is entered
        // yet: the caller's next Frame does that.
        gPendingDevParams = gDevParams;
        gPendingDevParams.Width = 1280;
        gPendingDevParams.Height = 1024;
        gPendingDevParams.RefreshRate = 85;
        gNextGameState = RequestMode;
    }
};

TEST_F(ModeStepTest, NewModeThatWorksAsksForConfirmation)
{
    RequestNewMode();
    Frame(0); // enters 11; the main loop takes the new mode
    ASSERT_EQ(gGameState, ReInitMode);
    gCalls = {};
    // The update of this frame sees the result 0 of the previous one. It has the logic and the
    // menus re-initialised and moves on to the confirmation, not yet to gReturnState.
    Frame();
    EXPECT_TRUE(gCalls.Has("Logic.ReInit"));
    EXPECT_TRUE(gCalls.Has("MainMenu.ReInit"));
    EXPECT_EQ(gGameState, SaveOptions);
    EXPECT_TRUE(gCalls.Has("SaveOptionsMenu.Open"));
}

// The way back takes three frames. The first enters ReInitMode and gets result 1. The second sees
// it, puts the active settings into the pending ones and asks again, staying in the same state,
// and gets 2. The third sees 2, re-initialises the logic and enters gReturnState. Until the old
// mode is back the logic must not be re-initialised, hence the check after the second frame.
TEST_F(ModeStepTest, NewModeThatFailsGoesBackAndReturns)
{
    const dvkcore::SDevInitParams active = gDevParams;
    RequestNewMode();
    Frame(1); // enters 11; the render device refuses the new mode
    ASSERT_EQ(gGameState, ReInitMode);

    gCalls = {};
    Frame(2); // asks for the previous mode, which the main loop restores
    EXPECT_EQ(gGameState, ReInitMode);
    EXPECT_EQ(gPendingDevParams, active);
    EXPECT_FALSE(gCalls.Has("Logic.ReInit"));

    Frame();
    EXPECT_TRUE(gCalls.Has("Logic.ReInit"));
    EXPECT_EQ(gGameState, MainMenu) << "back to the screen under the options";
    EXPECT_EQ(gDevParams, active);
    EXPECT_EQ(StoredProfile(L"Anna").mWidth, 1024);
    EXPECT_EQ(CIniFile().ReadInt(L"Video", L"Width", 0), 1024);
}

TEST_F(ModeStepTest, RevertWaitWithThePreviousModeBackReturns)
{
    MakeCurrentProfile(L"Anna");
    // BackToGame is a request-only value, so the return state itself is never current: entering it
    // yields Game.
    gReturnState = BackToGame;
    Enter(SaveOptions);
    gNextGameState = RevertMode;
    Frame(2);
    ASSERT_EQ(gGameState, RevertModeWait);
    // A width of 1 would turn up in the store if the profile were saved without first taking over
    // the active settings.
    gCurrentUser.mWidth = 1;
    Frame();
    EXPECT_TRUE(gCalls.Has("Logic.ReInit"));
    EXPECT_EQ(gGameState, Game) << "a return state of 97 means the game";
    EXPECT_EQ(StoredProfile(L"Anna").mWidth, gDevParams.Width);
}

TEST_F(ModeStepTest, RevertWaitWithoutThePreviousModeEndsTheProgram)
{
    // While waiting for the previous mode, 2 is the result that leads back. Neither a taken mode
    // (0) nor a refused one (1) will do, as in both cases the previous mode is not there, and the
    // machine goes to Exit without re-initialising the logic.
    for (int result : {0, 1})
    {
        SCOPED_TRACE(result);
        gCalls = {};
        Enter(SaveOptions);
        gNextGameState = RevertMode;
        Frame(result);
        ASSERT_EQ(gGameState, RevertModeWait);
        Frame();
        EXPECT_FALSE(gCalls.Has("Logic.ReInit"));
        EXPECT_EQ(gGameState, Exit);
        EXPECT_EQ(mGame.Update(0.05f), 0);
    }
}

// The wide flag needs two frames and no confirmation. The first raises the request, and the second
// copies the pending settings into gDevParams, stores them in the profile and the ini file and
// goes to gReturnState, here the pause menu.
TEST_F(ModeStepTest, WideToggleAdoptsThePendingSettings)
{
    MakeCurrentProfile(L"Anna");
    gReturnState = EscMenu;
    Enter(Options);
    gPendingDevParams = gDevParams;
    gPendingDevParams.Wide = 1;
    gNextGameState = RequestWide;
    Frame();
    ASSERT_EQ(gGameState, ReInitWide);
    Frame();
    EXPECT_EQ(gDevParams.Wide, 1);
    EXPECT_EQ(StoredProfile(L"Anna").mWide, 1);
    EXPECT_EQ(CIniFile().ReadInt(L"Video", L"Wide", 0), 1);
    EXPECT_EQ(gGameState, EscMenu);
}

// ---------------------------------------------------------------- saving and the game screen

TEST_F(GameStateTest, LeavingTheGameForTheMainMenuSavesTheProgress)
{
    const struct
    {
        int from;
        bool saves;
    } cases[] = {{Game, true}, {EscMenu, true}, {Credits, false}, {UserMenu, false}, {MainMenuIntro, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.from);
        gCalls = {};
        Enter(c.from);
        gNextGameState = MainMenu;
        mGame.ApplyStateChange();
        EXPECT_EQ(gGameState, MainMenu);
        EXPECT_EQ(gCalls.Count("Logic.SaveProgress"), c.saves ? 1 : 0);
        if (c.saves)
        {
            // The progress is saved by the leave action, which has to run before the main menu's
            // enter action.
            EXPECT_LT(gCalls.IndexOf("Logic.SaveProgress"), gCalls.IndexOf("MainMenu.ShowMenu"));
        }
    }
}

TEST_F(GameStateTest, LeavingTheGameWithTheLogicObjectWritesTheCurrentProfile)
{
    MakeCurrentProfile(L"Ann");
    // The item is set after the profile was stored, so it reaches the store only if leaving the
    // game writes the current profile. HasItem then gives 1 for a count of 2: it tells presence,
    // not the amount.
    gCurrentUser.SetItemCount(L"knife", 2);
    CLogic logic;
    gLogic = &logic;
    CGame game;                  // reaches the logic object through the real link
    gUserManager = mUsers.get(); // a new game object starts without profiles until its Init
    Enter(Game);
    gNextGameState = MainMenu;
    game.ApplyStateChange();
    // Cleared before the local logic object goes out of scope. LogicLinkTest also expects to find
    // no logic object when it starts.
    gLogic = nullptr;
    EXPECT_EQ(gGameState, MainMenu);
    EXPECT_EQ(StoredProfile(L"Ann").HasItem(L"knife"), 1);
    // A second manager that loads for itself shows that the profile was written to disk and not
    // just changed in the first manager's memory.
    CUserManager fromDisk;
    fromDisk.Load();
    SUserInfo loaded;
    ASSERT_GE(fromDisk.FindUser(L"Ann", loaded), 0);
    EXPECT_EQ(loaded.HasItem(L"knife"), 1);
}

TEST_F(GameStateTest, EnteringTheGameStartsTheLogicOrFallsBackToTheMainMenu)
{
    Enter(MainMenu);
    gNextGameState = Game;
    mGame.ApplyStateChange();
    EXPECT_EQ(gGameState, Game);
    EXPECT_EQ(gCalls.Count("Logic.StartGame"), 1);

    gCalls = {};
    // A start that returns 0 must also move gNextGameState to MainMenu. If it stayed at Game, the
    // next frame would try the start again, which the count of 1 after the second Frame rules out.
    mLogic->startResult = 0;
    Enter(MainMenu);
    gNextGameState = Game;
    Frame();
    EXPECT_EQ(gGameState, MainMenu);
    EXPECT_EQ(gNextGameState, MainMenu) << "no second start is tried";
    EXPECT_EQ(gCalls.Count("MainMenu.ShowMenu"), 1);
    Frame();
    EXPECT_EQ(gCalls.Count("Logic.StartGame"), 1);
}

TEST_F(GameStateTest, OptionsOpenOverTheGameFromThePauseMenu)
{
    Enter(EscMenu);
    gReturnState = EscMenu;
    gNextGameState = Options;
    Frame();
    EXPECT_TRUE(gCalls.Has("OptionsMenu.OpenOverGame"));
    // The first frame enters the options in its render, so its update still belongs to the pause
    // menu. The calls are emptied to look at a frame that runs wholly in Options.
    gCalls = {};
    Frame();
    EXPECT_TRUE(gCalls.Has("Logic.Render")) << "the paused game is the screen under";
    EXPECT_FALSE(gCalls.Has("MainMenu.Render"));
    EXPECT_FALSE(gCalls.Has("MainMenu.UpdateIntro"));
}

TEST_F(GameStateTest, IntroRunsUntilTheMainMenuReportsItsEnd)
{
    MakeCurrentProfile(L"Anna");
    // With 2, the first two updates stay in the intro and the third reports its end. That asks for
    // AfterIntro, which becomes MainMenu because a current profile exists; without one it would be
    // the first name entry.
    mMenus.mainMenu.introFrames = 2;
    Enter(Loading);
    gNextGameState = MainMenuIntro;
    mGame.ApplyStateChange();
    EXPECT_LT(gCalls.IndexOf("MainMenu.ShowMenu"), gCalls.IndexOf("MainMenu.StartIntro"));
    Frame();
    Frame();
    EXPECT_EQ(gGameState, MainMenuIntro);
    Frame();
    EXPECT_EQ(gGameState, MainMenu);
}

TEST_F(GameStateTest, GalleryPlayingACutSceneHidesTheMainMenu)
{
    Enter(VideoMenu);
    // While the gallery is hidden the main menu behind it is neither updated nor drawn, but the
    // video menu itself goes on running. Both come back as soon as the gallery shows again.
    mMenus.videoMenu.galleryShown = false;
    Frame();
    EXPECT_FALSE(gCalls.Has("MainMenu.UpdateIntro"));
    EXPECT_FALSE(gCalls.Has("MainMenu.Render"));
    EXPECT_TRUE(gCalls.Has("VideoMenu.Update"));
    EXPECT_TRUE(gCalls.Has("VideoMenu.Render"));
    mMenus.videoMenu.galleryShown = true;
    Frame();
    EXPECT_TRUE(gCalls.Has("MainMenu.UpdateIntro"));
    EXPECT_TRUE(gCalls.Has("MainMenu.Render"));
}

TEST_F(GameStateTest, ClosingTheNameEntrySavesTheLiveSettingsIntoTheProfile)
{
    for (int state : {UserName, UserNameOnPlay, UserNameFirstStart})
    {
        SCOPED_TRACE(state);
        MakeCurrentProfile(L"Cleo");
        gSoundVolume = 0.25f;
        gDevParams.Wide = 1;
        Enter(state);
        gNextGameState = MainMenu;
        mGame.ApplyStateChange();
        const SUserInfo stored = StoredProfile(L"Cleo");
        EXPECT_FLOAT_EQ(stored.mSoundVolume, 0.25f);
        EXPECT_EQ(stored.mWide, 1);
        // Set back because MakeCurrentProfile copies this flag. If it stayed 1, the next pass
        // would store a profile that already has it, and the check would prove nothing.
        gDevParams.Wide = 0;
    }
}

// ---------------------------------------------------------------- the profile list's settings

struct SProfileModeCase
{
    const char* what;
    int width, height, fullScreen, wide;
    int request;     // what closing the list requests
    int pendingRate; // the pending refresh rate when a mode change is asked
};

TEST_F(GameStateTest, ClosingTheProfileListFollowsTheProfilesDisplaySettings)
{
    // A difference in size or full-screen flag asks for a mode change, a difference in the wide
    // flag alone for the wide step. The pending rate follows the chosen size: 1280 x 1024 offers
    // 60, 75 and 85 and gets 85, while 1024 x 768 has 60 alone.
    const SProfileModeCase cases[] = {
        {"listed size", 1280, 1024, 1, 0, RequestMode, 85},
        {"full-screen flag", 1024, 768, 1, 0, RequestMode, 60},
        {"wide flag", 1024, 768, 0, 1, RequestWide, 60},
        {"same settings", 1024, 768, 0, 0, MainMenu, 60},
    };
    for (const SProfileModeCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        MakeCurrentProfile(L"Bob");
        gCurrentUser.mWidth = c.width;
        gCurrentUser.mHeight = c.height;
        gCurrentUser.mFullScreen = c.fullScreen;
        gCurrentUser.mWide = c.wide;
        // Set to something other than MainMenu, so the check below shows that closing the list
        // writes the return state itself.
        gReturnState = EscMenu;
        gPendingDevParams = gDevParams;
        Enter(UserMenu);
        gNextGameState = MainMenu;
        mGame.ApplyStateChange();
        EXPECT_EQ(gGameState, c.request == RequestMode   ? ReInitMode
                              : c.request == RequestWide ? ReInitWide
                                                         : MainMenu);
        if (c.request == MainMenu)
            continue;
        EXPECT_EQ(gReturnState, MainMenu);
        EXPECT_EQ(gPendingDevParams.Width, c.width);
        EXPECT_EQ(gPendingDevParams.Height, c.height);
        EXPECT_EQ(gPendingDevParams.FullScreen, c.fullScreen);
        EXPECT_EQ(gPendingDevParams.Wide, c.wide);
        EXPECT_EQ(gPendingDevParams.RefreshRate, c.pendingRate);
    }
}

// Here the settings flow from the profile to the globals. Closing a name entry goes the other way
// and stores the globals in the profile, so the two leave actions must not be mixed up.
TEST_F(GameStateTest, ProfileListTakesTheProfilesVolumes)
{
    MakeCurrentProfile(L"Bob");
    gCurrentUser.mSoundVolume = 0.1f;
    gCurrentUser.mMusicVolume = 0.2f;
    gCurrentUser.mEffectVolume = 0.3f;
    Enter(UserMenu);
    gNextGameState = MainMenu;
    mGame.ApplyStateChange();
    EXPECT_FLOAT_EQ(gSoundVolume, 0.1f);
    EXPECT_FLOAT_EQ(gMusicVolume, 0.2f);
    EXPECT_FLOAT_EQ(gEffectVolume, 0.3f);
}

TEST_F(GameStateTest, ProfileSizeNotInTheModeListKeepsTheActiveMode)
{
    MakeCurrentProfile(L"Bob");
    gCurrentUser.mWidth = 1600;
    gCurrentUser.mHeight = 1200;
    // The unlisted size is stored first, so that finding 1024 x 768 in the store afterwards proves
    // a new save.
    gUserManager->SaveUser(gCurrentUser);
    Enter(UserMenu);
    gNextGameState = MainMenu;
    mGame.ApplyStateChange();
    EXPECT_EQ(gGameState, MainMenu);
    EXPECT_EQ(gCurrentUser.mWidth, 1024);
    EXPECT_EQ(StoredProfile(L"Bob").mWidth, 1024) << "the profile is overwritten with the active mode";
    EXPECT_EQ(StoredProfile(L"Bob").mHeight, 768);
}

TEST_F(GameStateTest, ProfileModeSearchStaysInsideTheModeList)
{
    // More names than modes: the search ends with the modes. A mode without refresh rates keeps the
    // active rate.
    gDisplayModes.Modes.push_back({1280, 720, {}});
    gDisplayModes.Modes.shrink_to_fit(); // no spare room: a read past the list is caught
    gDisplayModeNames = {L"800 x 600", L"1024 x 768", L"1280 x 1024", L"1280 x 720", L"1600 x 1200"};
    // There are now four modes and five names. 1600 x 1200 matches a name at index 4, which has no
    // mode, so it counts as not found and the active size is kept. 1280 x 720 is index 3 and has
    // no rates, so the pending rate stays at the active 60.
    const struct
    {
        int width, height;
        int state;
    } cases[] = {{1600, 1200, MainMenu}, {1280, 720, ReInitMode}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.width);
        MakeCurrentProfile(L"Bob");
        gCurrentUser.mWidth = c.width;
        gCurrentUser.mHeight = c.height;
        Enter(UserMenu);
        gNextGameState = MainMenu;
        mGame.ApplyStateChange();
        EXPECT_EQ(gGameState, c.state);
        if (c.state == ReInitMode)
        {
            EXPECT_EQ(gPendingDevParams.Width, 1280);
            EXPECT_EQ(gPendingDevParams.RefreshRate, 60);
            EXPECT_EQ(gOptionsModeIndex, 3);
        }
        else
        {
            EXPECT_EQ(gCurrentUser.mWidth, 1024);
        }
    }
}

// ---------------------------------------------------------------- developer speed keys

TEST_F(GameStateTest, SpeedKeysWorkOnlyWithCheatOn)
{
    CTestGame& game = mGame;
    Enter(Game);
    game.keys.modifierHeld = true;
    game.keys.faster = true;
    game.Update(0.05f);
    EXPECT_FLOAT_EQ(gGameSpeed, 1.0f) << "without CheatOn the keys do nothing";

    gCheatOn = 1;
    game.Update(0.05f);
    EXPECT_FLOAT_EQ(gGameSpeed, 1.33f);

    // The faster key is still held from before, so the unchanged speed is owed to the modifier
    // alone. The speed already reached still scales the time: 0.1 becomes 0.133 for the logic.
    game.keys.modifierHeld = false;
    game.Update(0.1f);
    EXPECT_FLOAT_EQ(gGameSpeed, 1.33f) << "without F1 held the keys do nothing";
    EXPECT_FLOAT_EQ(mLogic->lastDt, 0.1f * 1.33f) << "the logic gets the scaled time";

    // The braces fill the keys in member order, with the modifier first. The fourth value sets the
    // speed back to 1 and the third, used below, lowers it, so reordering SSpeedKeys would
    // silently change what is tested here.
    game.keys = {true, false, false, true};
    game.Update(0.05f);
    EXPECT_FLOAT_EQ(gGameSpeed, 1.0f);

    gGameSpeed = 0.2f;
    game.keys = {true, false, true, false};
    game.Update(0.05f);
    EXPECT_FLOAT_EQ(gGameSpeed, 0.0f) << "the speed never goes below 0";
}

// ---------------------------------------------------------------- missing menus

TEST_F(GameStateTest, WithoutMenusTheStartReachesTheFirstProfileEntry)
{
    statetest::SMenuDoubles::Uninstall();
    // This replaces the double, so mLogic is no longer usable in this test. With gLogic null the
    // new link has no logic object to reach.
    mGame.SetLogicLink(MakeLogicLink());
    Enter(Loading);
    // Each pass must report 1, so the start may not end the program for lack of menus. With no
    // current profile it comes to rest at the first name entry within five frames.
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(Frame(), 1);
    EXPECT_EQ(gGameState, UserNameFirstStart);
}

TEST_F(GameStateTest, EveryStateRunsWithoutMenusOrLogic)
{
    statetest::SMenuDoubles::Uninstall();
    mGame.SetLogicLink(MakeLogicLink());
    MakeCurrentProfile(L"Anna");
    const int states[] = {
        MainMenu,      Options,   Credits,     UserMenu,       UserName,           UserNameOnPlay,
        Game,          EscMenu,   ReInitMode,  ReInitWide,     UserDelete,         UserExist,
        MainMenuIntro, VideoMenu, SaveOptions, RevertModeWait, UserNameFirstStart, Loading};
    for (int state : states)
    {
        SCOPED_TRACE(state);
        Enter(state);
        // With no quit dialog installed, the request sends the states that accept it to Exit,
        // while the others drop it and carry on. Result 2 in both frames also feeds the states
        // that wait for a display mode.
        mGame.RequestExit();
        Frame(2);
        Frame(2);
        EXPECT_FALSE(IsRequestOnlyState(gGameState));
    }
}

TEST(LogicLinkTest, ReachesTheLogicObjectOnlyWhileThereIsOne)
{
    const std::unique_ptr<CLogicLink> link = MakeLogicLink();
    ASSERT_EQ(gLogic, nullptr);
    EXPECT_FALSE(link->IsPresent());
    // Without a logic object the start gives 0, the same answer as a failed start, which the state
    // machine meets by falling back to the main menu.
    EXPECT_EQ(link->StartGame(), 0);
    {
        CLogic logic;
        gLogic = &logic;
        EXPECT_TRUE(link->IsPresent());
        EXPECT_EQ(link->ReInit(), 1);
        gLogic = nullptr;
    }
    EXPECT_FALSE(link->IsPresent());
}

} // namespace
