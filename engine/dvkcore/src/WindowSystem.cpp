// The game window over SDL2: creation with the GL context, the message pump and the window procedure.
#include "internal/DrawableSize.h"
#include "internal/InputEvents.h"
#include "internal/InputScript.h"
#include "internal/WindowRecord.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/InputSystem.h>
#include <dvkcore/WindowSystem.h>
#include <plat/fs.h>
#include <plat/wstr.h>

#include <SDL.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace dvkcore
{

// Runs the game window over SDL2 and turns SDL events into Win32-style messages. Init creates the
// window, its GL context and the record that the other methods work on; PeekMessageWindow then
// drains the event queue through HandleEvent and reports whether the game is active, inactive or
// quitting. Messages go through Send to the window procedure, or to DefaultProc without one, and
// the plat functions lead back here by finding the owner from the handle. After destruction the
// record stays with a null window, so methods test both.
int ChooseRasteriserThreads()
{
    // A value already in the environment wins, and -1 tells the caller that no count was chosen.
    if (std::getenv("LP_NUM_THREADS"))
        return -1;
    const unsigned cores = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the count is unknown, which the clamp raises to 1.
    // Four cores give 2 threads, and eight give 4, cut to 3.
    const int threads = std::clamp(static_cast<int>(cores / 2), 1, 3);
    setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
    return threads;
}

namespace
{
const wchar_t* kSource = L".\\engine\\dvkcore\\WindowSystem";

// The window whose queue plat::WaitMessage waits on (the game has one window).
CWindowSystem* gPumpingWindow = nullptr;

bool EnvIs(const char* name, const char* value)
{
    const char* text = std::getenv(name);
    return text && std::strcmp(text, value) == 0;
}

// SDL reads these attributes when it creates the window and the context, so they must be set
// before both.
void RequestCoreContext()
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Eight bits a channel and no depth or stencil: the renderer draws 2D frames straight into the
    // window (an attached depth buffer slows the software rasteriser's solid layers); frames that test
    // depth use the renderer's own depth buffer.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

void SetIconFromData(SDL_Window* window)
{
    // The icon is optional: a missing or unreadable file leaves the window without one and reports
    // nothing.
    const auto path = plat::fs::Resolve(L"Data\\icon.png");
    if (!path)
        return;
    int width = 0, height = 0, channels = 0;
    // Asking for 4 channels gives RGBA whatever the file holds, which is why the surface can use a
    // pitch of width * 4.
    stbi_uc* pixels = stbi_load(path->c_str(), &width, &height, &channels, 4);
    if (!pixels)
        return;
    // The surface borrows the pixels instead of copying them, so they are freed after it.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface)
    {
        SDL_SetWindowIcon(window, surface);
        SDL_FreeSurface(surface);
    }
    stbi_image_free(pixels);
}

// "WxH" -> width and height; false when malformed.
bool ParseSize(const char* text, int& width, int& height)
{
    char* end = nullptr;
    const long w = std::strtol(text, &end, 10);
    // strtol leaves end at text when there are no digits, so "x600" stops here.
    if (end == text || (*end != 'x' && *end != 'X'))
        return false;
    const char* rest = end + 1;
    const long h = std::strtol(rest, &end, 10);
    // "800x600" passes, while "800x" has no second number and "800x600p" has trailing text. The
    // upper limit also catches values that strtol saturated, and the outputs are written only on
    // success.
    if (end == rest || *end != '\0' || w <= 0 || h <= 0 || w > 100000 || h > 100000)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}
// Destroying the last GL window unloads the GL driver, and the driver's own allocations could then no
// longer be told apart from ours by the leak checker: one extra load keeps it for the whole process.
void PinGlLibrary()
{
    // A failed load leaves the flag false, so the next Init tries again.
    static bool pinned = false;
    if (!pinned)
        pinned = SDL_GL_LoadLibrary(nullptr) == 0;
}
} // namespace

// Either DVK_HEADLESS set to exactly "1" or SDL's offscreen driver makes a run headless.
bool IsHeadlessRun()
{
    if (EnvIs("DVK_HEADLESS", "1"))
        return true;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && std::strcmp(driver, "offscreen") == 0;
}

CWindowSystem::CWindowSystem() = default;

CWindowSystem::~CWindowSystem()
{
    if (mRecord && mRecord->window && !mDeleting)
    {
        // Released without DestroyWnd: no messages any more, just free the window.
        mRecord->proc = nullptr;
    }
    DestroyNativeWindow();
    // Keeps plat::WaitMessage from calling into a destroyed object.
    if (gPumpingWindow == this)
        gPumpingWindow = nullptr;
}

// fullScreen is both input and output: it becomes false when the full-screen window fails and an
// ordinary one is tried. Init may run again once the earlier window is destroyed, and then
// replaces its record.
int CWindowSystem::Init(const wchar_t* className, const wchar_t* title, int /*icon*/, int width, int height,
                        bool& fullScreen, WNDPROC proc, HWND /*parent*/)
{
    if (mRecord && mRecord->window)
    {
        Report(ELogLevel::Error, kSource, __LINE__, L"The window exists already.");
        return E_FAIL;
    }
    if (width <= 0 || height <= 0)
    {
        Report(ELogLevel::Error, kSource, __LINE__, L"Window size %dx%d.", width, height);
        return E_FAIL;
    }
    mHeadless = IsHeadlessRun();
    // SDL picks its video driver during initialisation, so this must come first. A driver already
    // named in the environment is kept.
    if (mHeadless && !std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // SDL would otherwise follow the close of the last window with SDL_QUIT, and HandleEvent would
    // turn that into a second WM_CLOSE.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        Report(ELogLevel::Error, kSource, __LINE__, L"SDL video: %S", SDL_GetError());
        return E_FAIL;
    }
    mVideoStarted = true;
    PinGlLibrary();
    mClassName = className ? className : L"";
    RequestCoreContext();

    const std::string caption = plat::WideToUtf8(title ? title : L"");
    const Uint32 base = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    // Headless runs never ask SDL for full screen; the record still notes the requested mode.
    const bool desktop = fullScreen && !mHeadless;
    SDL_Window* window =
        SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         base | (desktop ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!window && desktop)
    {
        Report(ELogLevel::Warning, kSource, __LINE__, L"Full-screen window: %S; trying a window.",
               SDL_GetError());
        fullScreen = false;
        window = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                  height, base);
    }
    if (!window)
    {
        Report(ELogLevel::Error, kSource, __LINE__, L"Create window: %S", SDL_GetError());
        // No record holds a live window at this point, so the call just clears mVideoStarted.
        DestroyNativeWindow();
        return E_FAIL;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context)
    {
        Report(ELogLevel::Error, kSource, __LINE__, L"OpenGL 3.3 core context: %S", SDL_GetError());
        // The window is not in the record yet, so DestroyNativeWindow would miss it.
        SDL_DestroyWindow(window);
        DestroyNativeWindow();
        return E_FAIL;
    }
    SetIconFromData(window);

    mRecord = std::make_unique<internal::SWindowRecord>();
    mRecord->window = window;
    mRecord->glContext = context;
    mRecord->backBufferWidth = width;
    mRecord->backBufferHeight = height;
    mRecord->fullScreen = fullScreen;
    mRecord->headless = mHeadless;
    mRecord->owner = this;
    mRecord->proc = proc;
    mDeleting = false;
    mQuitPosted = false;
    mMinimized = false;
    mHidden = false;
    mFocused = true; // until SDL says otherwise; headless windows never get focus events
    // Both updates read the record: the first needs the back-buffer size for the letterbox, the
    // second needs the window and the full-screen flag for the borders.
    UpdateDrawable();
    UpdateSizeDesktop();
    gPumpingWindow = this;
    return S_OK;
}

