// The window's message loop: focus and minimising give answer 2, coming back 0; a close request reaches
// the window procedure; the destroy message, IsDelete and answer 3; re-sizing keeps the window.
#include "../../../engine/dvkcore/src/internal/WindowRecord.h"
#include "ScriptedWindow.h"

#include <algorithm>

namespace
{

using dvkcore::CWindowSystem;
using windowtest::gProcLog;
using windowtest::ScriptedWindow;

// Looks only for presence in the log that the window procedure fills; tests that care about order
// or number compare the whole list or count the entries.
bool Saw(UINT message)
{
    return std::find(gProcLog.messages.begin(), gProcLog.messages.end(), message) != gProcLog.messages.end();
}

class WindowTest : public ScriptedWindow
{
};

TEST_F(WindowTest, HeadlessWindowStartsActive)
{
    EXPECT_NE(mWindow.GetHWnd(), nullptr);
    EXPECT_TRUE(plat::IsWindow(mWindow.GetHWnd()));
    EXPECT_EQ(mWindow.PeekMessageWindow(), CWindowSystem::kActive);
    EXPECT_FALSE(mWindow.IsDelete());
    EXPECT_FALSE(mWindow.IsFullScreen());
}

TEST_F(WindowTest, FocusAndMinimiseGiveInactiveUntilBack)
{
    StartScript("2 focus out\n"
                "3 focus in\n"
                "4 minimize\n"
                "5 restore\n");
    // One answer per frame, and a state holds until the next event: frame 1 has no event and is
    // active, focus out makes frame 2 inactive, focus in makes frame 3 active again, and
    // minimising and restoring do the same for frames 4 and 5.
    const int expected[] = {CWindowSystem::kActive, CWindowSystem::kInactive, CWindowSystem::kActive,
                            CWindowSystem::kInactive, CWindowSystem::kActive};
    for (int frame = 1; frame <= 5; ++frame)
    {
        EXPECT_EQ(mWindow.PeekMessageWindow(), expected[frame - 1]) << "frame " << frame;
        EndFrame();
    }
}

TEST_F(WindowTest, CloseRequestReachesTheWindowProcedure)
{
    StartScript("1 close\n");
    // The procedure keeps the window (the game opens its quit dialog instead).
    EXPECT_EQ(mWindow.PeekMessageWindow(), CWindowSystem::kActive);
    // Comparing the whole list also proves that no WM_DESTROY followed the close.
    EXPECT_EQ(gProcLog.messages, std::vector<UINT>{WM_CLOSE});
    EXPECT_FALSE(mWindow.IsDelete());
}

TEST_F(WindowTest, ExposedWindowGetsThePaintMessage)
{
    StartScript("1 expose\n");
    EXPECT_EQ(mWindow.PeekMessageWindow(), CWindowSystem::kActive);
    EXPECT_EQ(gProcLog.messages, std::vector<UINT>{WM_PAINT});
}

TEST_F(WindowTest, CloseLetThroughDestroysAndQuits)
{
    gProcLog.destroyOnClose = true;
    StartScript("1 close\n");
    // A single pass takes the close through the procedure and on to the destruction, so the same
    // call already answers kQuit.
    EXPECT_EQ(mWindow.PeekMessageWindow(), CWindowSystem::kQuit);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(gProcLog.messages, (std::vector<UINT>{WM_CLOSE, WM_DESTROY}));
    EXPECT_TRUE(gProcLog.deleteSeenOnDestroy);
    EXPECT_TRUE(mWindow.IsDelete());
    EXPECT_FALSE(plat::IsWindow(mWindow.GetHWnd()));
    EXPECT_EQ(mWindow.PeekMessageWindow(), CWindowSystem::kQuit); // and stays so
}

TEST_F(WindowTest, SendMessageOfCloseWhileQuittingDestroys)
{
    gProcLog.destroyOnClose = true;
    // Sent directly, without a script or a pass of the message loop, so WM_DESTROY has to be in
    // the log before PeekMessageWindow is first called.
    plat::SendMessageW(mWindow.GetHWnd(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(Saw(WM_DESTROY));
    EXPECT_EQ(mWindow.PeekMessageWindow(), CWindowSystem::kQuit);
}

TEST_F(WindowTest, DestroyWndSendsDestroyOnceAndGivesQuit)
{
    mWindow.DestroyWnd();
    // The repeated call must be a no-op, which the count of exactly one WM_DESTROY checks.
    mWindow.DestroyWnd();
    EXPECT_EQ(std::count(gProcLog.messages.begin(), gProcLog.messages.end(), WM_DESTROY), 1);
    EXPECT_TRUE(mWindow.IsDelete());
    EXPECT_EQ(mWindow.PeekMessageWindow(), CWindowSystem::kQuit);
}

TEST_F(WindowTest, ReInitResizesAndKeepsTheWindow)
{
    const HWND before = mWindow.GetHWnd();
    bool fullScreen = false;
    ASSERT_GE(mWindow.ReInit(800, 600, fullScreen, nullptr), 0);
    // A re-size must not create a new window, since a handle taken earlier has to stay valid.
    EXPECT_EQ(mWindow.GetHWnd(), before);
    EXPECT_EQ(mWindow.PeekMessageWindow(), CWindowSystem::kActive);
    fullScreen = true;
    ASSERT_GE(mWindow.ReInit(1024, 768, fullScreen, nullptr), 0);
    EXPECT_TRUE(mWindow.IsFullScreen());
    bool bad = false;
    EXPECT_LT(mWindow.ReInit(0, 600, bad, nullptr), 0);
}

TEST_F(WindowTest, ModeNeedsFullScreenOnlyWhenLargerThanTheDesktop)
{
    EXPECT_FALSE(mWindow.IsModeFullScreen(4096, 4096)); // headless: no desktop limit
    dvktest::ScopedEnv desktop("DVK_FAKE_DESKTOP", "1280x1000");
    mWindow.UpdateSizeDesktop();
    EXPECT_FALSE(mWindow.IsModeFullScreen(1280, 1000));
    // One side over the limit is enough: here 1280 just fits but 1024 exceeds 1000, while in the
    // next case 900 fits and 1440 exceeds 1280. Equal sizes still count as fitting.
    EXPECT_TRUE(mWindow.IsModeFullScreen(1280, 1024));
    EXPECT_TRUE(mWindow.IsModeFullScreen(1440, 900));
}

TEST_F(WindowTest, PausedPassesCountAsFramesSoAScriptCanResume)
{
    StartScript("2 focus out\n"
                "5 focus in\n");
    // The main loop's shape: active passes run a frame, inactive ones wait for a message.
    std::vector<int> answers;
    for (int pass = 0; pass < 6; ++pass)
    {
        const int answer = mWindow.PeekMessageWindow();
        answers.push_back(answer);
        // Inactive passes never reach EndFrame, so the wait itself has to move the script on;
        // otherwise frame 5 would not come and the answers would stay at 2.
        if (answer == CWindowSystem::kInactive)
            plat::WaitMessage();
        else
            EndFrame();
    }
    EXPECT_EQ(answers, (std::vector<int>{0, 2, 2, 2, 0, 0}));
}

TEST(LetterboxTest, FitsTheBackBufferCentredWithItsAspect)
{
    struct SCase
    {
        int backW, backH, drawW, drawH;
        int x, y, w, h;
    };
    // The smaller of the two scales wins and the rest is split evenly. For 1920 x 1080 the scales
    // are 1.875 and 1.40625, so the width is 1024 * 1.40625 = 1440 and x is (1920 - 1440) / 2 =
    // 240.
    const SCase cases[] = {
        {1024, 768, 1024, 768, 0, 0, 1024, 768},     // same size
        {1024, 768, 1920, 1080, 240, 0, 1440, 1080}, // wider desktop: bars left and right
        {1024, 768, 1280, 1024, 0, 32, 1280, 960},   // taller desktop: bars top and bottom
        {800, 600, 1600, 1200, 0, 0, 1600, 1200},    // same aspect, scaled
        {1024, 768, 0, 0, 0, 0, 0, 0},               // no drawable yet
    };
    for (const SCase& c : cases)
    {
        const auto box = dvkcore::internal::FitLetterbox(c.backW, c.backH, c.drawW, c.drawH);
        EXPECT_EQ(box.x, c.x) << c.drawW << "x" << c.drawH;
        EXPECT_EQ(box.y, c.y) << c.drawW << "x" << c.drawH;
        EXPECT_EQ(box.width, c.w) << c.drawW << "x" << c.drawH;
        EXPECT_EQ(box.height, c.h) << c.drawW << "x" << c.drawH;
    }
}

TEST_F(WindowTest, CursorMapsThroughTheLetterboxBothWays)
{
    // The window as a 1920 x 1080 desktop showing a 1024 x 768 back buffer.
    auto* record = dvkcore::internal::RecordOf(mWindow.GetHWnd());
    // The sizes and the letterbox are set by hand and must agree with each other, as the mapping
    // depends on them.
    record->windowWidth = record->drawableWidth = 1920;
    record->windowHeight = record->drawableHeight = 1080;
    record->letterbox = dvkcore::internal::FitLetterbox(1024, 768, 1920, 1080);
    StartScript("1 move 512 384\n"
                "2 move 0 0\n"
                "3 move 1024 768\n");
    // The same numbers as in the script: the back buffer point 512, 384 lies at 960, 540 in the
    // window (512 * 1.40625 + 240 and 384 * 1.40625) and has to come back unchanged.
    const std::pair<int, int> expected[] = {{512, 384}, {0, 0}, {1024, 768}};
    for (const auto& [ex, ey] : expected)
    {
        ASSERT_EQ(BeginFrame(), 0);
        // Starting from -1 makes a call that writes nothing fail, even where 0, 0 is expected.
        int x = -1, y = -1;
        mInput.GetMousePosition(x, y);
        EXPECT_EQ(x, ex);
        EXPECT_EQ(y, ey);
        EndFrame();
    }
}

TEST(WindowInitTest, FailsWithoutASize)
{
    dvkcore::CWindowSystem window;
    bool fullScreen = false;
    EXPECT_LT(window.Init(L"DVK Class name", L"t", 101, 0, 768, fullScreen, nullptr, nullptr), 0);
    EXPECT_EQ(window.GetHWnd(), nullptr);
    // After a failed Init the loop can still be asked and answers kQuit, so a caller polling it
    // stops.
    EXPECT_EQ(window.PeekMessageWindow(), CWindowSystem::kQuit);
}

} // namespace
