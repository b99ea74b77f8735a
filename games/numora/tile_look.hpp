#pragma once
// How a tile of a value looks: its colour, and a number colour and size that stay readable.
// No runtime header here.
#include "engine/math/math.hpp"

namespace sextet::numora {

// The fixed colour table; any value outside it (16384 and beyond, or 0) is black.
Color SetColorValueOf(int value);
// Dark numbers on the two pale tiles, light ones everywhere else (the pale 4096 and white
// 8192 tiles get dark numbers too).
Color numberColor(int value);
// Character size of the number on a one-unit tile, shrinking as digits are added so every
// value fits inside the tile.
float numberSize(int value);

}  // namespace sextet::numora
