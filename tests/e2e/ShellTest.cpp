// The built game, run headless on a copy of Data with the test aids: start-up, logo, loading screen,
// main loop, quit and release, and starts with a missing configuration, a bad game.ini, no logos.
#include "TempDir.h"

#include "plat/process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "RepoPaths.h"

#ifndef ADVENTURE_EXE
#error "ADVENTURE_EXE names the game binary"
#endif

namespace
{

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ShellRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const fs::path data = dvktest::DemoData();
        fs::create_directories(game);
        fs::copy(data, game / "Data", fs::copy_options::recursive);
        fs::create_directories(xdg);
    }

    // Runs the game in its folder; the exit code.
    int Run(const std::string& aids = "--frames 300 --fixed-dt 0.05 --screenshot shot.png")
    {
        const std::string command = "cd '" + game.string() + "' && XDG_DATA_HOME='" + xdg.string() + "' '" +
                                    std::string(ADVENTURE_EXE) + "' " + aids + " > '" +
                                    (tmp.Path() / "output.txt").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string Log(const char* saveDir = "Cindermoth") const { return ReadText(xdg / saveDir / "log.html"); }

    // Each text appears in the log, in the given order.
    static void ExpectInOrder(const std::string& log, const std::vector<std::string>& texts)
    {
        size_t at = 0;
        for (const std::string& text : texts)
        {
            const size_t found = log.find(text, at);
            EXPECT_NE(found, std::string::npos) << "\"" << text << "\" missing or out of order";
            if (found != std::string::npos)
                at = found + text.size();
        }
    }

    dvktest::TempDir tmp;
    fs::path game = tmp.Path() / "game";
    fs::path xdg = tmp.Path() / "xdg";
};

TEST_F(ShellRun, StartsPlaysThreeHundredFramesQuitsAndReleases)
{
    ASSERT_EQ(Run(), 0) << ReadText(tmp.Path() / "output.txt");
    EXPECT_TRUE(fs::exists(game / "shot.png"));
    EXPECT_GT(fs::file_size(game / "shot.png"), 100u);

    const std::string log = Log();
    ExpectInOrder(log, {"WinMain. Beg.", "New App. OK.", "Init. Beg", "FindMode. OK.", "FindBestMode. OK.",
                        "Init window [OK].", "Init render [OK].", "Init input [OK].", "Init sound [OK].",
                        "Init all global. OK.", "Init Load Progress. OK.", "Init. OK.", "Game init [OK].",
                        "Start game [OK].", "Release No Window Beg.", "SetConfig OK.", "LoadProgress Release OK.",
                        "RenderSys Release OK.", "WindowSys Release OK.", "Game Release Beg.",
                        "App Release Beg.", "GameCore Release OK.", "WinApp. OK."});
    EXPECT_EQ(log.find("Init game app!!!"), std::string::npos);
    EXPECT_EQ(log.find("Load Wide Back model."), std::string::npos);

    const std::string ini = ReadText(xdg / "Cindermoth" / "game.ini");
    EXPECT_NE(ini.find("[Video]"), std::string::npos);
    EXPECT_NE(ini.find("Width=1024"), std::string::npos);
    EXPECT_NE(ini.find("RefreshRate=60"), std::string::npos); // the rate the headless display offers
}

TEST_F(ShellRun, WithoutConfigurationTheStartStopsCleanly)
{
    fs::remove(game / "Data" / "config.xml");
    ASSERT_EQ(Run("--frames 20 --fixed-dt 0.05"), 0) << ReadText(tmp.Path() / "output.txt");
    // Without Data\config.xml here the executable's folder becomes the working folder, which holds no
    // game data: the start ends at the render settings. No SaveDir: the log is in the data folder itself.
    ExpectInOrder(ReadText(xdg / "log.html"), {"Load confid app file", "No load config app!!!", "WinMain. Beg.",
                                               "Init. Beg", "Init render setings.", "Init game app!!!",
                                               "App Release Beg.", "WinApp. OK."});
}

TEST_F(ShellRun, StartsWithoutLogoPicturesAndWithABadGameIni)
{
    fs::remove_all(game / "Data" / "Textures" / "Logo");
    fs::create_directories(xdg / "Cindermoth");
    {
        std::ofstream bad(xdg / "Cindermoth" / "game.ini", std::ios::binary);
        bad << "\x01\x02[Video\nWidth=abc\n[[\n=\n[Video]\nWidth=1000\n";
    }
    ASSERT_EQ(Run("--frames 10 --fixed-dt 0.05"), 0) << ReadText(tmp.Path() / "output.txt");
    // 1000 x 768 is no mode: the start falls back to 800 x 600.
    ExpectInOrder(Log(), {"Find best mode 1024 x 768.", "FindBestMode. OK.", "Init Load Progress. OK.", "Init. OK.",
                          "Start game [OK].", "WinApp. OK."});
    const std::string ini = ReadText(xdg / "Cindermoth" / "game.ini");
    EXPECT_NE(ini.find("Width=800"), std::string::npos);
    EXPECT_NE(ini.find("Height=600"), std::string::npos);
}

TEST_F(ShellRun, ConfiguredSizeTakesTheLastRateTheDisplayOffersAtThatSize)
{
    fs::remove_all(game / "Data" / "Textures" / "Logo");
    fs::create_directories(xdg / "Cindermoth");
    {
        std::ofstream ini(xdg / "Cindermoth" / "game.ini", std::ios::binary);
        ini << "[Video]\nFullScreen=0\nWidth=1280\nHeight=1024\nRefreshRate=85\n";
    }
    dvktest::ScopedEnv modes("DVK_FAKE_MODES", "1024x768@60;1280x1024@60,75;800x600@60");
    ASSERT_EQ(Run("--frames 5 --fixed-dt 0.05"), 0) << ReadText(tmp.Path() / "output.txt");
    const std::string ini = ReadText(xdg / "Cindermoth" / "game.ini");
    EXPECT_NE(ini.find("RefreshRate=75"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Width=1280"), std::string::npos) << ini;
    EXPECT_NE(Log().find("Render device 1280 x 1024"), std::string::npos);
}

TEST_F(ShellRun, SecondCopyEndsAtOnce)
{
    fs::create_directories(xdg / "Cindermoth");
    dvktest::ScopedEnv multi("DVK_ALLOW_MULTI", nullptr);
    // What the running copy holds: the lock of its window title in its save root.
    plat::SingleInstanceLock running(L"Cindermoth", xdg.wstring() + L"\\Cindermoth");
    ASSERT_TRUE(running.Acquired());
    ASSERT_EQ(Run("--frames 10"), 0);
    const std::string log = Log();
    EXPECT_NE(log.find("Init game app!!!"), std::string::npos);
    EXPECT_EQ(log.find("Init window [OK]."), std::string::npos);
}

} // namespace
