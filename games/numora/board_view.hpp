#pragma once
// The look of the board: its backgrounds and the tile template, shared by the game scene and
// the menu demo.
#include "engine/core/gameobject.hpp"
#include "engine/core/resources.hpp"

namespace sextet::numora::look {

inline constexpr Color kPageColor{0.980f, 0.973f, 0.937f};
inline constexpr Color kBoardColor{0.733f, 0.678f, 0.627f};
inline constexpr Color kSlotColor{0.804f, 0.757f, 0.706f};
inline constexpr Color kInkColor{0.467f, 0.431f, 0.396f};
inline constexpr Color kButtonColor{0.561f, 0.478f, 0.400f};
inline constexpr Color kScoreBoxColor{0.733f, 0.678f, 0.627f};

inline constexpr float kTileSize = 0.9f;      // one cell is one unit; the rest is the gap
inline constexpr float kTileCorner = 0.08f;

// Sorting orders: backgrounds, then the 5x5 background over the 4x4 one, then tiles, numbers.
inline constexpr int kOrderGrid = 0;
inline constexpr int kOrderGridX5 = 2;
inline constexpr int kOrderTile = 10;
inline constexpr int kOrderNumber = 11;

// A board background of `size` cells with its empty slots, the top-left cell at (offsetX, 0).
GameObject& makeBoardBackground(Transform& parent, const std::string& name, int size, float offsetX, int order);

// The tile: a rounded square coloured through its material, the number, the "born" and
// "fusion" animations, the slide.
Template tileTemplate();

}  // namespace sextet::numora::look
