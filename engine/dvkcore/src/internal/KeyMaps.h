// Windows virtual-key codes and DirectInput key codes mapped to SDL scancodes (US layout).
#pragma once

#include <array>
#include <string_view>

namespace dvkcore::internal
{

// A code names up to two physical keys (VK_SHIFT is either shift key, VK_RETURN either Enter key).
// Unused slots and unknown codes hold 0 (SDL_SCANCODE_UNKNOWN).
using ScancodePair = std::array<int, 2>;

ScancodePair ScancodesFromVirtualKey(int vk);
ScancodePair ScancodesFromDirectInputKey(int dik);
// The DirectInput code of a scancode; 0 when it has none.
int DirectInputKeyFromScancode(int scancode);

// A key named in an input script: SDL's key names ("Escape", "Return", "F1", "A", "Left", "PageUp",
// "Keypad +"), without regard to case, '_' standing for a space, plus "Esc" and "Enter". 0 if unknown.
int ScancodeFromKeyName(std::string_view name);

} // namespace dvkcore::internal
