// The built game in a real X window: an Xvfb server started by the test, SDL's X11 driver, a key and
// clicks sent with xdotool, pictures of the window taken from the X server with xwd.
#include "AppGlobals.h"
#include "ChildProcess.h"
#include "GameRunTest.h"
#include "Profiles/UserInfo.h"
#include "Profiles/UserManager.h"
#include "Shot.h"
#include "WindowFrames.h"

#include <plat/fs.h>
#include <plat/wstr.h>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;
// The wait for a marker frame only guards against a hung game; sanitizer builds are slow.
constexpr auto kFrameLimit = std::chrono::minutes(10);
// Game frames (0.05 s each) a button stays down, and that a click waits for the menus' fades.
constexpr int kPressFrames = 3;
constexpr int kSettleFrames = 30;

// A child process with its output in a file; killed when it is still running at the end.
struct SChild
{
    pid_t pid = -1;

    ~SChild() { Stop(SIGKILL); }
    void Stop(int signal)
    {
        if (pid <= 0)
            return;
        kill(pid, signal);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
    bool Running() const { return pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0; }
};

using dvktest::Spawn;

// One pixel of an xwd dump: red, green, blue.
using Rgb = std::array<int, 3>;

// An xwd dump of a 24- or 32-bit TrueColor window (the format of the X server's pictures).
struct SXwdPicture
{
    int width = 0;
    int height = 0;
    int bytesPerLine = 0;
    int bitsPerPixel = 0;
    bool msbFirst = false;
    uint32_t redMask = 0, greenMask = 0, blueMask = 0;
    std::string pixels;

    static uint32_t Field(const std::string& data, size_t index)
    {
        const auto* p = reinterpret_cast<const unsigned char*>(data.data()) + index * 4;
        return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
    }

    static std::optional<SXwdPicture> Read(const fs::path& file)
    {
        const std::string data = dvktest::FileText(file);
        if (data.size() < 100)
            return std::nullopt;
        SXwdPicture picture;
        const uint32_t headerSize = Field(data, 0);
        picture.width = int(Field(data, 4));
        picture.height = int(Field(data, 5));
        picture.msbFirst = Field(data, 7) == 1; // byte order
        picture.bitsPerPixel = int(Field(data, 11));
        picture.bytesPerLine = int(Field(data, 12));
        picture.redMask = Field(data, 14);
        picture.greenMask = Field(data, 15);
        picture.blueMask = Field(data, 16);
        const uint32_t colours = Field(data, 19);
        const size_t start = headerSize + size_t(colours) * 12;
        if (picture.bitsPerPixel != 32 || start > data.size() ||
            data.size() - start < size_t(picture.bytesPerLine) * size_t(picture.height))
            return std::nullopt;
        picture.pixels = data.substr(start);
        return picture;
    }

    static int Channel(uint32_t value, uint32_t mask)
    {
        if (mask == 0)
            return 0;
        int shift = 0;
        while (((mask >> shift) & 1u) == 0)
            ++shift;
        return int((value & mask) >> shift);
    }

    Rgb At(int x, int y) const
    {
        const auto* p =
            reinterpret_cast<const unsigned char*>(pixels.data()) + size_t(y) * bytesPerLine + x * 4;
        const uint32_t value =
            msbFirst ? (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]
                     : (uint32_t(p[3]) << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
        return {Channel(value, redMask), Channel(value, greenMask), Channel(value, blueMask)};
    }
};

bool Near(const Rgb& a, uint32_t argb)
{
    const Rgb b = {int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF)};
    for (size_t i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > 24)
            return false;
    return true;
}

std::string Show(const Rgb& c)
{
    return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]);
}

// Colours of the demo's first room (tools/scenegen): its background and the vase.
constexpr uint32_t kRoomBackground = 0xFF2A3550;
constexpr uint32_t kVase = 0xFF3C8DBC;

class RealWindow : public dvktest::GameRunTest
{
  protected:
    void SetUp() override
    {
        const std::string failure = StartXvfb();
        if (!failure.empty())
            GTEST_SKIP() << "Xvfb could not start, so the real-window test does not run: " << failure;
    }
    void TearDown() override
    {
        mGameProcess.Stop(SIGKILL);
        mWindowManager.Stop(SIGTERM);
        mXvfb.Stop(SIGTERM);
        gSaveRoot.clear();
    }

