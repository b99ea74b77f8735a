#pragma once
// The main menu scene "MainMenu".
#include <functional>

#include "engine/core/transform.hpp"
#include "engine/math/math.hpp"

namespace sextet::menu {

// Registers "MainMenu" with the scene manager.
void registerMainMenuScene();

// A live preview a game puts on its carousel box instead of the looping video (Numora's
// self-playing board). The builder gets a transform centred on the box's preview area, facing
// the camera, and the area's size in that transform's units.
using BoxPreview = std::function<void(Transform& area, Vec2 size)>;
void setBoxPreview(int index, BoxPreview build);

}  // namespace sextet::menu