// Needs a record with a window. On return fullScreen holds the state reached, which can differ
// from the one asked for.
void CWindowSystem::ApplyFullScreen(bool& fullScreen)
{
    SDL_Window* window = mRecord->window;
    if (mHeadless)
    {
        // No desktop to fill: the window keeps the mode's size, the picture fills it 1:1.
        mRecord->fullScreen = fullScreen;
        return;
    }
    if (SDL_SetWindowFullscreen(window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    {
        Report(ELogLevel::Warning, kSource, __LINE__, L"Switch full screen: %S", SDL_GetError());
        // After a failed switch the flag is read back from SDL, so the record matches the real
        // window.
        fullScreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    }
    mRecord->fullScreen = fullScreen;
}

// Changes size and mode while keeping the window, its GL context and its handle.
int CWindowSystem::ReInit(int width, int height, bool& fullScreen, HWND /*parent*/)
{
    if (!mRecord || !mRecord->window)
    {
        Report(ELogLevel::Error, kSource, __LINE__, L"ReInit without a window.");
        return E_FAIL;
    }
    if (width <= 0 || height <= 0)
    {
        Report(ELogLevel::Error, kSource, __LINE__, L"Window size %dx%d.", width, height);
        return E_FAIL;
    }
    // Leaving full screen comes before the resize so that the new size applies to the ordinary
    // window; entering comes after it. If leaving fails, ApplyFullScreen may set fullScreen back
    // to true, and the code below then takes the full-screen branch.
    if (!fullScreen)
        ApplyFullScreen(fullScreen);
    SDL_SetWindowSize(mRecord->window, width, height);
    if (!fullScreen)
        SDL_SetWindowPosition(mRecord->window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    else
        ApplyFullScreen(fullScreen);
    mRecord->backBufferWidth = width;
    mRecord->backBufferHeight = height;
    UpdateDrawable();
    return S_OK;
}

// Recomputes the drawable size, the window size and the letterbox in the record. It needs a record
// with a window, and the back-buffer size must already be set.
void CWindowSystem::UpdateDrawable()
{
    internal::SWindowRecord& r = *mRecord;
    // SDL's sizes give the ratio of window coordinates to drawable pixels (high-DPI displays); the
    // display server gives the drawable's real size, which SDL may not know (a full-screen request no
    // window manager served, a size the window manager chose without telling).
    int sdlWidth = 0, sdlHeight = 0, sdlDrawableWidth = 0, sdlDrawableHeight = 0;
    SDL_GetWindowSize(r.window, &sdlWidth, &sdlHeight);
    SDL_GL_GetDrawableSize(r.window, &sdlDrawableWidth, &sdlDrawableHeight);
    // Without a drawable size from SDL, window coordinates and pixels are taken as 1:1.
    if (sdlDrawableWidth <= 0 || sdlDrawableHeight <= 0)
    {
        sdlDrawableWidth = sdlWidth;
        sdlDrawableHeight = sdlHeight;
    }
    int width = 0, height = 0;
    if (!internal::GetDrawableSize(r.window, width, height) || sdlDrawableWidth <= 0 ||
        sdlDrawableHeight <= 0)
    {
        width = sdlDrawableWidth;
        height = sdlDrawableHeight;
    }
    r.drawableWidth = width;
    r.drawableHeight = height;
    // Scales the real drawable width back to window coordinates. If SDL reports a window of 800
    // with a drawable of 1600 and the real drawable is 2000, the result is 2000 * 800 / 1600 =
    // 1000. The product is taken in long long so that it cannot overflow int.
    r.windowWidth = sdlDrawableWidth > 0
                        ? static_cast<int>(static_cast<long long>(width) * sdlWidth / sdlDrawableWidth)
                        : width;
    r.windowHeight = sdlDrawableHeight > 0
                         ? static_cast<int>(static_cast<long long>(height) * sdlHeight / sdlDrawableHeight)
                         : height;
    r.letterbox =
        internal::FitLetterbox(r.backBufferWidth, r.backBufferHeight, r.drawableWidth, r.drawableHeight);
}

// Finds the largest client area that fits on the desktop. The size stays 0x0 when it is unknown,
// which IsModeFullScreen answers with false.
void CWindowSystem::UpdateSizeDesktop()
{
    mDesktopWidth = 0;
    mDesktopHeight = 0;
    // The override is read before the headless test, so it works in headless runs too.
    if (const char* fake = std::getenv("DVK_FAKE_DESKTOP"))
    {
        if (!ParseSize(fake, mDesktopWidth, mDesktopHeight))
            Report(ELogLevel::Warning, kSource, __LINE__, L"DVK_FAKE_DESKTOP \"%S\" is not WxH.", fake);
        return;
    }
    if (mHeadless || !mVideoStarted)
        return;
    SDL_Rect usable{};
    const int display = mRecord && mRecord->window ? SDL_GetWindowDisplayIndex(mRecord->window) : 0;
    // A negative display index means SDL could not place the window, so the first display is used.
    if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &usable) != 0)
        return;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (mRecord && mRecord->window && !mRecord->fullScreen)
        SDL_GetWindowBordersSize(mRecord->window, &top, &left, &bottom, &right);
    // A usable area of 1920x1040 with a 30-pixel title bar and 1-pixel borders on the other sides
    // leaves 1918x1009.
    mDesktopWidth = usable.w - left - right;
    mDesktopHeight = usable.h - top - bottom;
}

// True when the mode does not fit on the desktop as a window; a mode of exactly the desktop size
// still fits.
bool CWindowSystem::IsModeFullScreen(int width, int height) const
{
    if (mDesktopWidth <= 0 || mDesktopHeight <= 0)
        return false;
    return width > mDesktopWidth || height > mDesktopHeight;
}

HWND CWindowSystem::GetHWnd() const
{
    return mRecord ? internal::HandleOf(mRecord.get()) : nullptr;
}

bool CWindowSystem::IsFullScreen() const
{
    return mRecord && mRecord->fullScreen;
}

bool CWindowSystem::IsDelete() const
{
    return mDeleting;
}

// Calls the procedure directly and returns its result; nothing is queued, so the window may be
// gone when this returns.
LRESULT CWindowSystem::Send(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!mRecord)
        return 0;
    if (mRecord->proc)
        return mRecord->proc(GetHWnd(), message, wParam, lParam);
    return DefaultProc(message, wParam, lParam);
}

