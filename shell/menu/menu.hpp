#pragma once
// The main menu scene "MainMenu".
#include <functional>

#include "engine/core/transform.hpp"

namespace sextet::menu {

// Registers "MainMenu" with the scene manager.
void registerMainMenuScene();

// Decorations other modules add to the menu (the self-playing Numora board); each is called
// with the scene's root while "MainMenu" is built.
void addMenuDecoration(std::function<void(Transform& root)> build);

}  // namespace sextet::menu
