// The application object: display-mode choice with a scripted mode list, the Video keys of game.ini,
// and the main loop driven pass by pass with scripted window states and a fake clock.
#include "GameApp.h"

#include "AppGlobals.h"
#include "Game.h"
#include "GameState.h"
#include "IniFile.h"
#include "TempDir.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/InputSystem.h>
#include <dvkcore/RenderSystem.h>
#include <dvkcore/WindowSystem.h>
#include <dvkgame/GameSoundSystem.h>
#include <plat/wstr.h>

#include <gtest/gtest.h>

#include <vector>

namespace
{

// The whole text and the level must both match, so a final dot counts, and an Info line is not
// found unless its level is asked for.
bool Logged(const std::wstring& message, dvkcore::ELogLevel level = dvkcore::ELogLevel::Error)
{
    for (const dvkcore::SLogReport& r : dvkcore::GetLogReports())
        if (r.message == message && r.level == level)
            return true;
    return false;
}

// An entry is a width, a height and the rates offered for that size. The order is kept, because
// the tests check the index of the chosen entry.
dvkcore::SDisplayModeI Modes(std::initializer_list<dvkcore::SDisplayModeEntry> entries)
{
    dvkcore::SDisplayModeI modes;
    modes.Modes = entries;
    return modes;
}

// game.ini lives in a fresh save root for every test.
class IniFixture : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The save root and file name are globals that CIniFile goes by without being told, so
        // they have to point into this test's own folder before any config call.
        gSaveRoot = plat::Utf8ToWide(dir.Path().string());
        gIniFileName = L"game.ini";
        dvkcore::ClearLogReports();
    }

    // No key tested here is ever set to -1, so that answer means the key was not written.
    int IniInt(const wchar_t* key) const { return CIniFile().ReadInt(L"Video", key, -1); }

    dvktest::TempDir dir;
};

using DisplayModeTest = IniFixture;

TEST_F(DisplayModeTest, MissingRefreshRateTakesTheLastRateOfThatSize)
{
    // 85 is offered, but only by the second entry of 1280 x 1024. The first one offers 60 and 75,
    // so the search stops there and takes 75, the last in its list.
    const auto modes = Modes({{1024, 768, {60}}, {1280, 1024, {60, 75}}, {1280, 1024, {85}}});
    dvkcore::SDevInitParams params;
    params.Width = 1280;
    params.Height = 1024;
    params.RefreshRate = 85;
    int index = -1;
    ASSERT_TRUE(ChooseDisplayMode(modes, params, index));
    EXPECT_EQ(index, 1); // the first entry of that size counts
    EXPECT_EQ(params.RefreshRate, 75);

    WriteVideoConfig(params); // what the device set-up writes back
    EXPECT_EQ(IniInt(L"RefreshRate"), 75);
    EXPECT_EQ(IniInt(L"Width"), 1280);
}

TEST_F(DisplayModeTest, OfferedRateIsKeptAndEntriesWithoutRatesArePassedOver)
{
    // The size alone would match entry 0, but it has no rate to offer, so entry 1 is chosen, and
    // its list holds the 85 asked for.
    const auto modes = Modes({{1024, 768, {}}, {1024, 768, {60, 75, 85}}});
    dvkcore::SDevInitParams params; // 1024 x 768 at 85
    int index = -1;
    ASSERT_TRUE(PickDisplayMode(modes, params, index));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(params.RefreshRate, 85);
}

TEST_F(DisplayModeTest, SizeNotOfferedFallsBackToEightHundredBySixHundred)
{
    // No entry is 1280 x 1024, so the second search, for 800 x 600, finds entry 0. Its only rate,
    // 60, then replaces the default 85.
    const auto modes = Modes({{800, 600, {60}}, {1024, 600, {60}}});
    dvkcore::SDevInitParams params;
    params.Width = 1280;
    params.Height = 1024;
    int index = -1;
    ASSERT_TRUE(ChooseDisplayMode(modes, params, index));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(params.Width, 800);
    EXPECT_EQ(params.Height, 600);
    EXPECT_EQ(params.RefreshRate, 60);
    EXPECT_TRUE(Logged(L"Find best mode 1024 x 768."));
    // Nothing here calls WriteVideoConfig: on a fallback ChooseDisplayMode itself puts the new
    // size into game.ini.
    EXPECT_EQ(IniInt(L"Width"), 800);
    EXPECT_EQ(IniInt(L"Height"), 600);
}