// A window procedure gets here through plat::DefWindowProcW. WM_CLOSE starts the destruction,
// which in turn sends WM_DESTROY.
LRESULT CWindowSystem::DefaultProc(UINT message, WPARAM, LPARAM)
{
    if (message == WM_CLOSE)
        DestroyWnd();
    else if (message == WM_DESTROY)
        mQuitPosted = true;
    return 0;
}

void CWindowSystem::DestroyWnd()
{
    if (!mRecord || !mRecord->window)
        return;
    if (!mDeleting)
    {
        // The window procedure may call DestroyWnd again from its destroy handler.
        mDeleting = true;
        // mDeleting is already set, so a nested DestroyWnd skips this message and destroys the
        // native window itself. The outer call then goes on and finds null handles.
        Send(WM_DESTROY, 0, 0);
    }
    // Set here as well, because the procedure may handle WM_DESTROY without passing it to
    // DefaultProc.
    mQuitPosted = true;
    DestroyNativeWindow();
}

void CWindowSystem::DestroyNativeWindow()
{
    if (mRecord)
    {
        if (mRecord->input)
            mRecord->input = nullptr;
        // The context goes before the window it was created for.
        if (mRecord->glContext)
            SDL_GL_DeleteContext(static_cast<SDL_GLContext>(mRecord->glContext));
        if (mRecord->window)
            SDL_DestroyWindow(mRecord->window);
        // With the handles cleared, a repeated call deletes nothing, and IsWindow reports false
        // though the record still exists.
        mRecord->glContext = nullptr;
        mRecord->window = nullptr;
    }
    // SDL's video stays up until the process ends (see PinGlLibrary).
    mVideoStarted = false;
}

