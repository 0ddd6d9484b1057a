// The panel's hint button: a brass lantern in a wooden frame, dark while the hint recharges and lit when
// it is ready (brighter under the cursor, pressed in when clicked).
#pragma once

#include <cstdint>
#include <vector>

namespace guigen
{

enum class EHintLook
{
    Recharging,
    Ready,
    Hover,
    Down,
};

// The button's picture at w x h pixels (RGBA, rows from the top).
std::vector<uint8_t> HintLantern(int w, int h, EHintLook look);
// The recharge bar's brass tube (hollow, the fill shows through it) and its amber fill.
std::vector<uint8_t> HintBarFrame(int w, int h);
std::vector<uint8_t> HintBarFill(int w, int h);

} // namespace guigen
