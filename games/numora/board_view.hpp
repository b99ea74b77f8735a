#pragma once
// The look of the board: its backgrounds and the tile template, shared by the game scene and
// the menu demo (the colours are in look.hpp).
#include "engine/core/gameobject.hpp"
#include "engine/core/resources.hpp"
#include "games/numora/look.hpp"

namespace sextet::numora::look {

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
