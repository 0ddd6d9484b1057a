// Input fed straight to an input system in the engine's own terms, as the window's events would feed it:
// the one way tests press keys, click and type.
#pragma once

#include <dvkcore/InputSystem.h>
#include <plat/wstr.h>

#include <gtest/gtest.h>

#include <string_view>

namespace dvktest
{

class InputFeed
{
  public:
    explicit InputFeed(dvkcore::CInputSystem& input) : mInput(input) {}

    void Move(int x, int y) { mInput.InjectMotion(x, y); }
    // Button 0 left, 1 right, 2 middle, at a window point.
    void Button(bool down, int x, int y, int button = 0) { mInput.InjectButton(button, down, x, y); }
    void Click(int x, int y, int button = 0)
    {
        Button(true, x, y, button);
        Button(false, x, y, button);
    }
    // A key by the input scripts' names ("Escape", "F1", "H", "Keypad 0", "Return").
    void Key(std::string_view name, bool down)
    {
        if (!mInput.InjectKey(name, down))
            ADD_FAILURE() << "no key is named " << name;
    }
    void Tap(std::string_view name)
    {
        Key(name, true);
        Key(name, false);
    }
    void Text(const char* utf8) { mInput.InjectText(plat::Utf8ToWide(utf8)); }
    // Wheel notches, positive up (away from the user).
    void Wheel(int steps) { mInput.InjectWheel(steps); }

  private:
    dvkcore::CInputSystem& mInput;
};

} // namespace dvktest
