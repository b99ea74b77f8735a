#pragma once
// A colour written as hexadecimal text, as the level colours are.
#include <string>

#include "engine/math/math.hpp"

namespace sextet::lintaro {

// "RRGGBB" or "RRGGBBAA", any "#" and "0x" removed first; alpha 255 unless exactly eight
// characters remain. A missing or malformed pair reads as 0 instead of failing.
Color hexToColor(std::string hex);

}  // namespace sextet::lintaro
