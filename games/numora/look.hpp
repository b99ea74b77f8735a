#pragma once
// Numora's palette: the page, the board and its widgets, and how a tile of a value looks (its
// colour, and a number colour and size that stay readable). No runtime header here.
#include "engine/math/math.hpp"

namespace sextet::numora {

// The fixed colour table; any value outside it (16384 and beyond, or 0) is black.
Color tileColor(int value);
// Whichever of a dark and a light number reads better on the tile: dark on every coloured
// tile, light on the black ones past 8192; at least 4.5:1 against the tile either way.
Color numberColor(int value);
// Character size of the number on a one-unit tile, shrinking as digits are added so every
// value fits inside the tile.
float numberSize(int value);

}  // namespace sextet::numora

namespace sextet::numora::look {

inline constexpr Color kPageColor{0.980f, 0.973f, 0.937f};
inline constexpr Color kBoardColor{0.733f, 0.678f, 0.627f};
inline constexpr Color kSlotColor{0.804f, 0.757f, 0.706f};
inline constexpr Color kInkColor{0.467f, 0.431f, 0.396f};
inline constexpr Color kButtonColor{0.561f, 0.478f, 0.400f};
inline constexpr Color kScoreBoxColor{0.733f, 0.678f, 0.627f};

}  // namespace sextet::numora::look
