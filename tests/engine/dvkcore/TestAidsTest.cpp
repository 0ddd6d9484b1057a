// The run's test aids: input-script lines, the frame limit through the close path, time-based events,
// screenshots at their frames and where script coordinates land at each display size.
#include "ScriptedDisplay.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/ScreenQuads.h>
#include <plat/wstr.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>

namespace
{

using dvkcore::TestAids;
using windowtest::gProcLog;
using windowtest::ScriptedWindow;

// Reports at warning or error level whose message holds the text.
int CountReports(const std::wstring& text)
{
    const auto reports = dvkcore::GetLogReports();
    return static_cast<int>(std::count_if(reports.begin(), reports.end(),
                                          [&](const dvkcore::SLogReport& r) {
                                              return r.level != dvkcore::ELogLevel::Info &&
                                                     r.message.find(text) != std::wstring::npos;
                                          }));
}

class TestAidsOptions : public ::testing::Test
{
  protected:
    void SetUp() override { dvkcore::ClearLogReports(); }
    void TearDown() override { dvkcore::CTimer::SetFixedStep(0.f); }
    dvktest::TempDir mDir;
};

TEST_F(TestAidsOptions, ScriptKeepsGoodLinesAndLogsBadOnes)
{
    const auto path = mDir.Write("script.txt", "# a comment\n"
                                               "\n"
                                               "1 move 10 20\r\n"
                                               "2 down left\n"
                                               "2 click right 5 5\n"
                                               "3 key F1 press\n"
                                               "4 text Anna\n"
                                               "5 focus out\n"
                                               "0.5s focus in\n"
                                               "6 minimize\n"
                                               "7 restore\n"
                                               "8 close\n"
                                               "8 wheel down 2\n"
                                               "0 move 1 1\n"           // frame 0: bad
                                               "x move 1 1\n"           // no time
                                               "9 jump\n"               // unknown action
                                               "9 move 1\n"             // missing y
                                               "9 down thumb\n"         // unknown button
                                               "9 key NoSuchKey down\n" // unknown key
                                               "9 key A sideways\n"     // bad key action
                                               "9 focus\n"              // missing in/out
                                               "9 close now\n"          // extra words
                                               "9 wheel sideways\n"     // bad wheel direction
                                               "9 wheel up 0\n");       // no steps
    TestAids aids;
    EXPECT_TRUE(aids.LoadInputScript(path.wstring()));
    EXPECT_FALSE(aids.LoadInputScript((mDir.Path() / "missing.txt").wstring()));
    EXPECT_EQ(aids.GetPendingEventCount(), 11u);
    EXPECT_EQ(CountReports(L"skipped"), 11);
    EXPECT_EQ(CountReports(L"line 14 skipped"), 1);
    EXPECT_EQ(CountReports(L"line 22 skipped"), 1);
}

class TestAidsRun : public ScriptedWindow
{
};

TEST_F(TestAidsRun, LastFrameClosesTheWindowTheNormalWay)
{
    mAids.SetMaxFrames(3);
    mAids.Start(&mWindow);
    EXPECT_FALSE(EndFrame());
    EXPECT_FALSE(EndFrame());
    EXPECT_TRUE(EndFrame());
    EXPECT_TRUE(mAids.IsQuitRequested());
    mWindow.PeekMessageWindow();
    EXPECT_EQ(gProcLog.messages, std::vector<UINT>{WM_CLOSE});
}

TEST_F(TestAidsRun, RunEndingWhilePausedDestroysTheWindow)
{
    const auto path = mDir.Write("pause.txt", "1 focus out\n");
    mAids.SetMaxFrames(3);
    ASSERT_TRUE(mAids.LoadInputScript(path.wstring()));
    mAids.Start(&mWindow);
    std::vector<int> answers;
    for (int pass = 0; pass < 10; ++pass)
    {
        const int answer = mWindow.PeekMessageWindow();
        answers.push_back(answer);
        if (answer == dvkcore::CWindowSystem::kQuit)
            break;
        plat::WaitMessage();
    }
    EXPECT_EQ(answers, (std::vector<int>{2, 2, 2, 3}));
    EXPECT_EQ(gProcLog.messages, std::vector<UINT>{WM_DESTROY});
}

TEST_F(TestAidsRun, ScreenshotAtItsFrameOrAtTheLastFrame)
{
    struct SCase
    {
        int shotFrame;     // 0: the run's end
        int maxFrames;     // 0: no limit
        int expectedFrame; // 0: at the loop's end
    };
    const std::vector<SCase> cases = {{2, 4, 2}, {3, 0, 3}, {0, 4, 4}, {0, 0, 0}};
    const std::wstring shot = (mDir.Path() / "s.png").wstring();
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.expectedFrame);
        TestAids aids;
        aids.AddScreenshot(c.shotFrame, shot);
        aids.SetMaxFrames(c.maxFrames);
        int takenAt = -1;
        std::wstring path;
        aids.SetScreenshotWriter(
            [&](const std::wstring& p)
            {
                takenAt = aids.GetFrame();
                path = p;
                return 0;
            });
        aids.Start(&mWindow);
        for (int frame = 1; frame <= 4; ++frame)
            aids.OnFrameEnd();
        if (c.expectedFrame == 0)
        {
            EXPECT_EQ(takenAt, -1);
            aids.OnLoopEnd();
            EXPECT_EQ(takenAt, 4);
        }
        else
            EXPECT_EQ(takenAt, c.expectedFrame);
        EXPECT_EQ(path, shot);
    }
}