    // Xvfb picks a free display and writes its number to the pipe; "" once it runs, else why not.
    // -noreset: by default the server resets when its last client leaves, and a client connecting
    // during that reset (openbox right after the readiness probe) is refused.
    std::string StartXvfb()
    {
        int pipeFds[2];
        if (pipe(pipeFds) != 0)
            return "no pipe";
        const std::string size = std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24";
        mXvfb.pid = Spawn({"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0", size,
                           "-nolisten", "tcp", "-noreset"},
                          mTemp.Path() / "xvfb.txt");
        close(pipeFds[1]);
        std::string number;
        pollfd wait{pipeFds[0], POLLIN, 0};
        const auto until = Clock::now() + std::chrono::seconds(20);
        while (Clock::now() < until && number.find('\n') == std::string::npos)
        {
            if (poll(&wait, 1, 200) <= 0)
                continue;
            char buffer[16];
            const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
            if (got <= 0)
                break;
            number.append(buffer, size_t(got));
        }
        close(pipeFds[0]);
        if (number.find('\n') == std::string::npos)
        {
            mXvfb.Stop(SIGKILL);
            return "no display number (" + FileText(mTemp.Path() / "xvfb.txt") + ")";
        }
        mDisplay = ":" + number.substr(0, number.find('\n'));
        // The number comes as the server starts listening; wait until it takes a client.
        const auto ready = Clock::now() + std::chrono::seconds(20);
        while (Clock::now() < ready)
        {
            X("xprop -root _NET_SUPPORTED");
            if (mLastToolStatus == 0)
                return {};
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return "the display " + mDisplay + " takes no client";
    }

    // Full screen is the window manager's business on X: openbox, once it has claimed the screen.
    std::string StartWindowManager(const std::string& config = {})
    {
        std::vector<std::string> argv = {"openbox", "--sm-disable"};
        if (!config.empty())
            argv.insert(argv.end(), {"--config-file", mTemp.Write("rc.xml", config).string()});
        mWindowManager.pid = Spawn(argv, mTemp.Path() / "openbox.txt", {"DISPLAY=" + mDisplay});
        const auto until = Clock::now() + std::chrono::seconds(20);
        while (Clock::now() < until && mWindowManager.Running())
        {
            if (X("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos)
                return {};
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return "openbox did not start (" + FileText(mTemp.Path() / "openbox.txt") + ")";
    }

    // An X tool against the test's server; its output.
    std::string X(const std::string& command)
    {
        const fs::path out = mTemp.Path() / "x.txt";
        const std::string line = "DISPLAY=" + mDisplay + " " + command + " > '" + out.string() + "' 2>&1";
        mLastToolStatus = std::system(line.c_str());
        return FileText(out);
    }

    void StartGame(const std::vector<std::string>& args)
    {
        std::vector<std::string> argv = {ADVENTURE_EXE};
        argv.insert(argv.end(), args.begin(), args.end());
        mGameProcess.pid = Spawn(argv, mTemp.Path() / "game.txt",
                                 {"DISPLAY=" + mDisplay, "SDL_VIDEODRIVER=x11", "DVK_HEADLESS",
                                  "DVK_FRAME_LOG=1", "XDG_DATA_HOME=" + Xdg().string()},
                                 mGame);
    }

    // Waits until the game has written the picture of a frame.
    bool WaitForFrame(const fs::path& marker)
    {
        const auto until = Clock::now() + kFrameLimit;
        while (!fs::exists(marker) || fs::file_size(marker) == 0)
        {
            if (Clock::now() > until || !mGameProcess.Running())
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return true;
    }

    // The frames the game has drawn, as far as its frame-time log (DVK_FRAME_LOG) has been flushed.
    int GameFrames() const
    {
        std::ifstream in(SaveRoot() / "frametimes.txt");
        std::string line;
        int frames = 0;
        while (std::getline(in, line))
            frames += !line.empty() && line[0] != '#';
        return frames;
    }
    // Waits until the game has drawn at least `count` more frames.
    bool WaitForGameFrames(int count)
    {
        const int target = GameFrames() + count;
        const auto until = Clock::now() + kFrameLimit;
        while (GameFrames() < target)
        {
            if (Clock::now() > until || !mGameProcess.Running())
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return true;
    }

    std::string Window()
    {
        if (mWindow.empty())
        {
            const std::string found = X("xdotool search --onlyvisible --class .");
            mWindow = found.substr(0, found.find('\n'));
        }
        return mWindow;
    }

    // The window's size from the X server.
    std::pair<int, int> WindowSize()
    {
        const std::string info = X("xdotool getwindowgeometry --shell " + Window());
        const auto value = [&](const char* key)
        {
            const size_t at = info.find(key);
            return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + std::strlen(key));
        };
        return {value("WIDTH="), value("HEIGHT=")};
    }

    std::optional<SXwdPicture> Picture(const std::string& name)
    {
        const fs::path file = mTemp.Path() / (name + ".xwd");
        X("xwd -silent -id " + Window() + " -out '" + file.string() + "'");
        return SXwdPicture::Read(file);
    }

    // A click at a point of the 1024 x 768 screen in the window.
    void Click(int x, int y)
    {
        X("xdotool mousemove --window " + Window() + " " + std::to_string(x) + " " + std::to_string(y) +
          " click 1");
    }

    // A player "Tester" in the given display mode, the game started on it and its main menu up after
    // the intro (the frame-200 picture is the marker).
    void StartAtMainMenu(int fullScreen)
    {
        AddProfile(L"Tester", fullScreen);
        std::ofstream(SaveRoot() / "game.ini")
            << "[Video]\nFullScreen=" << fullScreen << "\nWidth=1024\nHeight=768\nRefreshRate=60\n"
            << "[Game]\nPlayerName=Tester\n";
        const fs::path menu = mTemp.Path() / "menu.png";
        StartGame({"--fixed-dt", "0.05", "--screenshot-at", "200", menu.string()});
        ASSERT_TRUE(WaitForFrame(menu)) << Log();
        ASSERT_FALSE(Window().empty()) << "no game window on " << mDisplay;
    }

    void AddProfile(const std::wstring& name, int fullScreen)
    {
        gSaveRoot = plat::Utf8ToWide(SaveRoot().string());
        CUserManager users;
        users.Load();
        SUserInfo user;
        user.mName = name;
        user.mWidth = 1024;
        user.mHeight = 768;
        user.mFullScreen = fullScreen;
        users.SaveUser(user);
        gSaveRoot.clear();
    }

    SChild mXvfb;
    SChild mWindowManager;
    SChild mGameProcess;
    std::string mDisplay;
    std::string mWindow;
    int mLastToolStatus = 0;
};

TEST_F(RealWindow, EscapeAndClicksFromTheXServerReachTheGameWhichShowsTheFirstRoom)
{
    StartAtMainMenu(0);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(WindowSize(), std::make_pair(1024, 768));

    // The Play button, as the X server shows it: the quit dialog's darkening dims it.
    const auto playBrightness = [&]
    {
        const std::optional<SXwdPicture> picture = Picture("menu");
        const Rgb c = picture ? picture->At(905, 489) : Rgb{};
        return c[0] + c[1] + c[2];
    };
    const auto waitUntil = [&](const std::function<bool()>& done)
    {
        const auto until = Clock::now() + kFrameLimit;
        while (!done() && Clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        return done();
    };
    const int lit = playBrightness();
    ASSERT_GT(lit, 0) << "no picture of the window";

    // Escape from the X server's keyboard (the window under the pointer has the focus) opens the quit
    // dialog; its No closes it again.
    X("xdotool mousemove --window " + Window() + " 700 600");
    X("xdotool key Escape");
    EXPECT_TRUE(waitUntil([&] { return playBrightness() * 10 < lit * 6; })) << lit << " " << playBrightness();
    Click(576, 421);
    EXPECT_TRUE(waitUntil([&] { return playBrightness() * 10 > lit * 8; })) << lit << " " << playBrightness();

    // Play, with the X server's pointer: the first room shows.
    Click(905, 489);
    std::optional<SXwdPicture> room;
    EXPECT_TRUE(waitUntil(
        [&]
        {
            room = Picture("room");
            return room && Near(room->At(280, 385), kVase);
        }));
    ASSERT_TRUE(room);
    EXPECT_TRUE(Near(room->At(280, 385), kVase)) << Show(room->At(280, 385));
    EXPECT_TRUE(Near(room->At(600, 100), kRoomBackground)) << Show(room->At(600, 100));
    mGameProcess.Stop(SIGTERM);
}

// Frames drawn through the engine in a real window, one at a time: those that change all over go
// straight into the window, those that change in a small box into the back buffer (whole after a frame
// in the window, which keeps no picture there, then only in their boxes), those that test depth into the
// back buffer; after each, the X server's picture of the window is the frame's, pixel for pixel.
TEST_F(RealWindow, FramesInTheWindowAndInTheBackBufferShowWholeOneAfterTheOther)
{
    namespace frames = dvktest::windowframes;
    const fs::path folder = mTemp.Path() / "frames";
    fs::create_directories(folder);
    const fs::path output = mTemp.Path() / "frames.txt";
    mGameProcess.pid =
        Spawn({WINDOW_FRAMES_EXE, folder.string()}, output,
              {"DISPLAY=" + mDisplay, "SDL_VIDEODRIVER=x11", "DVK_HEADLESS", "LP_NUM_THREADS"});
    // Waits until the program's output holds the line.
    const auto waitForLine = [&](const std::string& line)
    {
        const auto until = Clock::now() + kFrameLimit;
        while (FileText(output).find(line + "\n") == std::string::npos)
        {
            if (Clock::now() > until || !mGameProcess.Running())
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    };
    ASSERT_TRUE(waitForLine("ready")) << FileText(output);
    const auto mapped = Clock::now() + kFrameLimit;
    while (Window().empty() && Clock::now() < mapped && mGameProcess.Running())
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_FALSE(Window().empty()) << "no window on " << mDisplay;

    for (size_t i = 0; i < frames::Frames().size(); ++i)
    {
        const frames::SFrame& frame = frames::Frames()[i];
        std::ofstream(folder / ("go" + std::to_string(i)));
        ASSERT_TRUE(waitForLine("frame " + std::to_string(i) + " window " + (frame.inWindow ? "1" : "0") +
                                " reused " + (frame.reused ? "1" : "0")))
            << "frame " << i << ":\n"
            << FileText(output);
        const std::optional<SXwdPicture> shown = Picture("frame" + std::to_string(i));
        ASSERT_TRUE(shown) << "frame " << i;
        ASSERT_EQ(std::make_pair(shown->width, shown->height),
                  std::make_pair(frames::kWidth, frames::kHeight));
        int differing = 0;
        std::string first;
        for (int y = 0; y < frames::kHeight; ++y)
            for (int x = 0; x < frames::kWidth; ++x)
            {
                const Rgb got = shown->At(x, y);
                const uint32_t want = frames::ExpectedColour(frame, x, y);
                const Rgb expected = {int(want >> 16), int((want >> 8) & 0xFF), int(want & 0xFF)};
                if (got == expected)
                    continue;
                if (differing++ == 0)
                    first = std::to_string(x) + "," + std::to_string(y) + ": " + Show(got) + " for " +
                            Show(expected);
            }
        EXPECT_EQ(differing, 0) << "frame " << i << ", first at " << first;
    }
    std::ofstream(folder / ("go" + std::to_string(frames::Frames().size())));
}

// A profile that asks for full screen: under a window manager the window covers the whole X screen, the
// 4:3 picture scaled into it between two black bands, and clicks on the scaled buttons still reach them.
TEST_F(RealWindow, FullScreenCoversTheXScreenWithTheLetterboxedPicture)
{
    const std::string failure = StartWindowManager();
    ASSERT_TRUE(failure.empty()) << failure;
    StartAtMainMenu(1);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(WindowSize(), std::make_pair(kScreenWidth, kScreenHeight));

    // 1024 x 768 scaled by 1.25 fills the width; 32 rows stay black above and below.
    constexpr double kScale = 1.25;
    constexpr int kBand = (kScreenHeight - 960) / 2;
    const auto onScreen = [&](int x, int y)
    { return std::make_pair(int(x * kScale), kBand + int(y * kScale)); };
    const std::optional<SXwdPicture> picture = Picture("full");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, kScreenWidth);
    EXPECT_TRUE(Near(picture->At(640, kBand / 2), 0xFF000000)) << Show(picture->At(640, kBand / 2));
    EXPECT_TRUE(Near(picture->At(640, kScreenHeight - kBand / 2), 0xFF000000));

    const auto [playX, playY] = onScreen(905, 489);
    X("xdotool mousemove --window " + Window() + " " + std::to_string(playX) + " " + std::to_string(playY) +
      " click 1");
    const auto [vaseX, vaseY] = onScreen(280, 385);
    std::optional<SXwdPicture> room;
    const auto until = Clock::now() + kFrameLimit;
    while (Clock::now() < until)
    {
        room = Picture("room");
        if (room && Near(room->At(vaseX, vaseY), kVase))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    ASSERT_TRUE(room);
    EXPECT_TRUE(Near(room->At(vaseX, vaseY), kVase)) << Show(room->At(vaseX, vaseY));
    mGameProcess.Stop(SIGTERM);
}

// Full screen asked for on an X server without a window manager: nobody serves the request, the window
// keeps the mode's size, and the picture fills that window, not the desktop SDL takes it for (the frame
// shows whole, Play is reached where it shows); when a window manager starts and resizes the window, the
// picture follows it.
TEST_F(RealWindow, FullScreenWithoutAWindowManagerShowsTheWholePictureInTheWindowItGets)
{
    StartAtMainMenu(1);
    if (HasFatalFailure())
        return;
    const dvktest::CShot frame(mTemp.Path() / "menu.png");
    ASSERT_TRUE(frame.IsLoaded());
    // Where a point of the 1024 x 768 picture lands in a window of this size.
    const auto onScreen = [](std::pair<int, int> size, int x, int y)
    {
        const double scale = std::min(size.first / 1024.0, size.second / 768.0);
        const int left = int((size.first - 1024 * scale) / 2), top = int((size.second - 768 * scale) / 2);
        return std::make_pair(left + int(x * scale), top + int(y * scale));
    };
    // Steady parts of the main menu: the title plate, the Play and Options buttons, the dark ground.
    const std::pair<int, int> steady[] = {{680, 60}, {905, 489}, {905, 577}, {300, 700}};
    const auto showsTheFrame = [&](std::pair<int, int> size)
    {
        const std::optional<SXwdPicture> picture = Picture("window");
        if (!picture || picture->width != size.first || picture->height != size.second)
            return false;
        for (const auto& [x, y] : steady)
        {
            const auto [px, py] = onScreen(size, x, y);
            const dvktest::SRgb want = frame.At(x, y);
            if (!Near(picture->At(px, py),
                      0xFF000000u | uint32_t(want.r) << 16 | uint32_t(want.g) << 8 | uint32_t(want.b)))
                return false;
        }
        return true;
    };
    const auto waitUntil = [&](const std::function<bool()>& done, Clock::duration limit = kFrameLimit)
    {
        const auto until = Clock::now() + limit;
        while (!done() && Clock::now() < until && mGameProcess.Running())
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        return done();
    };

    const auto showsTheRoom = [&](std::pair<int, int> size)
    {
        const std::optional<SXwdPicture> room = Picture("room");
        const auto [vaseX, vaseY] = onScreen(size, 280, 385);
        const auto [wallX, wallY] = onScreen(size, 600, 100);
        return room && room->width == size.first && Near(room->At(vaseX, vaseY), kVase) &&
               Near(room->At(wallX, wallY), kRoomBackground);
    };

    const std::pair<int, int> alone = WindowSize();
    ASSERT_GT(alone.first, 0);
    EXPECT_LE(alone.first, kScreenWidth);
    EXPECT_TRUE(waitUntil([&] { return showsTheFrame(alone); }))
        << "no window manager, window " << alone.first << "x" << alone.second;
    const auto [playX, playY] = onScreen(alone, 905, 489);
    X("xdotool mousemove --window " + Window() + " " + std::to_string(playX) + " " + std::to_string(playY) +
      " click 1");
    EXPECT_TRUE(waitUntil([&] { return showsTheRoom(alone); })) << "Play is not reached";

    // A window manager takes the window over and gives it another size, wider than 4:3, which SDL (still
    // taking the window for the desktop) is not told: the picture follows, pillarboxed.
    // Openbox at times takes a window that covers the screen over as a full-screen one and keeps it at
    // the screen's size whatever is asked (2 runs in 20); this one is to be a desktop window.
    const std::string failure = StartWindowManager(
        R"(<?xml version="1.0"?><openbox_config xmlns="http://openbox.org/3.4/rc"><applications>)"
        R"(<application class="*"><fullscreen>no</fullscreen></application></applications></openbox_config>)");
    ASSERT_TRUE(failure.empty()) << failure;
    const std::pair<int, int> resized{1200, 800};
    // A request that comes before openbox has taken the window can be undone by it: asked until it holds.
    const auto resizedNow = [&]
    {
        if (WindowSize() == resized)
            return true;
        X("xdotool windowsize " + Window() + " 1200 800");
        return false;
    };
    ASSERT_TRUE(waitUntil(resizedNow, std::chrono::minutes(1)))
        << WindowSize().first << "x" << WindowSize().second << ", "
        << X("xprop -id " + Window() + " _NET_WM_STATE");
    EXPECT_TRUE(waitUntil([&] { return showsTheRoom(resized); })) << "under openbox";
    mGameProcess.Stop(SIGTERM);
}

// The options menu switches to full screen and back: the window grows to the X screen and shrinks to the
// mode again, the confirmation keeps each choice, and game.ini holds the last one.
TEST_F(RealWindow, TheOptionsMenuSwitchesToFullScreenAndBack)
{
    const std::string failure = StartWindowManager();
    ASSERT_TRUE(failure.empty()) << failure;
    StartAtMainMenu(0);
    if (HasFatalFailure())
        return;

    // Clicks on the 1024 x 768 picture, wherever the window shows it. The game counts its frames in its
    // frame-time log, so each click waits game frames, however slowly the machine draws them.
    double scale = 1.0;
    int band = 0;
    const auto clickAt = [&](int x, int y)
    {
        X("xdotool mousemove --window " + Window() + " " + std::to_string(int(x * scale)) + " " +
          std::to_string(band + int(y * scale)) + " mousedown 1");
        ASSERT_TRUE(WaitForGameFrames(kPressFrames)) << Log();
        X("xdotool mouseup 1");
        ASSERT_TRUE(WaitForGameFrames(kSettleFrames)) << Log();
    };
    const auto waitForSize = [&](std::pair<int, int> size)
    {
        const auto until = Clock::now() + kFrameLimit;
        while (WindowSize() != size && Clock::now() < until && mGameProcess.Running())
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return WindowSize() == size;
    };
    const auto switchFullScreen = [&]
    {
        clickAt(905, 577); // Options
        clickAt(340, 369); // Full screen
        clickAt(427, 579); // Apply
    };

    switchFullScreen();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(waitForSize({kScreenWidth, kScreenHeight})) << Log();
    scale = 1.25;
    band = (kScreenHeight - 960) / 2;
    ASSERT_TRUE(WaitForGameFrames(kSettleFrames));
    clickAt(456, 439); // Yes: keep the mode
    // Past the confirmation's 15 s countdown (300 frames) the window is still full screen: Yes kept it.
    ASSERT_TRUE(WaitForGameFrames(320));
    ASSERT_EQ(WindowSize(), std::make_pair(kScreenWidth, kScreenHeight));

    switchFullScreen();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(waitForSize({1024, 768})) << Log();
    scale = 1.0;
    band = 0;
    ASSERT_TRUE(WaitForGameFrames(kSettleFrames));
    clickAt(456, 439);
    mGameProcess.Stop(SIGTERM);
    EXPECT_NE(GameIni().find("FullScreen=0"), std::string::npos) << GameIni();
}

} // namespace