TEST_F(DisplayModeTest, NeitherSizeFailsTheStart)
{
    // Holds neither the size asked for, 1600 x 1200, nor the fallback 800 x 600, so both searches
    // come up empty.
    const auto modes = Modes({{1024, 768, {60}}});
    dvkcore::SDevInitParams params;
    params.Width = 1600;
    params.Height = 1200;
    int index = -1;
    EXPECT_FALSE(ChooseDisplayMode(modes, params, index));
    EXPECT_TRUE(Logged(L"Find best mode 800 x 600."));
    EXPECT_FALSE(Logged(L"FindBestMode. OK.", dvkcore::ELogLevel::Info));
    EXPECT_EQ(IniInt(L"Width"), -1); // nothing written
}

using VideoConfigTest = IniFixture;

TEST_F(VideoConfigTest, MissingOrBadFileGivesTheDefaults)
{
    // First an empty file, then one with stray bytes and an unclosed section header in front of a
    // proper [Video] section.
    for (const char* text : {"", "\x01\x02 garbage\n[Video\nWidth==\n[Video]\nWidth=abc\n"})
    {
        dir.Write("game.ini", text);
        dvkcore::SDevInitParams params;
        // Width and Wide start away from their defaults, so the read has to overwrite old values
        // and not just leave them alone.
        params.Width = 1;
        params.Wide = 1;
        ReadVideoConfig(params);
        EXPECT_EQ(params.FullScreen, 1);
        EXPECT_EQ(params.Height, 768);
        EXPECT_EQ(params.RefreshRate, 85);
        EXPECT_EQ(params.Wide, 0);
        EXPECT_EQ(params.Antialiasing, 0);
        EXPECT_EQ(params.Format, D3DFMT_X8R8G8B8);
        EXPECT_EQ(params.Version, 1);
    }
    // "abc" is a number that reads as 0, as the Windows profile functions read it.
    dvkcore::SDevInitParams params;
    // The file is still the second text of the loop. A key with letters for a value gives 0,
    // whereas a missing key gives the default.
    ReadVideoConfig(params);
    EXPECT_EQ(params.Width, 0);
}

TEST_F(VideoConfigTest, WrittenKeysReadBack)
{
    dvkcore::SDevInitParams params;
    // Each value set here differs from its default, so a key lost in writing or in reading would
    // come back as the default and break the comparison.
    params.FullScreen = 0;
    params.Width = 800;
    params.Height = 600;
    params.RefreshRate = 60;
    params.Wide = 1;
    params.Antialiasing = 4;
    WriteVideoConfig(params);
    dvkcore::SDevInitParams back;
    ReadVideoConfig(back);
    EXPECT_EQ(back, params);
}

// ---------------------------------------------------------------- main loop

// A game object that records what the application asks of it.
class CRecordingGame : public CGame
{
  public:
    int Update(float dt) override
    {
        updates.push_back(dt);
        return updateResult;
    }
    int Render() override
    {
        ++renders;
        return 1;
    }
    void Pause() override { ++pauses; }
    void RequestExit() override { ++exitRequests; }
    void ResetCamera() override { ++cameraResets; }

    std::vector<float> updates;
    // What Update answers: 1 lets the pass go on to the drawing, 0 makes the application end its
    // loop.
    int updateResult = 1;
    int renders = 0;
    int pauses = 0;
    int exitRequests = 0;
    int cameraResets = 0;
};

// The application with a fake clock (seconds pile up until read or zeroed), a message wait that
// lets time pass, and a render re-init that can be refused.
class CScriptedApp : public CGameApp
{
  public:
    // The application owns the game from here on; the fixture keeps a plain pointer to look at the
    // records.
    explicit CScriptedApp(std::unique_ptr<CGame> game) : CGameApp(std::move(game)) {}

