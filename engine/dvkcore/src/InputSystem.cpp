// Keyboard and mouse state from injected input (the window's events among it), latched once per frame.
#include "internal/KeyMaps.h"
#include "internal/WindowRecord.h"

#include <dvkcore/InputSystem.h>
#include <plat/wstr.h>

#include <SDL.h>

#include <algorithm>

namespace dvkcore
{

// Turns injected mouse, key, text and wheel events into a state that stays fixed for a whole
// frame. The Inject methods collect edges, text and wheel steps as pending, Update moves them into
// the frame values, and the Is methods test those values, so an event becomes visible only after
// the next Update. Keys, buttons, text and wheel count only between Acquire and UnAcquire, while
// the pointer position is followed regardless. Init ties the object to a window record that points
// back to it, and Detach undoes that link.
CInputSystem::CInputSystem() = default;

CInputSystem::~CInputSystem()
{
    Detach();
}

int CInputSystem::Init(HWND hwnd)
{
    // The old window must drop its pointer to this object before mWindow is overwritten, or it
    // would keep one that Detach can no longer find.
    Detach();
    mWindow = internal::RecordOf(hwnd);
    if (mWindow)
    {
        mWindow->input = this;
        // InjectPointerInside changes this flag later; here it starts from where SDL sees the
        // pointer now. Without a record the old value stays.
        mMouseInside = mWindow->headless || SDL_GetMouseFocus() == mWindow->window;
    }
    mInitialised = true;
    ClearAllState();
    return S_OK;
}

int CInputSystem::ReInit(HWND hwnd)
{
    const bool acquired = mAcquired;
    const int result = Init(hwnd);
    mAcquired = acquired;
    return result;
}

int CInputSystem::Acquire()
{
    if (!mInitialised)
        return E_FAIL;
    mAcquired = true;
    return S_OK;
}

// Clearing drops keys still held, so they do not count as down when input is acquired again.
int CInputSystem::UnAcquire()
{
    mAcquired = false;
    ClearAllState();
    return S_OK;
}

void CInputSystem::Release()
{
    Detach();
    mInitialised = false;
    mAcquired = false;
    ClearAllState();
}

void CInputSystem::Detach()
{
    // Another input object may have taken the window since, and its link must stay.
    if (mWindow && mWindow->input == this)
        mWindow->input = nullptr;
    mWindow = nullptr;
}

// A key pressed and lifted between two updates ends up with kPressed and kReleased but not kHeld,
// so a quick tap is not lost. Pending is emptied afterwards, which limits an edge to one frame.
void CInputSystem::Latch(SState& state)
{
    state.frame = state.pending;
    if (state.down)
        state.frame |= kHeld;
    state.pending = 0;
}

void CInputSystem::Update()
{
    for (SState& key : mKeys)
        Latch(key);
    for (SState& button : mButtons)
        Latch(button);
    // The swap hands over the text without copying; the clear then drops last frame's text, which
    // has just landed in the pending string.
    mFrameText.swap(mPendingText);
    mPendingText.clear();
    mFrameWheel = mPendingWheel;
    mPendingWheel = 0;
}

// The mouse position and the inside flag are left as they are.
void CInputSystem::ClearAllState()
{
    mKeys.fill({});
    mButtons.fill({});
    mPendingText.clear();
    mFrameText.clear();
    mPendingWheel = 0;
    mFrameWheel = 0;
}

// Takes bits out of the current frame for every scancode of the key. The down flag is untouched,
// so a key still held reports kHeld again after the next Update.
void CInputSystem::ClearStateKey(int dik, int mode)
{
    for (int scancode : internal::ScancodesFromDirectInputKey(dik))
        if (scancode > 0 && scancode < kKeyCount)
            mKeys[scancode].frame &= static_cast<uint8_t>(~mode);
}

void CInputSystem::ClearStateButton(int button, int mode)
{
    if (button >= 0 && button < kButtonCount)
        mButtons[button].frame &= static_cast<uint8_t>(~mode);
}

bool CInputSystem::Query(int scancode, int mode) const
{
    return scancode > 0 && scancode < kKeyCount && (mKeys[scancode].frame & mode) != 0;
}

bool CInputSystem::IsVKey(int vk, int mode) const
{
    if (!mAcquired)
        return false;
    for (int scancode : internal::ScancodesFromVirtualKey(vk))
        if (Query(scancode, mode))
            return true;
    return false;
}

// Looks only at the first scancode of the key, while IsVKey accepts any of them. Mode is a mask,
// and one matching bit is enough.
bool CInputSystem::IsKey(int dik, int mode) const
{
    return mAcquired && Query(internal::ScancodesFromDirectInputKey(dik)[0], mode);
}

bool CInputSystem::IsButton(int button, int mode) const
{
    return mAcquired && button >= 0 && button < kButtonCount && (mButtons[button].frame & mode) != 0;
}

// Repeated presses of a key already down add no second edge.
void CInputSystem::Press(SState& state)
{
    if (state.down)
        return;
    state.down = true;
    state.pending |= kPressed;
}

void CInputSystem::Lift(SState& state)
{
    // A key held across ClearAllState is not down any more: its release is not an edge.
    if (!state.down)
        return;
    state.down = false;
    state.pending |= kReleased;
}

void CInputSystem::GetMousePosition(int& x, int& y) const
{
    x = mMouseX;
    y = mMouseY;
}

// Stores the back-buffer position, then warps the real pointer if there is a window with known
// sizes. With an 800 wide back buffer shown 1440 wide at offset 240 in a 1920 pixel drawable, x
// 400 becomes 240 + 720 = 960, or 480 in a window 960 units wide.
void CInputSystem::SetMousePosition(int x, int y)
{
    mMouseX = x;
    mMouseY = y;
    if (!mWindow || !mWindow->window || mWindow->backBufferWidth <= 0 || mWindow->backBufferHeight <= 0 ||
        mWindow->drawableWidth <= 0 || mWindow->drawableHeight <= 0)
        return;
    const internal::SLetterbox& box = mWindow->letterbox;
    const double drawX = box.x + static_cast<double>(x) * box.width / mWindow->backBufferWidth;
    const double drawY = box.y + static_cast<double>(y) * box.height / mWindow->backBufferHeight;
    SDL_WarpMouseInWindow(mWindow->window,
                          static_cast<int>(drawX * mWindow->windowWidth / mWindow->drawableWidth),
                          static_cast<int>(drawY * mWindow->windowHeight / mWindow->drawableHeight));
}

bool CInputSystem::IsMouseInWindow() const
{
    return mMouseInside || (mWindow && mWindow->headless);
}

// Inverse of the mapping in SetMousePosition. The result is not clamped, so a pointer over the
// letterbox bars gives a negative position or one past the back buffer. Unusable sizes leave the
// coordinates unconverted.
void CInputSystem::SetMouseFromWindow(int x, int y)
{
    const internal::SWindowRecord* w = mWindow;
    if (!w || w->windowWidth <= 0 || w->windowHeight <= 0 || w->letterbox.width <= 0 ||
        w->letterbox.height <= 0)
    {
        mMouseX = x;
        mMouseY = y;
        return;
    }
    // Window coordinates -> drawable pixels -> back-buffer pixels through the letterbox.
    const double drawX = static_cast<double>(x) * w->drawableWidth / w->windowWidth;
    const double drawY = static_cast<double>(y) * w->drawableHeight / w->windowHeight;
    mMouseX = static_cast<int>((drawX - w->letterbox.x) * w->backBufferWidth / w->letterbox.width);
    mMouseY = static_cast<int>((drawY - w->letterbox.y) * w->backBufferHeight / w->letterbox.height);
}

void CInputSystem::InjectMotion(int x, int y)
{
    SetMouseFromWindow(x, y);
}

void CInputSystem::InjectButton(int button, bool down, int x, int y)
{
    // The position is taken even when the button itself is then ignored.
    SetMouseFromWindow(x, y);
    if (!mAcquired || button < 0 || button >= kButtonCount)
        return;
    if (down)
        Press(mButtons[button]);
    else
        Lift(mButtons[button]);
}

void CInputSystem::InjectKey(int usage, bool down)
{
    if (!mAcquired || usage <= 0 || usage >= kKeyCount)
        return;
    if (down)
        Press(mKeys[usage]);
    else
        Lift(mKeys[usage]);
}

// True means that the name is known; the press itself is still dropped while input is not
// acquired.
bool CInputSystem::InjectKey(std::string_view name, bool down)
{
    const int usage = internal::ScancodeFromKeyName(name);
    if (usage <= 0)
        return false;
    InjectKey(usage, down);
    return true;
}

void CInputSystem::InjectText(const std::wstring& text)
{
    if (mAcquired)
        mPendingText += text;
}

// One event counts for at most 1000 steps either way, so 5000 adds 1000.
void CInputSystem::InjectWheel(int steps)
{
    // Clamped so that a flood of events cannot overflow the sum.
    if (mAcquired)
        mPendingWheel = std::clamp(mPendingWheel + std::clamp(steps, -1000, 1000), -1000000, 1000000);
}

void CInputSystem::InjectPointerInside(bool inside)
{
    mMouseInside = inside;
}

} // namespace dvkcore
