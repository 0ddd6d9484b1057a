// Keyboard and mouse state per frame: asked by Windows virtual-key code, DirectInput key code or mouse
// button, with the modes 1 (went down this frame), 2 (held), 4 (went up this frame); modes may be or-ed.
#pragma once

#include <plat/win32types.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace dvkcore
{

namespace internal
{
struct SWindowRecord;
}

class CInputSystem
{
  public:
    static constexpr int kPressed = 1;
    static constexpr int kHeld = 2;
    static constexpr int kReleased = 4;

    CInputSystem();
    ~CInputSystem();
    CInputSystem(const CInputSystem&) = delete;
    CInputSystem& operator=(const CInputSystem&) = delete;

    // Attaches to the window (it then forwards its input events here); a null handle runs detached,
    // fed through the Inject calls only. Negative on failure.
    int Init(HWND hwnd);
    int ReInit(HWND hwnd);
    // While unacquired no event is recorded and every query answers false.
    int Acquire();
    int UnAcquire();
    void Release();

    // Once per frame: the edges gathered since the previous call become this frame's state, so a press
    // and a release between two calls give both edges.
    void Update();
    // Forgets every state, held keys and buttons included, until they are pressed again.
    void ClearAllState();
    // Drops the given mode bits of a DirectInput key or a mouse button for the rest of the frame.
    void ClearStateKey(int dik, int mode);
    void ClearStateButton(int button, int mode);

    bool IsVKey(int vk, int mode) const;
    bool IsKey(int dik, int mode) const;
    // 0 left, 1 right, 2 middle.
    bool IsButton(int button, int mode) const;

    // The cursor in back-buffer pixels (window coordinates mapped through the letterbox).
    void GetMousePosition(int& x, int& y) const;
    // Moves the cursor to a back-buffer pixel (warps the system cursor when attached).
    void SetMousePosition(int x, int y);
    // True while the cursor is over the window; always true in headless runs.
    bool IsMouseInWindow() const;
    // The text typed before this frame's Update (UTF-8 text events, widened).
    const std::wstring& GetFrameText() const { return mFrameText; }
    // The wheel steps turned before this frame's Update: positive away from the user (up), negative
    // towards the user; 0 while unacquired.
    int GetWheel() const { return mAcquired ? mFrameWheel : 0; }

    // Input in the engine's own terms: what the window's events become, and what tests feed directly.
    // Positions are window coordinates, as the window's events carry them; buttons 0 left, 1 right,
    // 2 middle. Keys, buttons and text count only while acquired; the cursor is always followed.
    void InjectMotion(int x, int y);
    void InjectButton(int button, bool down, int x, int y);
    // A key by its USB HID usage code (what the keyboard reports; SDL's scancodes are these codes).
    void InjectKey(int usage, bool down);
    // A key by the input scripts' names ("Escape", "F1", "H", "Keypad 0", "Enter"); false, nothing
    // injected, for an unknown name.
    bool InjectKey(std::string_view name, bool down);
    void InjectText(const std::wstring& text);
    // Wheel steps, positive up (away from the user); they add up until the next Update.
    void InjectWheel(int steps);
    void InjectPointerInside(bool inside);

  private:
    struct SState
    {
        bool down = false;   // physically down, as the events say
        uint8_t pending = 0; // edges gathered since the last Update
        uint8_t frame = 0;   // this frame's modes
    };
    static constexpr int kKeyCount = 512; // SDL_NUM_SCANCODES
    static constexpr int kButtonCount = 5;

    void Detach();
    void Press(SState& state);
    void Lift(SState& state);
    static void Latch(SState& state);
    bool Query(int scancode, int mode) const;
    void SetMouseFromWindow(int x, int y);

    internal::SWindowRecord* mWindow = nullptr;
    bool mInitialised = false;
    bool mAcquired = false;
    bool mMouseInside = true;
    std::array<SState, kKeyCount> mKeys{};
    std::array<SState, kButtonCount> mButtons{};
    int mMouseX = 0;
    int mMouseY = 0;
    std::wstring mPendingText;
    std::wstring mFrameText;
    int mPendingWheel = 0;
    int mFrameWheel = 0;
};

} // namespace dvkcore
