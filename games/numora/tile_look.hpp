#pragma once
// How a tile of a value looks: its colour, and a number colour and size that stay readable.
// No runtime header here.
#include "engine/math/math.hpp"

namespace sextet::numora {

// The fixed colour table; any value outside it (16384 and beyond, or 0) is black.
Color SetColorValueOf(int value);
// Whichever of a dark and a light number reads better on the tile: dark on every coloured
// tile, light on the black ones past 8192; at least 4.5:1 against the tile either way.
Color numberColor(int value);
// Character size of the number on a one-unit tile, shrinking as digits are added so every
// value fits inside the tile.
float numberSize(int value);

}  // namespace sextet::numora
