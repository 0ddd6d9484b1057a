// The built game's command line and its end on a signal: --help, each malformed command line refused with
// status 2 before anything starts, and SIGTERM in the main menu and in a level ending the game the orderly
// way (exit 0 within two seconds, the profile saved), a second signal ending it at once.
#include "AppGlobals.h"
#include "GameRunTest.h"
#include "Profiles/UserInfo.h"
#include "Profiles/UserManager.h"

#include <plat/fs.h>
#include <plat/wstr.h>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Frames of the demo (at 0.05 s each): the intro has ended and the main menu is up by kMenuFrame; Play
// clicked at kPlayFrame has brought up the first room, after the story's 11 s opening, by kLevelFrame.
constexpr int kMenuFrame = 200;
constexpr int kPlayFrame = 200;
constexpr int kLevelFrame = 480;
// The wait for a marker frame is only a guard against a hung game; slow sanitizer builds need long.
constexpr auto kStartLimit = std::chrono::minutes(10);

// The game clock's time (seconds) of the first log row holding `text`; -1 when there is none.
double LogTime(const std::string& log, const std::string& text)
{
    const size_t row = log.find(text);
    const size_t cell = row == std::string::npos ? row : log.rfind("<tr", row);
    if (cell == std::string::npos)
        return -1.0;
    const size_t time = log.find("<td>", cell);
    return time == std::string::npos || time > row ? -1.0 : std::atof(log.c_str() + time + 4);
}

class SignalRun : public dvktest::GameRunTest
{
  protected:
    ~SignalRun() override
    {
        if (mChild > 0)
        {
            kill(mChild, SIGKILL);
            waitpid(mChild, nullptr, 0);
        }
        gSaveRoot.clear();
    }

    fs::path Profile() const { return SaveRoot() / "Users" / "Tester.dat"; }

    // Starts the game in its folder with these arguments; output goes to out.txt and err.txt.
    void Start(const std::vector<std::string>& args, const std::string& audioDriver = "dummy")
    {
        std::vector<std::string> argv = {ADVENTURE_EXE};
        argv.insert(argv.end(), args.begin(), args.end());
        const std::string out = (mTemp.Path() / "out.txt").string(),
                          err = (mTemp.Path() / "err.txt").string();
        const std::string xdg = Xdg().string();
        mChild = fork();
        if (mChild == 0)
        {
            if (chdir(mGame.c_str()) != 0)
                _exit(90);
            setenv("XDG_DATA_HOME", xdg.c_str(), 1);
            setenv("SDL_AUDIODRIVER", audioDriver.c_str(), 1);
            dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
            dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
            std::vector<char*> raw;
            for (std::string& a : argv)
                raw.push_back(a.data());
            raw.push_back(nullptr);
            execv(raw[0], raw.data());
            _exit(91);
        }
    }

    // Runs the game to its end; the exit status (-1 when it did not exit normally).
    int Run(const std::vector<std::string>& args)
    {
        Start(args);
        return Wait(std::chrono::minutes(5));
    }

