#pragma once
// Level colours: the glow every piece of a level takes, one chosen per level.
#include <array>
#include <string>
#include <string_view>

#include "engine/math/math.hpp"

namespace sextet::lintaro {

// Hexadecimal red-green-blue(-alpha) strings, in the order the set-up fills `colors`.
inline constexpr std::array<std::string_view, 8> kLevelColors = {
    "767373AF", "004BDDFF", "6122E7FF", "BA3019FF", "3DAB3EFF", "A53DABFF", "379898FF", "A6AE17F5",
};

// "RRGGBB" or "RRGGBBAA", any "#" and "0x" removed first; alpha 255 unless exactly eight
// characters remain. A missing or malformed pair reads as 0 instead of failing.
Color hexToColor(std::string hex);

}  // namespace sextet::lintaro