TEST_F(TestAidsRun, LogoScreenshotCountsTheLogoFramesOnly)
{
    TestAids aids;
    const std::wstring shot = (mDir.Path() / "logo.png").wstring();
    aids.AddScreenshot(3, shot, true);
    aids.SetMaxFrames(5);
    int taken = 0, takenAtLogoFrame = 0, logoFrames = 0;
    aids.SetScreenshotWriter(
        [&](const std::wstring& path)
        {
            EXPECT_EQ(path, shot);
            ++taken;
            takenAtLogoFrame = logoFrames;
            return 0;
        });
    for (logoFrames = 1; logoFrames <= 4; ++logoFrames)
        aids.OnLogoFrame();
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(takenAtLogoFrame, 3);
    aids.Start(&mWindow);
    for (int frame = 1; frame <= 5; ++frame)
        aids.OnFrameEnd();
    aids.OnLoopEnd();
    EXPECT_EQ(taken, 1); // neither the main loop's frame 3 nor its last frame
}

TEST_F(TestAidsRun, FailedScreenshotIsLogged)
{
    dvkcore::ClearLogReports();
    mAids.AddScreenshot(1, (mDir.Path() / "s.png").wstring());
    mAids.SetScreenshotWriter([](const std::wstring&) { return -1; });
    mAids.Start(&mWindow);
    EndFrame();
    EXPECT_EQ(CountReports(L"s.png"), 1);
}

TEST_F(TestAidsRun, TimedEventsComeWhenTheEngineClockPassesThem)
{
    dvkcore::CTimer::SetFixedStep(0.1f);
    dvkcore::CTimer timer;
    const double start = dvkcore::GetEngineTime();
    StartScript(std::to_string(start + 0.25) + "s key A down\n");
    int pressedFrame = 0;
    for (int frame = 1; frame <= 5 && !pressedFrame; ++frame)
    {
        timer.GetElapsedTime();
        ASSERT_EQ(BeginFrame(), 0);
        if (mInput.IsVKey('A', 1))
            pressedFrame = frame;
        EndFrame();
    }
    // Clock at 0.1, 0.2, 0.3 after frames 1-3: due after frame 3, seen in frame 4.
    EXPECT_EQ(pressedFrame, 4);
}

} // namespace

namespace
{

using windowtest::SDisplayCase;

// A script's point of the 1024 x 768 picture reaches the input as the back-buffer pixel showing that
// point: through the letterbox of the window, and pillarboxed inside the back buffer with the wide view.
class ScriptOnDisplayTest : public windowtest::ScriptedDisplay
{
};

TEST_P(ScriptOnDisplayTest, ScriptPointIsThePicturesPointInTheBackBuffer)
{
    const SDisplayCase c = GetParam();
    const float wp = float(c.backWidth), hp = float(c.backHeight);
    const bool pillarboxed = c.wide && wp / hp > 4.0f / 3.0f * 1.01f;
    EXPECT_EQ(mRender.IsWideMode(), pillarboxed);
    // Where the picture's point is drawn: pillarboxed at the height's scale, or stretched.
    auto backPixel = [&](float vx, float vy)
    {
        const float bx = pillarboxed ? wp / 2 + (vx - 512) * hp / 768 : vx * wp / 1024;
        return std::pair{bx, vy * hp / 768};
    };
    const std::vector<std::pair<int, int>> points = {{512, 384}, {0, 0}, {100, 700}, {1000, 50}, {1024, 768}};
    StartMoves(points);
    const dvkcore::SScreenMap gui = dvkcore::GetScreenMap(&mRender);
    // A window pixel covers up to back/window back-buffer pixels; the cursor rounds down.
    const float tolerance = 1.5f * std::max(1.0f, std::max(wp / c.windowWidth, hp / c.windowHeight));
    for (const auto& [px, py] : points)
    {
        const float vx = float(px), vy = float(py);
        SCOPED_TRACE(testing::Message() << vx << ", " << vy);
        ASSERT_EQ(BeginFrame(), 0);
        int x = -1, y = -1;
        mInput.GetMousePosition(x, y);
        const auto [bx, by] = backPixel(vx, vy);
        EXPECT_NEAR(x, bx, tolerance);
        EXPECT_NEAR(y, by, tolerance);
        // The GUI reads the cursor back as the script's point.
        EXPECT_NEAR(gui.ToVirtualX(float(x)), vx, tolerance / gui.scaleX);
        EXPECT_NEAR(gui.ToVirtualY(float(y)), vy, tolerance / gui.scaleY);
        EndFrame();
    }
}

INSTANTIATE_TEST_SUITE_P(Displays, ScriptOnDisplayTest,
                         ::testing::Values(SDisplayCase{1024, 768, 1024, 768, 0},  // the picture itself
                                           SDisplayCase{1280, 720, 1920, 1080, 1}, // wide, scaled up
                                           SDisplayCase{1280, 720, 1280, 720, 0},  // 16:9 stretched
                                           SDisplayCase{1280, 720, 1024, 768, 1},  // wide in a letterbox
                                           SDisplayCase{1600, 900, 1440, 900, 1},  // wide in a pillarbox
                                           SDisplayCase{800, 600, 1024, 768,
                                                        1})); // 4:3: wide changes nothing

} // namespace