    float clock = 0.0f;
    float timeWhileWaiting = 3.0f;
    bool refuseRenderReInit = false;
    std::vector<dvkcore::SDevInitParams> renderReInits;

  protected:
    float TakeFrameTime() override
    {
        // Reading empties the clock, so a stretch of time is handed out once. Time added by waits
        // stays in it until it is read or zeroed.
        const float t = clock;
        clock = 0.0f;
        return t;
    }
    void ZeroFrameTime() override { clock = 0.0f; }
    // Returns at once and only moves the fake clock, so an unfocused pass costs three seconds of
    // game time and no real waiting.
    void WaitForMessage() override { clock += timeWhileWaiting; }
    int ReInitRender(dvkcore::SDevInitParams& params) override
    {
        // Recorded before the answer is given, so a refused attempt is counted too. The base
        // method is not called, and the real device keeps its mode.
        renderReInits.push_back(params);
        return refuseRenderReInit ? E_FAIL : 0;
    }
};

class MainLoopTest : public IniFixture
{
  protected:
    // The render system is made once for the whole suite and shared through sRender; input, sound,
    // game and application are new for every test.
    static void SetUpTestSuite()
    {
        sRender = new dvkcore::CRenderSystem;
        dvkcore::SDevInitParams params;
        params.Width = 64;
        params.Height = 48;
        params.FullScreen = 0;
        ASSERT_EQ(sRender->Init(nullptr, params), 0);
    }

    static void TearDownTestSuite()
    {
        sRender->Release();
        delete sRender;
        sRender = nullptr;
    }

    void SetUp() override
    {
        // The base set-up has to be called by name, since this override hides it; without it the
        // save root would not be this test's folder.
        IniFixture::SetUp();
        ASSERT_EQ(input.Init(nullptr), 0);
        ASSERT_EQ(input.Acquire(), 0);
        sound.Init(4);
        auto recording = std::make_unique<CRecordingGame>();
        // Taken before the move, after which `recording` is empty. The pointer is good for as long
        // as app lives.
        game = recording.get();
        app = std::make_unique<CScriptedApp>(std::move(recording));
        app->AttachSystems(nullptr, &input, sRender, &sound);
        // WndProc is static and gets no application passed to it, so the tests that send messages
        // depend on this global.
        gApp = app.get();
        // These globals outlast a test, and several tests leave them changed, so each starts from
        // a running application with no mode request open.
        gInitializing = 0;
        gQuitting = 0;
        gVideoReInitRequest = kVideoReInitNone;
        gVideoReInitResult = 0;
    }

    void TearDown() override
    {
        // The global goes first, so that it never points at a destroyed application; the
        // application goes before the sound and input it was given pointers to.
        gApp = nullptr;
        app.reset();
        sound.Release();
        input.Release();
        gQuitting = 0;
        gVideoReInitRequest = kVideoReInitNone;
    }

    // One pass with the window active, which is state 0. The other tests use 2 for a window
    // without focus and 3 for quit.
    bool ActiveFrame(float seconds)
    {
        app->clock += seconds;
        return app->RunPass(0);
    }

    static dvkcore::CRenderSystem* sRender;
    dvkcore::CInputSystem input;
    dvkgame::CGameSoundSystem sound;
    CRecordingGame* game = nullptr;
    std::unique_ptr<CScriptedApp> app;
};

dvkcore::CRenderSystem* MainLoopTest::sRender = nullptr;

TEST_F(MainLoopTest, FrameTimeIsClampedToATwentiethOfASecond)
{
    ASSERT_TRUE(ActiveFrame(0.2f));
    ASSERT_TRUE(ActiveFrame(0.02f));
    ASSERT_EQ(game->updates.size(), 2u);
    // 0.2 is cut to 1/20, which is 0.05; 0.02 lies below the limit and passes unchanged.
    EXPECT_FLOAT_EQ(game->updates[0], 0.05f);
    EXPECT_FLOAT_EQ(game->updates[1], 0.02f);
    EXPECT_EQ(game->renders, 2);
}

