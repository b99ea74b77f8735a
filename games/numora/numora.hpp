#pragma once
// The Numora game's public header: its scenes, and the self-playing board of the main menu.
#include "engine/core/gameobject.hpp"
#include "engine/math/math.hpp"

// Registers "Game_Numora", and the templates "Numora/Tile" and "Numora/MenuDemo".
void register_numora_scenes();

namespace sextet::numora {

// Builds the demo board (backgrounds, tiles, board component) under `parent`, its cells at
// x + 30 in world units. It plays a random move every 2 seconds when the active scene is
// "MainMenu". `camera`, if given, is placed for the board size as in the game.
GameObject& addNumoraMenuDemo(Transform* parent, GameObject* camera = nullptr);

// The demo board fitted into a preview area of `size` centred on `area` (the menu's Numora box).
void addMenuPreview(Transform& area, Vec2 size);

}  // namespace sextet::numora
