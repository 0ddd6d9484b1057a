// Look-up tables from Windows virtual-key and DirectInput codes to SDL scancodes.
#include "internal/KeyMaps.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace dvkcore::internal
{

namespace
{

// Translates Windows virtual-key codes, DirectInput codes and key names into SDL scancodes, and
// scancodes back into DirectInput codes. Virtual keys in regular runs (digits, letters, keypad
// digits, F-keys) are computed by offset, and the rest go through a linear search of a constant
// table. DirectInput codes use a table of their own in both directions, while key names are
// normalised and handed to SDL. Whatever can't be mapped comes out as 0, and no state is kept
// between calls, so order doesn't matter.
struct SCodeEntry
{
    // The number only has meaning within its own table: 0x10 is either Shift key in kVirtualKeys
    // but the Q key in kDirectInputKeys.
    int code;
    SDL_Scancode first;
    // Filled only for virtual keys that don't tell two physical keys apart, such as 0x11 for both
    // Ctrl keys; otherwise kNone.
    SDL_Scancode second;
};

constexpr SDL_Scancode kNone = SDL_SCANCODE_UNKNOWN;

// Virtual keys other than the letter, digit, keypad-digit and F-key ranges handled in code.
constexpr SCodeEntry kVirtualKeys[] = {
    {0x08, SDL_SCANCODE_BACKSPACE, kNone},
    {0x09, SDL_SCANCODE_TAB, kNone},
    {0x0C, SDL_SCANCODE_CLEAR, kNone},
    {0x0D, SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER},
    {0x10, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT},
    {0x11, SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL},
    {0x12, SDL_SCANCODE_LALT, SDL_SCANCODE_RALT},
    {0x13, SDL_SCANCODE_PAUSE, kNone},
    {0x14, SDL_SCANCODE_CAPSLOCK, kNone},
    {0x1B, SDL_SCANCODE_ESCAPE, kNone},
    {0x20, SDL_SCANCODE_SPACE, kNone},
    {0x21, SDL_SCANCODE_PAGEUP, kNone},
    {0x22, SDL_SCANCODE_PAGEDOWN, kNone},
    {0x23, SDL_SCANCODE_END, kNone},
    {0x24, SDL_SCANCODE_HOME, kNone},
    {0x25, SDL_SCANCODE_LEFT, kNone},
    {0x26, SDL_SCANCODE_UP, kNone},
    {0x27, SDL_SCANCODE_RIGHT, kNone},
    {0x28, SDL_SCANCODE_DOWN, kNone},
    {0x2C, SDL_SCANCODE_PRINTSCREEN, kNone},
    {0x2D, SDL_SCANCODE_INSERT, kNone},
    {0x2E, SDL_SCANCODE_DELETE, kNone},
    {0x5B, SDL_SCANCODE_LGUI, kNone},
    {0x5C, SDL_SCANCODE_RGUI, kNone},
    {0x5D, SDL_SCANCODE_APPLICATION, kNone},
    {0x6A, SDL_SCANCODE_KP_MULTIPLY, kNone},
    {0x6B, SDL_SCANCODE_KP_PLUS, kNone},
    {0x6D, SDL_SCANCODE_KP_MINUS, kNone},
    {0x6E, SDL_SCANCODE_KP_PERIOD, kNone},
    {0x6F, SDL_SCANCODE_KP_DIVIDE, kNone},
    {0x90, SDL_SCANCODE_NUMLOCKCLEAR, kNone},
    {0x91, SDL_SCANCODE_SCROLLLOCK, kNone},
    {0xA0, SDL_SCANCODE_LSHIFT, kNone},
    {0xA1, SDL_SCANCODE_RSHIFT, kNone},
    {0xA2, SDL_SCANCODE_LCTRL, kNone},
    {0xA3, SDL_SCANCODE_RCTRL, kNone},
    {0xA4, SDL_SCANCODE_LALT, kNone},
    {0xA5, SDL_SCANCODE_RALT, kNone},
    {0xBA, SDL_SCANCODE_SEMICOLON, kNone},
    {0xBB, SDL_SCANCODE_EQUALS, kNone},
    {0xBC, SDL_SCANCODE_COMMA, kNone},
    {0xBD, SDL_SCANCODE_MINUS, kNone},
    {0xBE, SDL_SCANCODE_PERIOD, kNone},
    {0xBF, SDL_SCANCODE_SLASH, kNone},
    {0xC0, SDL_SCANCODE_GRAVE, kNone},
    {0xDB, SDL_SCANCODE_LEFTBRACKET, kNone},
    {0xDC, SDL_SCANCODE_BACKSLASH, kNone},
    {0xDD, SDL_SCANCODE_RIGHTBRACKET, kNone},
    {0xDE, SDL_SCANCODE_APOSTROPHE, kNone},
};

// DirectInput key codes (DIK_*), one physical key each.
constexpr SCodeEntry kDirectInputKeys[] = {
    {0x01, SDL_SCANCODE_ESCAPE, kNone},
    {0x02, SDL_SCANCODE_1, kNone},
    {0x03, SDL_SCANCODE_2, kNone},
    {0x04, SDL_SCANCODE_3, kNone},
    {0x05, SDL_SCANCODE_4, kNone},
    {0x06, SDL_SCANCODE_5, kNone},
    {0x07, SDL_SCANCODE_6, kNone},
    {0x08, SDL_SCANCODE_7, kNone},
    {0x09, SDL_SCANCODE_8, kNone},
    {0x0A, SDL_SCANCODE_9, kNone},
    {0x0B, SDL_SCANCODE_0, kNone},
    {0x0C, SDL_SCANCODE_MINUS, kNone},
    {0x0D, SDL_SCANCODE_EQUALS, kNone},
    {0x0E, SDL_SCANCODE_BACKSPACE, kNone},
    {0x0F, SDL_SCANCODE_TAB, kNone},
    {0x10, SDL_SCANCODE_Q, kNone},
    {0x11, SDL_SCANCODE_W, kNone},
    {0x12, SDL_SCANCODE_E, kNone},
    {0x13, SDL_SCANCODE_R, kNone},
    {0x14, SDL_SCANCODE_T, kNone},
    {0x15, SDL_SCANCODE_Y, kNone},
    {0x16, SDL_SCANCODE_U, kNone},
    {0x17, SDL_SCANCODE_I, kNone},
    {0x18, SDL_SCANCODE_O, kNone},
    {0x19, SDL_SCANCODE_P, kNone},
    {0x1A, SDL_SCANCODE_LEFTBRACKET, kNone},
    {0x1B, SDL_SCANCODE_RIGHTBRACKET, kNone},
    {0x1C, SDL_SCANCODE_RETURN, kNone},
    {0x1D, SDL_SCANCODE_LCTRL, kNone},
    {0x1E, SDL_SCANCODE_A, kNone},
    {0x1F, SDL_SCANCODE_S, kNone},
    {0x20, SDL_SCANCODE_D, kNone},
    {0x21, SDL_SCANCODE_F, kNone},
    {0x22, SDL_SCANCODE_G, kNone},
    {0x23, SDL_SCANCODE_H, kNone},
    {0x24, SDL_SCANCODE_J, kNone},
    {0x25, SDL_SCANCODE_K, kNone},
    {0x26, SDL_SCANCODE_L, kNone},
    {0x27, SDL_SCANCODE_SEMICOLON, kNone},
    {0x28, SDL_SCANCODE_APOSTROPHE, kNone},
    {0x29, SDL_SCANCODE_GRAVE, kNone},
    {0x2A, SDL_SCANCODE_LSHIFT, kNone},
    {0x2B, SDL_SCANCODE_BACKSLASH, kNone},
    {0x2C, SDL_SCANCODE_Z, kNone},
    {0x2D, SDL_SCANCODE_X, kNone},
    {0x2E, SDL_SCANCODE_C, kNone},
    {0x2F, SDL_SCANCODE_V, kNone},
    {0x30, SDL_SCANCODE_B, kNone},
    {0x31, SDL_SCANCODE_N, kNone},
    {0x32, SDL_SCANCODE_M, kNone},
    {0x33, SDL_SCANCODE_COMMA, kNone},
    {0x34, SDL_SCANCODE_PERIOD, kNone},
    {0x35, SDL_SCANCODE_SLASH, kNone},
    {0x36, SDL_SCANCODE_RSHIFT, kNone},
    {0x37, SDL_SCANCODE_KP_MULTIPLY, kNone},
    {0x38, SDL_SCANCODE_LALT, kNone},
    {0x39, SDL_SCANCODE_SPACE, kNone},
    {0x3A, SDL_SCANCODE_CAPSLOCK, kNone},
    {0x3B, SDL_SCANCODE_F1, kNone},
    {0x3C, SDL_SCANCODE_F2, kNone},
    {0x3D, SDL_SCANCODE_F3, kNone},
    {0x3E, SDL_SCANCODE_F4, kNone},
    {0x3F, SDL_SCANCODE_F5, kNone},
    {0x40, SDL_SCANCODE_F6, kNone},
    {0x41, SDL_SCANCODE_F7, kNone},
    {0x42, SDL_SCANCODE_F8, kNone},
    {0x43, SDL_SCANCODE_F9, kNone},
    {0x44, SDL_SCANCODE_F10, kNone},
    {0x45, SDL_SCANCODE_NUMLOCKCLEAR, kNone},
    {0x46, SDL_SCANCODE_SCROLLLOCK, kNone},
    {0x47, SDL_SCANCODE_KP_7, kNone},
    {0x48, SDL_SCANCODE_KP_8, kNone},
    {0x49, SDL_SCANCODE_KP_9, kNone},
    {0x4A, SDL_SCANCODE_KP_MINUS, kNone},
    {0x4B, SDL_SCANCODE_KP_4, kNone},
    {0x4C, SDL_SCANCODE_KP_5, kNone},
    {0x4D, SDL_SCANCODE_KP_6, kNone},
    {0x4E, SDL_SCANCODE_KP_PLUS, kNone},
    {0x4F, SDL_SCANCODE_KP_1, kNone},
    {0x50, SDL_SCANCODE_KP_2, kNone},
    {0x51, SDL_SCANCODE_KP_3, kNone},
    {0x52, SDL_SCANCODE_KP_0, kNone},
    {0x53, SDL_SCANCODE_KP_PERIOD, kNone},
    {0x57, SDL_SCANCODE_F11, kNone},
    {0x58, SDL_SCANCODE_F12, kNone},
    {0x9C, SDL_SCANCODE_KP_ENTER, kNone},
    {0x9D, SDL_SCANCODE_RCTRL, kNone},
    {0xB5, SDL_SCANCODE_KP_DIVIDE, kNone},
    {0xB7, SDL_SCANCODE_PRINTSCREEN, kNone},
    {0xB8, SDL_SCANCODE_RALT, kNone},
    {0xC5, SDL_SCANCODE_PAUSE, kNone},
    {0xC7, SDL_SCANCODE_HOME, kNone},
    {0xC8, SDL_SCANCODE_UP, kNone},
    {0xC9, SDL_SCANCODE_PAGEUP, kNone},
    {0xCB, SDL_SCANCODE_LEFT, kNone},
    {0xCD, SDL_SCANCODE_RIGHT, kNone},
    {0xCF, SDL_SCANCODE_END, kNone},
    {0xD0, SDL_SCANCODE_DOWN, kNone},
    {0xD1, SDL_SCANCODE_PAGEDOWN, kNone},
    {0xD2, SDL_SCANCODE_INSERT, kNone},
    {0xD3, SDL_SCANCODE_DELETE, kNone},
    {0xDB, SDL_SCANCODE_LGUI, kNone},
    {0xDC, SDL_SCANCODE_RGUI, kNone},
    {0xDD, SDL_SCANCODE_APPLICATION, kNone},
};

// The array size is deduced from the argument, so a table can gain rows without a count to update.
// The first matching row wins, so a code must appear only once per table; a second row for it
// would never be reached.
template <size_t N> ScancodePair Find(const SCodeEntry (&table)[N], int code)
{
    for (const SCodeEntry& entry : table)
        if (entry.code == code)
            return {entry.first, entry.second};
    // An unlisted code is not an error: both slots are 0, and a caller has to skip slots that hold
    // 0.
    return {kNone, kNone};
}

ScancodePair One(int scancode)
{
    return {scancode, kNone};
}

} // namespace

// The ranges are tested before the table, so a table row for a code inside one of them would have
// no effect. Letters must be given as upper-case codes: 'a' is 0x61, which is taken as keypad 1.
ScancodePair ScancodesFromVirtualKey(int vk)
{
    // SDL orders the digit row 1 to 9 and then 0, while the codes start at '0', so zero needs its
    // own case. For '7' the offset is 6, giving SDL_SCANCODE_1 + 6 = SDL_SCANCODE_7.
    if (vk >= '0' && vk <= '9')
        return One(vk == '0' ? SDL_SCANCODE_0 : SDL_SCANCODE_1 + (vk - '1'));
    if (vk >= 'A' && vk <= 'Z')
        return One(SDL_SCANCODE_A + (vk - 'A'));
    // The keypad scancodes also put 0 after 9, hence the separate case. 0x65 gives
    // SDL_SCANCODE_KP_1 + 4, which is keypad 5.
    if (vk >= 0x60 && vk <= 0x69) // VK_NUMPAD0..9
        return One(vk == 0x60 ? SDL_SCANCODE_KP_0 : SDL_SCANCODE_KP_1 + (vk - 0x61));
    // SDL numbers F1 to F12 without a gap, so 0x74 becomes SDL_SCANCODE_F1 + 4 = F5. The range
    // stops at F12; 0x7C falls through to the table, isn't found there and gives 0.
    if (vk >= 0x70 && vk <= 0x7B) // VK_F1..F12
        return One(SDL_SCANCODE_F1 + (vk - 0x70));
    // A general code such as 0x10 yields both Shift keys here, whereas 0xA0 and 0xA1 yield the
    // left or the right one alone.
    return Find(kVirtualKeys, vk);
}

// Left and right keys have separate codes here, as do the two Enter keys (0x1C main, 0x9C keypad),
// so the second slot of the result is always 0.
ScancodePair ScancodesFromDirectInputKey(int dik)
{
    return Find(kDirectInputKeys, dik);
}

// Searches the same table backwards. Each scancode stands in one row only, so a listed code
// survives the round trip: 0x1E gives A, and A gives 0x1E. Comparing `first` is enough because no
// row uses `second`.
int DirectInputKeyFromScancode(int scancode)
{
    for (const SCodeEntry& entry : kDirectInputKeys)
        if (entry.first == scancode)
            return entry.code;
    // No row has code 0, so this can't be confused with a real key.
    return 0;
}

int ScancodeFromKeyName(std::string_view name)
{
    // A string_view need not end in a null character, which SDL's lookup requires, so the name is
    // copied.
    std::string text(name);
    // "Left_Shift" becomes "Left Shift", the spelling SDL knows.
    std::replace(text.begin(), text.end(), '_', ' ');
    std::string lower = text;
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // bytes of non-ASCII text can be where char is signed.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // SDL knows these two keys as "Escape" and "Return", so the short forms are matched before
    // asking it. "Enter" means the main key; the keypad one is reached as "Keypad Enter".
    if (lower == "esc")
        return SDL_SCANCODE_ESCAPE;
    if (lower == "enter")
        return SDL_SCANCODE_RETURN;
    return SDL_GetScancodeFromName(text.c_str()); // SDL compares names without regard to case
}

} // namespace dvkcore::internal
