// The built game, run headless on a copy of Data with the test aids: start-up, logo, loading screen,
// main loop, quit and release, and starts with a missing configuration, a bad game.ini, no logos.
#include "GameRunTest.h"

#include <plat/process.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

class ShellRun : public dvktest::GameRunTest
{
  protected:
    static constexpr const char* kAids = "--frames 300 --fixed-dt 0.05 --screenshot shot.png";
};

TEST_F(ShellRun, StartsPlaysThreeHundredFramesQuitsAndReleases)
{
    ASSERT_EQ(Run(kAids), 0) << Output();
    EXPECT_TRUE(fs::exists(Game() / "shot.png"));
    EXPECT_GT(fs::file_size(Game() / "shot.png"), 100u);

    const std::string log = Log();
    ExpectInOrder(log, {"WinMain. Beg.",
                        "New App. OK.",
                        "Init. Beg",
                        "FindMode. OK.",
                        "FindBestMode. OK.",
                        "Init window [OK].",
                        "Init render [OK].",
                        "Init input [OK].",
                        "Init sound [OK].",
                        "Init all global. OK.",
                        "Init Load Progress. OK.",
                        "Init. OK.",
                        "Game init [OK].",
                        "Start game [OK].",
                        "Release No Window Beg.",
                        "SetConfig OK.",
                        "LoadProgress Release OK.",
                        "RenderSys Release OK.",
                        "WindowSys Release OK.",
                        "Game Release Beg.",
                        "App Release Beg.",
                        "GameCore Release OK.",
                        "WinApp. OK."});
    EXPECT_EQ(log.find("Init game app!!!"), std::string::npos);
    EXPECT_EQ(log.find("Load Wide Back model."), std::string::npos);

    const std::string ini = GameIni();
    EXPECT_NE(ini.find("[Video]"), std::string::npos);
    EXPECT_NE(ini.find("Width=1024"), std::string::npos);
    EXPECT_NE(ini.find("RefreshRate=60"), std::string::npos); // the rate the headless display offers
}

TEST_F(ShellRun, WithoutConfigurationTheStartStopsCleanly)
{
    fs::remove(Game() / "Data" / "config.xml");
    ASSERT_EQ(Run("--frames 20 --fixed-dt 0.05"), 1) << Output();
    // Without Data\config.xml here the executable's folder becomes the working folder, which holds no
    // game data: the start ends at the render settings. The save folder keeps its default name.
    EXPECT_FALSE(fs::exists(Xdg() / "log.html"));
    ExpectInOrder(Log(), {"Load confid app file", "No load config app!!!", "WinMain. Beg.", "Init. Beg",
                          "Init render setings.", "Init game app!!!", "App Release Beg.", "WinApp. OK."});
}

TEST_F(ShellRun, StartsWithoutLogoPicturesAndWithABadGameIni)
{
    fs::remove_all(Game() / "Data" / "Textures" / "Logo");
    fs::create_directories(Xdg() / "Cindermoth");
    {
        std::ofstream bad(Xdg() / "Cindermoth" / "game.ini", std::ios::binary);
        bad << "\x01\x02[Video\nWidth=abc\n[[\n=\n[Video]\nWidth=1000\n";
    }
    ASSERT_EQ(Run("--frames 10 --fixed-dt 0.05"), 0) << Output();
    // 1000 x 768 is no mode: the start falls back to 800 x 600.
    ExpectInOrder(Log(), {"Find best mode 1024 x 768.", "FindBestMode. OK.", "Init Load Progress. OK.",
                          "Init. OK.", "Start game [OK].", "WinApp. OK."});
    const std::string ini = GameIni();
    EXPECT_NE(ini.find("Width=800"), std::string::npos);
    EXPECT_NE(ini.find("Height=600"), std::string::npos);
}

TEST_F(ShellRun, ConfiguredSizeTakesTheLastRateTheDisplayOffersAtThatSize)
{
    fs::remove_all(Game() / "Data" / "Textures" / "Logo");
    fs::create_directories(Xdg() / "Cindermoth");
    {
        std::ofstream ini(Xdg() / "Cindermoth" / "game.ini", std::ios::binary);
        ini << "[Video]\nFullScreen=0\nWidth=1280\nHeight=1024\nRefreshRate=85\n";
    }
    dvktest::ScopedEnv modes("DVK_FAKE_MODES", "1024x768@60;1280x1024@60,75;800x600@60");
    ASSERT_EQ(Run("--frames 5 --fixed-dt 0.05"), 0) << Output();
    const std::string ini = GameIni();
    EXPECT_NE(ini.find("RefreshRate=75"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Width=1280"), std::string::npos) << ini;
    EXPECT_NE(Log().find("Render device 1280 x 1024"), std::string::npos);
}

TEST_F(ShellRun, SecondCopyEndsAtOnce)
{
    fs::create_directories(Xdg() / "Cindermoth");
    dvktest::ScopedEnv multi("DVK_ALLOW_MULTI", nullptr);
    // What the running copy holds: the lock of its window title in its save root.
    plat::SingleInstanceLock running(L"Cindermoth", Xdg().wstring() + L"\\Cindermoth");
    ASSERT_TRUE(running.Acquired());
    ASSERT_EQ(Run("--frames 10"), 1);
    const std::string log = Log();
    EXPECT_NE(log.find("Init game app!!!"), std::string::npos);
    EXPECT_EQ(log.find("Init window [OK]."), std::string::npos);
    const std::string output = Output();
    EXPECT_NE(output.find("Another copy of the game is running on the save folder " + SaveRoot().string()),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("The game cannot start"), std::string::npos) << output;
}

} // namespace
