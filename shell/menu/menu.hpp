#pragma once
// The main menu scene "MainMenu".
#include <functional>
#include <optional>
#include <string>

#include "engine/core/transform.hpp"
#include "engine/math/math.hpp"

namespace sextet::menu {

// Registers "MainMenu" with the scene manager.
void registerMainMenuScene();

// A live preview a game puts on its carousel box instead of the looping video (Numora's
// self-playing board). The builder gets a transform centred on the box's preview area, facing
// the camera, and the area's size in that transform's units.
using BoxPreview = std::function<void(Transform& area, Vec2 size)>;

// What a game tells the carousel about itself; each game registers once, from its
// register_<name>_scenes(). A game not registered shows "COMING SOON" on its box.
struct GameEntry {
    std::string title{};                // its carousel title, "Brakka" ... "Lintaro"
    std::string scene{};                // the scene PLAY loads; "Game_" + title when empty
    std::optional<Color> color{};       // the box's colour; the carousel's own when unset
    BoxPreview preview{};               // a live preview instead of the looping video
    std::function<void()> onMenuLoad{}; // runs whenever the menu loads, after the profile is read
    std::function<std::string()> bestScore{};   // the dock's best line; the profile's field when unset
};

// Puts a game on its box and returns its carousel index (the order Brakka, Tollamo, Vindrel,
// Dovrak, Numora, Lintaro is the menu's); -1 and an error line for a title it does not know.
// Registering a title again replaces its entry.
int registerGame(GameEntry entry);
// The game registered on a carousel index, or null.
const GameEntry* registeredGame(int index);
// The scene PLAY loads for an index: the registered one, else "Game_" + its title.
std::string sceneOfGame(int index);
// Forgets every registration.
void unregisterGamesForTests();

}  // namespace sextet::menu
