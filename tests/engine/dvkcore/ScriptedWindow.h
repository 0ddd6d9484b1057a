// Shared set-up of the window, input and test-aid tests: a headless game window with a recording window
// procedure, an attached input system and input scripts fed through the test aids as real SDL events.
#pragma once

#include <dvkcore/InputSystem.h>
#include <dvkcore/TestAids.h>
#include <dvkcore/Timer.h>
#include <dvkcore/WindowSystem.h>

#include <TempDir.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace windowtest
{

// What the window procedure saw, and whether a close destroys the window (as when the game quits).
struct SProcLog
{
    std::vector<UINT> messages;
    bool destroyOnClose = false;
    bool deleteSeenOnDestroy = false;
    dvkcore::CWindowSystem* window = nullptr;
};

inline SProcLog gProcLog;

inline LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    gProcLog.messages.push_back(message);
    if (message == WM_DESTROY && gProcLog.window)
    {
        gProcLog.deleteSeenOnDestroy = gProcLog.window->IsDelete();
        gProcLog.window->DestroyWnd(); // as the game's release on destroy does
    }
    if (message == WM_CLOSE && !gProcLog.destroyOnClose)
        return 0;
    return plat::DefWindowProcW(hwnd, message, wParam, lParam);
}

class ScriptedWindow : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        gProcLog = {};
        gProcLog.window = &mWindow;
        bool fullScreen = false;
        ASSERT_GE(mWindow.Init(L"DVK Class name", L"test", 101, Width(), Height(), fullScreen, &RecordingProc,
                               nullptr),
                  0);
        ASSERT_GE(mInput.Init(mWindow.GetHWnd()), 0);
        ASSERT_GE(mInput.Acquire(), 0);
        mWindow.PeekMessageWindow(); // whatever SDL queued at creation
        gProcLog.messages.clear();
    }

    void TearDown() override
    {
        mInput.Release();
        gProcLog.window = nullptr;
        dvkcore::CTimer::SetFixedStep(0.f);
    }

    virtual int Width() const { return 1024; }
    virtual int Height() const { return 768; }

    // Loads a script and starts it: events of frame 1 are queued.
    void StartScript(const std::string& script)
    {
        const auto path = mDir.Write("input.txt", script);
        ASSERT_TRUE(mAids.LoadInputScript(path.wstring()));
        mAids.Start(&mWindow);
    }

    // One frame of the main loop: pump, latch the input; the test then asks; EndFrame queues the next.
    int BeginFrame()
    {
        const int answer = mWindow.PeekMessageWindow();
        if (answer == dvkcore::CWindowSystem::kActive)
            mInput.Update();
        return answer;
    }
    bool EndFrame() { return mAids.OnFrameEnd(); }

    dvktest::TempDir mDir;
    dvkcore::CWindowSystem mWindow;
    dvkcore::CInputSystem mInput;
    dvkcore::TestAids mAids;
};

} // namespace windowtest
