// Scripted input for test runs: one event per line, due at a frame number or at a time.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dvkcore::internal
{

// Window events pushed by a script carry this in data2, so that a headless window, which ignores what
// the system says about its focus, still follows the script.
constexpr int kScriptedEventMark = 0x44564B53;

enum class EScriptAction
{
    Move,  // cursor to (x, y)
    Down,  // mouse button down, at (x, y) when given
    Up,    // mouse button up
    Click, // down and up in the same frame
    KeyDown,
    KeyUp,
    KeyPress, // key down and up in the same frame
    Text,     // typed text
    Wheel,    // wheel steps
    FocusOut,
    FocusIn,
    Minimize,
    Restore,
    Expose, // the window needs a repaint
    Close   // the window's close button
};

struct SScriptEvent
{
    bool atTime = false; // due at `time` seconds of engine time, else at `frame`
    int frame = 0;       // 1 = the main loop's first frame
    double time = 0.0;
    EScriptAction action = EScriptAction::Move;
    bool hasPosition = false;
    float x = 0.f; // 1024 x 768 virtual screen
    float y = 0.f;
    int button = 0;   // 0 left, 1 right, 2 middle
    int scancode = 0; // SDL scancode
    int wheel = 0;    // wheel steps, positive up
    std::string text; // UTF-8
    int line = 0;     // line in the script, for messages
};

// Parses a script; bad lines are logged with their line number (naming `scriptName`) and skipped.
// The events keep the order of the file.
std::vector<SScriptEvent> ParseInputScript(std::string_view text, const std::wstring& scriptName);

} // namespace dvkcore::internal