    // Waits for the child's end; its exit status, or -1 when it did not end in time or by a signal.
    int Wait(Clock::duration limit)
    {
        const auto until = Clock::now() + limit;
        int status = 0;
        while (waitpid(mChild, &status, WNOHANG) == 0)
        {
            if (Clock::now() > until)
                return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        mChild = -1;
        plat::fs::InvalidateCache();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Waits until the game has written the picture of a frame (the marker of a screen reached).
    bool WaitForFile(const fs::path& file)
    {
        const auto until = Clock::now() + kStartLimit;
        while (!fs::exists(file) || fs::file_size(file) == 0)
        {
            int status = 0;
            if (Clock::now() > until || waitpid(mChild, &status, WNOHANG) != 0)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100)); // the frames after the marker
        return true;
    }

    // Waits until the game's log holds a row with this text.
    bool WaitForLogRow(const std::string& text)
    {
        const auto until = Clock::now() + kStartLimit;
        while (Log().find(text) == std::string::npos)
        {
            int status = 0;
            if (Clock::now() > until || waitpid(mChild, &status, WNOHANG) != 0)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    void AddProfile()
    {
        gSaveRoot = plat::Utf8ToWide(SaveRoot().string());
        CUserManager users;
        users.Load();
        SUserInfo user;
        user.mName = L"Tester";
        users.SaveUser(user);
        gSaveRoot.clear();
    }

    SUserInfo StoredProfile()
    {
        gSaveRoot = plat::Utf8ToWide(SaveRoot().string());
        plat::fs::InvalidateCache();
        CUserManager users;
        users.Load();
        SUserInfo found;
        EXPECT_GE(users.FindUser(L"Tester", found), 0);
        gSaveRoot.clear();
        return found;
    }

    // SIGTERM once the marker frame is drawn: the game ends with 0 within two seconds of its own clock
    // (from noticing the signal to its last log row; the sanitizers' exit checks come after), saving.
    void ExpectOrderlyEndOnSignal(const fs::path& marker)
    {
        ASSERT_TRUE(WaitForFile(marker)) << FileText(mTemp.Path() / "err.txt");
        const auto before = fs::last_write_time(Profile());
        ASSERT_EQ(kill(mChild, SIGTERM), 0);
        const int status = Wait(std::chrono::seconds(30));
        EXPECT_EQ(status, 0) << FileText(mTemp.Path() / "err.txt");
        const std::string log = Log();
        for (const char* row : {"Quit signal 15", "Update game.", "Game Release OK.", "WinApp. OK."})
            EXPECT_NE(log.find(row), std::string::npos) << row;
        const double noticed = LogTime(log, "Quit signal 15"), ended = LogTime(log, "WinApp. OK.");
        ASSERT_GE(noticed, 0.0);
        EXPECT_LE(ended - noticed, 2.0) << "the game took " << ended - noticed << " s to end";
        // Paths in the log use one kind of separator.
        EXPECT_EQ(log.find("xdg\\Cindermoth"), std::string::npos);
        EXPECT_GT(fs::last_write_time(Profile()), before) << "the profile is written again";
        EXPECT_NE(GameIni().find("PlayerName=Tester"), std::string::npos);
    }

    std::string Script(const std::string& text) const
    {
        const fs::path file = mTemp.Write("script.txt", text);
        return file.string();
    }

    pid_t mChild = -1;
};

TEST_F(SignalRun, HelpPrintsTheOptionsAndExitsZero)
{
    EXPECT_EQ(Run({"--help"}), 0);
    const std::string out = FileText(mTemp.Path() / "out.txt");
    for (const char* option :
         {"--frames", "--fixed-dt", "--input", "--screenshot-at N FILE", "DVK_SCREENSHOT"})
        EXPECT_NE(out.find(option), std::string::npos) << option << "\n" << out;
    EXPECT_FALSE(fs::exists(SaveRoot() / "log.html")) << "nothing starts";
}

TEST_F(SignalRun, EachBadCommandLineExitsTwoNamingTheOptionBeforeAnythingStarts)
{
    struct SCase
    {
        std::vector<std::string> args;
        const char* message;
    };
    const std::vector<SCase> cases = {
        {{"--frames", "abc"}, "--frames: \"abc\""},
        {{"--frames"}, "--frames needs a value"},
        {{"--fixed-dt", "-1"}, "--fixed-dt"},
        {{"--input", "no-such-script.txt"}, "--input: no-such-script.txt not found"},
        {{"--screenshot-at", "soon", "x.png"}, "--screenshot-at"},
        {{"--screenshot-at", "5"}, "--screenshot-at 5 names no file"},
        {{"--screenshot-logo", "3"}, "--screenshot-logo 3 names no file"},
        {{"--fixed-dt"}, "--fixed-dt needs a value"},
        {{"--input"}, "--input needs a value"},
        {{"--screenshot"}, "--screenshot needs a value"},
        {{"--screenshot", "--frames", "5"}, "--screenshot needs a value"},
        {{"--screenshot-at"}, "--screenshot-at needs a value"},
        {{"--screenshot-logo"}, "--screenshot-logo needs a value"},
        {{"--fullscreen"}, "unknown option --fullscreen"},
        {{"level3"}, "unexpected argument \"level3\""},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(Run(c.args), 2);
        const std::string err = FileText(mTemp.Path() / "err.txt");
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        EXPECT_NE(err.find("--help"), std::string::npos) << err;
        EXPECT_FALSE(fs::exists(SaveRoot() / "log.html")) << "no window, no log";
    }
}

TEST_F(SignalRun, SigtermInTheMainMenuEndsTheGameSavingTheProfile)
{
    AddProfile();
    const fs::path marker = mTemp.Path() / "menu.png";
    Start({"--fixed-dt", "0.05", "--screenshot-at", std::to_string(kMenuFrame), marker.string()});
    ExpectOrderlyEndOnSignal(marker);
    // Without a display and without --frames the game says how to stop it.
    EXPECT_NE(FileText(mTemp.Path() / "err.txt").find("runs headless"), std::string::npos);
}

TEST_F(SignalRun, SigtermInALevelEndsTheGameSavingTheProgress)
{
    AddProfile();
    const fs::path marker = mTemp.Path() / "level.png";
    Start({"--fixed-dt", "0.05", "--input", Script(std::to_string(kPlayFrame) + " click left 905 489\n"),
           "--screenshot-at", std::to_string(kLevelFrame), marker.string()});
    ExpectOrderlyEndOnSignal(marker);
    const SUserInfo saved = StoredProfile();
    EXPECT_EQ(saved.mEpisodName, L"E01");
    EXPECT_EQ(saved.mEpisodState.mBackName, L"Back_001.xml");
}

// Before the main loop: SIGTERM during the logo slideshow (at its third frame, drawn at its own pace) or
// while the data loads (right after the game object's start) ends the game at once, with 0, without
// showing or loading the rest; the player's profile and name are left as they were.
TEST_F(SignalRun, SigtermDuringTheLogosOrTheLoadingEndsTheGameWithinASecond)
{
    AddProfile();
    std::ofstream(SaveRoot() / "game.ini") << "[Game]\nPlayerName=Tester\n";
    const fs::path logo = mTemp.Path() / "logo.png";
    const struct
    {
        const char* screen;
        std::vector<std::string> args;
        std::function<bool()> reached;
    } cases[] = {
        {"logos", {"--screenshot-logo", "3", logo.string()}, [&] { return WaitForFile(logo); }},
        {"loading", {"--frames", "100000"}, [&] { return WaitForLogRow("Game init [OK]."); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.screen);
        const std::string before = FileText(Profile());
        Start(c.args);
        ASSERT_TRUE(c.reached()) << FileText(mTemp.Path() / "err.txt");
        const auto signalled = Clock::now();
        ASSERT_EQ(kill(mChild, SIGTERM), 0);
        EXPECT_EQ(Wait(std::chrono::seconds(60)), 0) << FileText(mTemp.Path() / "err.txt");
        // Generous for the sanitizers' exit checks; the whole slideshow and loading take far longer.
        EXPECT_LT(Clock::now() - signalled, std::chrono::seconds(6));
        const std::string log = Log();
        const double noticed = LogTime(log, "Quit signal 15"), ended = LogTime(log, "WinApp. OK.");
        ASSERT_GE(noticed, 0.0) << log;
        // As for the other screens: a second in a release build, two allowed for the sanitizers.
        EXPECT_LE(ended - noticed, 2.0) << "the game took " << ended - noticed << " s to end";
        EXPECT_EQ(log.find("Start game"), std::string::npos) << "the loading stopped, with no error";
        EXPECT_EQ(FileText(Profile()), before) << "the profile is kept as it was";
        EXPECT_NE(GameIni().find("PlayerName=Tester"), std::string::npos) << GameIni();
        fs::remove(SaveRoot() / "log.html");
    }
}

TEST_F(SignalRun, WithoutAnAudioDeviceTheLogSaysOnceThatTheGameRunsSilent)
{
    AddProfile();
    Start({"--frames", "5", "--fixed-dt", "0.05"}, "no-such-audio-driver");
    EXPECT_EQ(Wait(std::chrono::minutes(5)), 0);
    const std::string log = Log();
    const size_t silent = log.find("the game runs silent");
    ASSERT_NE(silent, std::string::npos) << log;
    EXPECT_EQ(log.find("the game runs silent", silent + 1), std::string::npos) << "once";
    EXPECT_NE(log.rfind("class=\"Warning\"", silent), std::string::npos);
    EXPECT_LT(log.find("Init sound."), silent);
}

TEST_F(SignalRun, ASecondSignalEndsTheGameAtOnce)
{
    AddProfile();
    const fs::path marker = mTemp.Path() / "menu.png";
    Start({"--fixed-dt", "0.05", "--screenshot-at", std::to_string(kMenuFrame), marker.string()});
    ASSERT_TRUE(WaitForFile(marker));
    ASSERT_EQ(kill(mChild, SIGTERM), 0);
    ASSERT_EQ(kill(mChild, SIGINT), 0);
    // The lower signal number is delivered first, so either may be the second one.
    const int status = Wait(std::chrono::seconds(30));
    EXPECT_TRUE(status == 128 + SIGINT || status == 128 + SIGTERM) << status;
}

} // namespace