void CWindowSystem::HandleEvent(const void* data)
{
    const SDL_Event& event = *static_cast<const SDL_Event*>(data);
    internal::SWindowRecord* r = mRecord.get();
    // False once destruction has begun, so events still in the queue reach neither the procedure
    // nor the input.
    const bool live = r && r->window && !mDeleting;
    if (event.type == SDL_QUIT)
    {
        if (live)
            Send(WM_CLOSE, 0, 0);
        return;
    }
    if (!live)
        return;
    if (event.type == SDL_WINDOWEVENT)
    {
        // SDL has one queue for the whole process, so events of other windows are dropped here.
        if (event.window.windowID != SDL_GetWindowID(r->window))
            return;
        // Headless windows count as focused and shown whatever the system says; scripts still decide.
        const bool trusted = !mHeadless || event.window.data2 == internal::kScriptedEventMark;
        // Without this filter a system focus loss would make PeekMessageWindow return kInactive in
        // a headless run.
        switch (event.window.event)
        {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            if (!trusted)
                return;
            break;
        default:
            break;
        }
        switch (event.window.event)
        {
        case SDL_WINDOWEVENT_CLOSE:
            Send(WM_CLOSE, 0, 0);
            return;
        case SDL_WINDOWEVENT_EXPOSED:
            Send(WM_PAINT, 0, 0);
            return;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            mFocused = false;
            return;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            mFocused = true;
            return;
        case SDL_WINDOWEVENT_MINIMIZED:
            mMinimized = true;
            return;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            mMinimized = false;
            return;
        case SDL_WINDOWEVENT_HIDDEN:
            mHidden = true;
            return;
        case SDL_WINDOWEVENT_SHOWN:
            mHidden = false;
            return;
        // SDL can send both events for one resize; the second call just computes the same sizes
        // again.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            UpdateDrawable();
            return;
        default:
            break; // enter and leave go to the input
        }
    }
    // Keyboard, mouse and other non-window events arrive here, along with the window events not
    // handled above.
    if (r->input)
        internal::FeedSdlEvent(*r->input, event);
}

