// Test aids of the game binary: frame limit, fixed frame time, scripted input and screenshots.
#include "internal/InputScript.h"
#include "internal/WindowRecord.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/RenderSystem.h>
#include <dvkcore/ScreenQuads.h>
#include <dvkcore/TestAids.h>
#include <dvkcore/Timer.h>
#include <dvkcore/WindowSystem.h>
#include <plat/fs.h>
#include <plat/wstr.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace dvkcore
{

namespace
{
// Drives a scripted run: it counts frames, pushes input into SDL's event queue, hands screenshots
// to a writer and asks for the end once the frame limit is reached. Start binds the window, resets
// the frame count and pushes what is due for frame 1. From then on OnFrameEnd advances the count,
// takes the shots due, and either ends the run or pushes the input of the next frame. Mouse
// position and held buttons are carried from one event to the next, so relative motion and button
// masks follow from what was pushed before.
const wchar_t* kSource = L".\\engine\\dvkcore\\TestAids";
constexpr float kVirtualWidth = 1024.f;
constexpr float kVirtualHeight = 768.f;

Uint8 SdlButton(int button)
{
    // The index must be 0, 1 or 2. The order is the script's and not SDL's: index 1 is the right
    // button, which SDL numbers 3.
    static const Uint8 kButtons[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};
    return kButtons[button];
}

Uint32 SdlButtonMask(int button)
{
    return SDL_BUTTON(SdlButton(button));
}
} // namespace

TestAids::TestAids() = default;

TestAids::~TestAids()
{
    // The hook holds a pointer to this object, so it must be gone before the object is. The window
    // therefore has to outlive this object or be replaced through Start.
    if (mWindow)
        mWindow->SetWaitHook(nullptr);
}

void TestAids::SetFixedStep(float seconds)
{
    mFixedStep = seconds;
    CTimer::SetFixedStep(seconds);
}

void TestAids::AddScreenshot(int frame, const std::wstring& path, bool logo)
{
    mShots.push_back({frame, path, false, logo});
}

bool TestAids::LoadInputScript(const std::wstring& path)
{
    std::string text;
    if (path.empty() || !plat::fs::ReadFile(path, text))
        return false;
    auto events = internal::ParseInputScript(text, path);
    for (auto& event : events)
        mEvents.push_back(std::move(event));
    // mPushed runs parallel to mEvents. Growing it keeps the earlier flags, so a second script is
    // appended without replaying the first.
    mPushed.resize(mEvents.size(), false);
    return true;
}

bool TestAids::IsActive() const
{
    // A fixed step alone does not count: it changes the clock but leaves nothing to do at a
    // frame's end.
    return mMaxFrames > 0 || !mEvents.empty() || !mShots.empty();
}

size_t TestAids::GetPendingEventCount() const
{
    return static_cast<size_t>(std::count(mPushed.begin(), mPushed.end(), false));
}

void TestAids::Start(CWindowSystem* window)
{
    if (mWindow)
        mWindow->SetWaitHook(nullptr);
    mWindow = window;
    mFrame = 0;
    // Decided once, here: the frame limit, scripts and shots have to be set before Start for the
    // hook to be installed.
    if (mWindow && IsActive())
        mWindow->SetWaitHook(
            [this]
            {
                // A run that ends while paused: the window is destroyed, which releases and saves the game.
                if (OnFrameEnd() && mWindow)
                    mWindow->DestroyWnd();
            });
    if (mWindow && mWindow->GetHWnd())
    {
        const internal::SWindowRecord* r = internal::RecordOf(mWindow->GetHWnd());
        // The first scripted motion measures its relative movement from the middle of the window.
        mMouseX = r->windowWidth / 2;
        mMouseY = r->windowHeight / 2;
    }
    PushDueEvents(1, GetEngineTime());
}

bool TestAids::OnFrameEnd()
{
    ++mFrame;
    // Frame 0 stands for the last frame. With a limit of 300 such a shot is taken at frame 300;
    // without a limit it waits for OnLoopEnd.
    for (SShot& shot : mShots)
        if (!shot.taken && !shot.logo && (shot.frame == mFrame || (shot.frame == 0 && mFrame == mMaxFrames)))
            TakeShot(shot);
    if (mMaxFrames > 0 && mFrame >= mMaxFrames)
    {
        // Calls after the limit still return true, but the quit event is queued only once.
        if (!mQuitRequested)
        {
            mQuitRequested = true;
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            quit.quit.timestamp = SDL_GetTicks();
            SDL_PushEvent(&quit);
        }
        return true;
    }
    PushDueEvents(mFrame + 1, GetEngineTime());
    return false;
}

void TestAids::OnLoopEnd()
{
    // Catches the last-frame shots of a run that ended before its limit or had none; the taken
    // flag keeps a shot from being written twice.
    for (SShot& shot : mShots)
        if (!shot.taken && shot.frame == 0)
            TakeShot(shot);
}

void TestAids::OnLogoFrame()
{
    ++mLogoFrame;
    for (SShot& shot : mShots)
        if (!shot.taken && shot.logo && shot.frame == mLogoFrame)
            TakeShot(shot);
}

void TestAids::TakeShot(SShot& shot)
{
    // Marked before the attempt, so a shot that fails is reported once and not tried again.
    shot.taken = true;
    if (!mWriter)
    {
        Report(ELogLevel::Error, kSource, __LINE__, L"Screenshot %s: no renderer to read the frame from.",
               shot.path.c_str());
        return;
    }
    if (mWriter(shot.path) < 0)
        Report(ELogLevel::Error, kSource, __LINE__, L"Screenshot %s not written.", shot.path.c_str());
}

void TestAids::PushDueEvents(int frame, double now)
{
    for (size_t i = 0; i < mEvents.size(); ++i)
    {
        const internal::SScriptEvent& event = mEvents[i];
        // Due means at or before the given frame or time, so an event whose moment was skipped is
        // still pushed, late. Events go out in list order, not sorted by time. Timed events follow
        // the engine clock, which under a fixed step advances only as steps are handed out.
        if (mPushed[i] || (event.atTime ? event.time > now : event.frame > frame))
            continue;
        mPushed[i] = true;
        PushEvent(event);
    }
}

void TestAids::PositionToWindow(const internal::SScriptEvent& event, int& x, int& y) const
{
    x = static_cast<int>(event.x);
    y = static_cast<int>(event.y);
    const internal::SWindowRecord* r = mWindow ? internal::RecordOf(mWindow->GetHWnd()) : nullptr;
    // Without usable sizes the script's coordinates pass through unscaled, which also keeps the
    // divisions below from a zero.
    if (!r || r->drawableWidth <= 0 || r->drawableHeight <= 0 || r->backBufferWidth <= 0 ||
        r->backBufferHeight <= 0)
        return;
    // Virtual screen -> back-buffer pixels -> drawable through the letterbox -> window coordinates.
    const SScreenMap map = VirtualToBackBuffer(*r);
    // Say the back buffer is 1024 x 768, the drawable 1920 x 1080 with a letterbox 1440 wide at x
    // 240, and the window 960 wide. Virtual x 512 becomes 240 + 512 * 1440 / 1024 = 960 in the
    // drawable, then 960 * 960 / 1920 = 480 in the window.
    const double drawX = r->letterbox.x + map.ToPixelX(event.x) * r->letterbox.width / r->backBufferWidth;
    const double drawY = r->letterbox.y + map.ToPixelY(event.y) * r->letterbox.height / r->backBufferHeight;
    x = static_cast<int>(std::lround(drawX * r->windowWidth / r->drawableWidth));
    y = static_cast<int>(std::lround(drawY * r->windowHeight / r->drawableHeight));
}

SScreenMap TestAids::VirtualToBackBuffer(const internal::SWindowRecord& window) const
{
    const CRenderSystem* render = mRender ? mRender() : nullptr;
    if (render && render->GetBackBufferWidth() > 0 && render->GetBackBufferHeight() > 0)
        return GetScreenMap(render); // the GUI's map; the scene's camera spreads the same picture
    SScreenMap stretched;
    stretched.scaleX = static_cast<float>(window.backBufferWidth) / kVirtualWidth;
    stretched.scaleY = static_cast<float>(window.backBufferHeight) / kVirtualHeight;
    return stretched;
}

void TestAids::PushEvent(const internal::SScriptEvent& event)
{
    const internal::SWindowRecord* r = mWindow ? internal::RecordOf(mWindow->GetHWnd()) : nullptr;
    const Uint32 windowId = r && r->window ? SDL_GetWindowID(r->window) : 0;
    SDL_Event e{};
    // SDL copies the event into its queue, so one local serves for several pushes. Clearing it
    // afterwards keeps fields of one event type out of the next, as they share a union.
    auto push = [&e]
    {
        e.common.timestamp = SDL_GetTicks();
        SDL_PushEvent(&e);
        e = SDL_Event{};
    };
    auto motion = [&]
    {
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = windowId;
        e.motion.state = static_cast<Uint32>(mButtons);
        // Kept first, because PositionToWindow writes the new position straight into the members.
        const int oldX = mMouseX, oldY = mMouseY;
        PositionToWindow(event, mMouseX, mMouseY);
        e.motion.x = mMouseX;
        e.motion.y = mMouseY;
        e.motion.xrel = mMouseX - oldX;
        e.motion.yrel = mMouseY - oldY;
        push();
    };
    auto button = [&](bool down)
    {
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = windowId;
        e.button.button = SdlButton(event.button);
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = mMouseX;
        e.button.y = mMouseY;
        // The mask outlives this event: a later Move carries it in its state and so reads as a
        // drag.
        if (down)
            mButtons |= static_cast<int>(SdlButtonMask(event.button));
        else
            mButtons &= ~static_cast<int>(SdlButtonMask(event.button));
        push();
    };
    auto key = [&](bool down)
    {
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = windowId;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = static_cast<SDL_Scancode>(event.scancode);
        e.key.keysym.sym = SDL_GetKeyFromScancode(e.key.keysym.scancode);
        push();
    };
    auto window = [&](Uint8 what)
    {
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = windowId;
        e.window.event = what;
        // The mark sets a scripted window event apart from one of SDL's own, which otherwise looks
        // the same.
        e.window.data2 = internal::kScriptedEventMark;
        push();
    };

    using A = internal::EScriptAction;
    switch (event.action)
    {
    case A::Move:
        motion();
        break;
    case A::Down:
    case A::Up:
    case A::Click:
        if (event.hasPosition)
            motion();
        // Click passes both tests and pushes a press and then a release; Down and Up each pass
        // one.
        if (event.action != A::Up)
            button(true);
        if (event.action != A::Down)
            button(false);
        break;
    case A::KeyDown:
        key(true);
        break;
    case A::KeyUp:
        key(false);
        break;
    case A::KeyPress:
        key(true);
        key(false);
        break;
    case A::Text:
    {
        // SDL text events hold up to 31 bytes: split at UTF-8 character boundaries.
        const std::string& text = event.text;
        size_t pos = 0;
        while (pos < text.size())
        {
            size_t len = std::min<size_t>(text.size() - pos, sizeof(e.text.text) - 1);
            // Steps back while the next piece would begin with a continuation byte. For 33 bytes
            // whose last character takes three, len drops from 31 to 30, and the events carry 30
            // and 3 bytes.
            while (len > 0 && pos + len < text.size() &&
                   (static_cast<unsigned char>(text[pos + len]) & 0xC0) == 0x80)
                --len;
            e.type = SDL_TEXTINPUT;
            e.text.windowID = windowId;
            std::memcpy(e.text.text, text.data() + pos, len);
            e.text.text[len] = '\0';
            pos += len;
            push();
        }
        break;
    }
    case A::Wheel:
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = windowId;
        e.wheel.y = event.wheel;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        push();
        break;
    case A::FocusOut:
        window(SDL_WINDOWEVENT_FOCUS_LOST);
        break;
    case A::FocusIn:
        window(SDL_WINDOWEVENT_FOCUS_GAINED);
        break;
    case A::Minimize:
        window(SDL_WINDOWEVENT_MINIMIZED);
        break;
    case A::Restore:
        window(SDL_WINDOWEVENT_RESTORED);
        break;
    case A::Expose:
        window(SDL_WINDOWEVENT_EXPOSED);
        break;
    case A::Close:
        window(SDL_WINDOWEVENT_CLOSE);
        break;
    }
}

} // namespace dvkcore