TEST_F(MainLoopTest, LosingFocusPausesOnceAndTheTimeAwayIsNotHandedToTheGame)
{
    ASSERT_TRUE(ActiveFrame(0.02f));
    // Two passes without focus: the first one pauses, and the second must not pause, update or
    // draw again.
    ASSERT_TRUE(app->RunPass(2));
    ASSERT_TRUE(app->RunPass(2));
    EXPECT_TRUE(app->IsPaused());
    EXPECT_EQ(game->pauses, 1);
    ASSERT_EQ(game->updates.size(), 2u); // one extra update and render with time 0
    EXPECT_EQ(game->updates[1], 0.0f);
    EXPECT_EQ(game->renders, 2);
    EXPECT_TRUE(sound.IsPaused());

    // The clock stands at 6.03 when this pass starts. Without the zeroing on return the game would
    // get 6.03 cut to 0.05, not 0.03.
    ASSERT_TRUE(ActiveFrame(0.03f)); // six seconds passed while waiting; only this frame's time counts
    EXPECT_FALSE(app->IsPaused());
    EXPECT_FALSE(sound.IsPaused());
    ASSERT_EQ(game->updates.size(), 3u);
    EXPECT_FLOAT_EQ(game->updates[2], 0.03f);
    EXPECT_EQ(game->cameraResets, 1);
}

TEST_F(MainLoopTest, QuitAnswerEndsTheLoop)
{
    // Quit stops the pass before the game is updated, and gQuitting stays 0, unlike the case where
    // the game itself ends its update.
    EXPECT_FALSE(app->RunPass(3));
    EXPECT_TRUE(game->updates.empty());
    EXPECT_EQ(gQuitting, 0);
}

TEST_F(MainLoopTest, GameEndingItsUpdateEndsTheLoop)
{
    game->updateResult = 0;
    EXPECT_FALSE(ActiveFrame(0.02f));
    EXPECT_TRUE(Logged(L"Update game."));
    EXPECT_EQ(gQuitting, 1);
    EXPECT_EQ(game->renders, 0);
}

TEST_F(MainLoopTest, CloseWhileInitializingIsIgnored)
{
    gInitializing = 1;
    // The answer is 0 both when the close is ignored and when it is passed on, so only the count
    // of exit requests tells the two apart.
    EXPECT_EQ(CGameApp::WndProc(nullptr, WM_CLOSE, 0, 0), 0);
    EXPECT_EQ(game->exitRequests, 0);

    gInitializing = 0;
    EXPECT_EQ(CGameApp::WndProc(nullptr, WM_CLOSE, 0, 0), 0);
    EXPECT_EQ(game->exitRequests, 1);

    gQuitting = 1; // the loop's own close goes to the default procedure
    CGameApp::WndProc(nullptr, WM_CLOSE, 0, 0);
    EXPECT_EQ(game->exitRequests, 1);
}

TEST_F(MainLoopTest, PaintWhilePausedDrawsAFrame)
{
    // While the game runs the loop does the drawing, so a paint message must not add a frame.
    CGameApp::WndProc(nullptr, WM_PAINT, 0, 0);
    EXPECT_EQ(game->renders, 0);
    app->Pause();
    // Counted after Pause, because pausing may draw a frame of its own; the check is then about
    // the paint message alone.
    const int before = game->renders;
    CGameApp::WndProc(nullptr, WM_PAINT, 0, 0);
    EXPECT_EQ(game->renders, before + 1);
}