// Quitting outranks inactivity: kQuit is returned even for a minimised window.
int CWindowSystem::PeekMessageWindow()
{
    gPumpingWindow = this;
    if (mVideoStarted)
    {
        SDL_Event event;
        // The window procedure may destroy the window; events after that are dropped.
        while (SDL_PollEvent(&event))
            HandleEvent(&event);
    }
    // Tested after the loop, because an event handled there may have closed the window.
    if (mQuitPosted || !mRecord || !mRecord->window)
        return kQuit;
    // The window manager may resize the window without SDL hearing of it: the picture follows.
    UpdateDrawable();
    if (mMinimized || mHidden || !mFocused)
        return kInactive;
    return kActive;
}

// Sleeps until an event arrives or the timeout ends. The null event pointer leaves the event in
// the queue for the next PeekMessageWindow. The hook runs first, even when video has stopped.
void CWindowSystem::WaitMessage()
{
    if (mWaitHook)
        mWaitHook();
    if (!mVideoStarted)
        return;
    // With a hook (test runs) paused passes go on at a brisk pace.
    SDL_WaitEventTimeout(nullptr, mWaitHook ? 10 : 100);
}

} // namespace dvkcore

namespace plat
{

namespace
{
dvkcore::CWindowSystem* OwnerOf(HWND hwnd)
{
    dvkcore::internal::SWindowRecord* record = dvkcore::internal::RecordOf(hwnd);
    return record ? record->owner : nullptr;
}
} // namespace

LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    dvkcore::CWindowSystem* owner = OwnerOf(hwnd);
    return owner ? owner->DefaultProc(message, wParam, lParam) : 0;
}

// Runs the window procedure before returning, as Win32 does for a window of the same thread. A
// handle without an owner gives 0.
LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    dvkcore::CWindowSystem* owner = OwnerOf(hwnd);
    return owner ? owner->Send(message, wParam, lParam) : 0;
}

// Returns at once when no window is registered, so a caller's loop would then run without a pause.
void WaitMessage()
{
    if (dvkcore::gPumpingWindow)
        dvkcore::gPumpingWindow->WaitMessage();
}

BOOL IsWindow(HWND hwnd)
{
    dvkcore::internal::SWindowRecord* record = dvkcore::internal::RecordOf(hwnd);
    return record && record->window ? 1 : 0;
}

// Win32 counts show and hide calls, but here one call decides: the result is 1 when the cursor is
// shown afterwards and 0 otherwise.
int ShowCursor(BOOL show)
{
    return SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE) == SDL_ENABLE ? 1 : 0;
}

} // namespace plat
