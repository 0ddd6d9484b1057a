// The answers of the two locks of the demo, kept in one place for the games and for the demo-data
// generator that writes their solving scripts.
#pragma once

#include <array>

namespace lockcodes
{
// Mini-game 36: the chest's combination, drum 0 (left) first.
inline constexpr std::array<int, 4> kChestCombination{7, 2, 9, 4};
// Mini-game 37: the keypad's code, leftmost digit first.
inline constexpr std::array<int, 5> kKeypadCode{3, 8, 1, 6, 5};
} // namespace lockcodes