TEST_F(MainLoopTest, RefusedModeReportsResultOneAndTheReturnRuns)
{
    gPendingDevParams.Width = 1280;
    gPendingDevParams.Height = 1024;
    gVideoReInitRequest = kVideoReInitNewMode;
    app->refuseRenderReInit = true;
    ASSERT_TRUE(ActiveFrame(0.02f));
    // Result 1 tells of a refused mode. The pass still returns true and the request is cleared,
    // which leaves room for the request to go back.
    EXPECT_EQ(gVideoReInitResult, 1);
    EXPECT_EQ(gVideoReInitRequest, kVideoReInitNone);
    EXPECT_TRUE(Logged(L"mRenderSys ReInit."));
    EXPECT_EQ(game->renders, 0); // no frame is drawn in the pass that changes the mode
    ASSERT_EQ(app->renderReInits.size(), 1u);
    EXPECT_EQ(app->renderReInits[0].Width, 1280);

    // The screen machine answers with the way back to the previous mode.
    gPendingDevParams.Width = 1024;
    gPendingDevParams.Height = 768;
    gVideoReInitRequest = kVideoReInitBack;
    app->refuseRenderReInit = false;
    ASSERT_TRUE(ActiveFrame(0.02f));
    // Result 2 stands for an accepted return to the earlier mode. Each result lasts until the next
    // pass, which sets it to 0.
    EXPECT_EQ(gVideoReInitResult, 2);
    EXPECT_EQ(gVideoReInitRequest, kVideoReInitNone);
    ASSERT_EQ(app->renderReInits.size(), 2u);
    EXPECT_EQ(app->renderReInits[1].Width, 1024);
    EXPECT_EQ(gQuitting, 0);

    // Next frame: the result is cleared and drawing goes on.
    ASSERT_TRUE(ActiveFrame(0.02f));
    EXPECT_EQ(gVideoReInitResult, 0);
    EXPECT_EQ(game->renders, 1);
}

TEST_F(MainLoopTest, FailedReturnToThePreviousModeEndsTheLoop)
{
    gVideoReInitRequest = kVideoReInitBack;
    app->refuseRenderReInit = true;
    // A refused new mode can still go back, but a refused return has no mode left to try, so this
    // pass ends the loop.
    EXPECT_FALSE(ActiveFrame(0.02f));
    EXPECT_TRUE(Logged(L"mRenderSys re ReInit."));
    EXPECT_EQ(gQuitting, 1);
}

TEST_F(MainLoopTest, WideToggleWritesTheWideKey)
{
    gDevParams = dvkcore::SDevInitParams{};
    // The pending values are a copy with only Wide changed, so any other key in game.ini would
    // come from writing more than was asked.
    gPendingDevParams = gDevParams;
    gPendingDevParams.Wide = 1;
    gVideoReInitRequest = kVideoReInitWide;
    ASSERT_TRUE(ActiveFrame(0.02f));
    EXPECT_EQ(gVideoReInitRequest, kVideoReInitNone);
    EXPECT_EQ(IniInt(L"Wide"), 1);
    EXPECT_EQ(IniInt(L"Width"), -1); // only the one key
}

TEST_F(MainLoopTest, RestoringAModeThatNoLongerFitsTheDesktopSwitchesToFullScreen)
{
    app->Pause();
    dvkcore::CWindowSystem window;
    bool fullScreen = false;
    ASSERT_GE(window.Init(L"Test", L"Test", 101, 320, 240, fullScreen, &CGameApp::WndProc, nullptr), 0);
    app->AttachSystems(&window, &input, sRender, &sound);
    gDisplayModes = Modes({{1024, 768, {60}}});
    gDisplayModeIndex = 0;
    gDevParams = dvkcore::SDevInitParams{};
    gDevParams.FullScreen = 0;

    // Set after the window was made, so only Restore meets the smaller desktop: a 1024 x 768
    // window does not fit into 800 x 600.
    dvktest::ScopedEnv desktop("DVK_FAKE_DESKTOP", "800x600"); // the desktop shrank below the mode
    EXPECT_EQ(app->Restore(), 1);
    EXPECT_FALSE(app->IsPaused());
    EXPECT_EQ(gDevParams.FullScreen, 1);
    EXPECT_EQ(IniInt(L"FullScreen"), 1);
    ASSERT_EQ(app->renderReInits.size(), 1u);
    EXPECT_EQ(app->renderReInits[0].FullScreen, 1);
    EXPECT_EQ(game->cameraResets, 1);
    // The window is local and is gone before TearDown runs, so the application and the input must
    // let go of it here.
    app->AttachSystems(nullptr, &input, sRender, &sound);
    input.ReInit(nullptr); // the input was attached to this window
}

} // namespace
