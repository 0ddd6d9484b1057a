// The game's one window over SDL2, with its OpenGL 3.3 core context. SDL events become the few window
// messages the game's window procedure handles (close, destroy, paint); input events go to the input
// system attached to the window. Full screen is a desktop-sized borderless window, the picture letterboxed.
#pragma once

#include <plat/win32types.h>

#include <functional>
#include <memory>
#include <string>

namespace dvkcore
{

namespace internal
{
struct SWindowRecord;
}

// The software rasteriser's thread count (LP_NUM_THREADS), when the player has not set it: half the
// cores, at most 3 and at least 1 (measured in docs/renderer-frames.md: more threads cost the busy
// screens more CPU a frame, fewer let the busiest one's frames slip). Call before the first
// GL context; the count now in force, or -1 when the variable was set before.
int ChooseRasteriserThreads();

class CWindowSystem
{
  public:
    // Answers of PeekMessageWindow.
    static constexpr int kActive = 0;
    static constexpr int kNoFrame = 1; // not produced: there is no modal resize loop here
    static constexpr int kInactive = 2;
    static constexpr int kQuit = 3;

    CWindowSystem();
    ~CWindowSystem();
    CWindowSystem(const CWindowSystem&) = delete;
    CWindowSystem& operator=(const CWindowSystem&) = delete;

    // Creates the window and its GL context. The full-screen flag is cleared when only a window could be
    // made. The icon resource becomes "Data\icon.png" when present. Negative on failure.
    int Init(const wchar_t* className, const wchar_t* title, int icon, int width, int height,
             bool& fullScreen, WNDPROC proc, HWND parent);
    // Resizes or switches full screen, keeping the window and its GL context.
    int ReInit(int width, int height, bool& fullScreen, HWND parent);

    // Handles every pending event (the window procedure runs inside) and answers 0 active, 2 inactive
    // (focus lost, minimised or hidden) or 3 quit (the window was destroyed).
    int PeekMessageWindow();
    // Blocks until an event is pending (at most a tenth of a second, a hundredth with a wait hook),
    // leaving it queued.
    void WaitMessage();

    HWND GetHWnd() const;
    bool IsFullScreen() const;
    // True when the mode does not fit into the usable desktop area (DVK_FAKE_DESKTOP=WxH replaces that
    // area; headless runs without it have no limit).
    bool IsModeFullScreen(int width, int height) const;
    void UpdateSizeDesktop();
    // True from the destroy message on.
    bool IsDelete() const;
    // Sends the destroy message, then destroys the window and its context; the next PeekMessageWindow
    // answers 3.
    void DestroyWnd();

    // Calls the window procedure (or the default procedure when there is none) synchronously.
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam);
    // The default action of a message: close destroys the window, destroy posts the quit.
    LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Called by WaitMessage before it blocks (the test aids count paused passes there).
    void SetWaitHook(std::function<void()> hook) { mWaitHook = std::move(hook); }
    bool IsHeadless() const { return mHeadless; }

  private:
    void HandleEvent(const void* event);
    void UpdateDrawable();
    void ApplyFullScreen(bool& fullScreen);
    void DestroyNativeWindow();

    std::unique_ptr<internal::SWindowRecord> mRecord;
    std::wstring mClassName;
    bool mHeadless = false;
    bool mVideoStarted = false;
    bool mFocused = true;
    bool mMinimized = false;
    bool mHidden = false;
    bool mDeleting = false;
    bool mQuitPosted = false;
    int mDesktopWidth = 0; // usable desktop area; 0 = no limit known
    int mDesktopHeight = 0;
    std::function<void()> mWaitHook;
};

// True when the process runs without a display: DVK_HEADLESS=1 or SDL's offscreen driver.
bool IsHeadlessRun();

} // namespace dvkcore

// The Windows calls the game makes about its window, served by the window system.
namespace plat
{
LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Waits for the next message of the game window (see CWindowSystem::WaitMessage).
void WaitMessage();
// True while the handle names a live window.
BOOL IsWindow(HWND hwnd);
// Shows or hides the system mouse cursor; answers 0 when hidden afterwards, 1 when shown.
int ShowCursor(BOOL show);
} // namespace plat
