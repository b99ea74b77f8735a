#pragma once
// The main menu scene "MainMenu", and the games' registrations it is built from.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/transform.hpp"
#include "engine/math/math.hpp"

namespace sextet::menu {

// Registers "MainMenu" with the scene manager.
void registerMainMenuScene();

// A live preview a game puts on its carousel box instead of the looping video (Numora's
// self-playing board). The builder gets a transform centred on the box's preview area, facing
// the camera, and the area's size in that transform's units.
using BoxPreview = std::function<void(Transform& area, Vec2 size)>;

// What a game tells the menu about itself; each game registers once, from its
// register_<name>_scenes(). The carousel, the dock's best line, the leaderboards, the window
// icon's tiles and the --help controls are all built from these.
struct GameEntry {
    int order = -1;                     // its place on the carousel: lower is higher up, 0 first
    std::string title{};                // "Brakka": shown under the box, names its scene and events
    std::string label{};                // the box's caption; the title in capitals when empty
    Color color{};                      // the box's colour, and its tile on the icon
    std::string scene{};                // the scene PLAY loads; "Game_" + title when empty
    BoxPreview preview{};               // a live preview instead of the looping video
    std::function<void()> onMenuLoad{}; // runs whenever the menu loads, after the profile is read
    std::function<std::string()> bestScore{};   // the dock's best line ("Best: 544"); none when unset
    std::string controls{};             // its lines of the desktop controls --help prints
};

// Puts a game on the carousel at its order; false and an error line for an entry with no
// title, no order, or the order of another title. Registering a title again replaces its entry.
bool registerGame(GameEntry entry);
// How many games are registered; the carousel has one box more ("More soon").
int gameCount();
// The game on a carousel index (its rank by order), or null.
const GameEntry* registeredGame(int index);
// The registered games in carousel order.
std::vector<const GameEntry*> registeredGames();
// The title on a carousel index; empty for anything that is not a game.
std::string getNameGame(int index);
// The carousel index of a game title, or -1.
int indexOfGame(const std::string& title);
// The scene PLAY loads for an index; empty for anything that is not a game.
std::string sceneOfGame(int index);
// The dock's usual best line, "Best: 544".
std::string bestLine(std::int64_t score);
// Forgets every registration.
void unregisterGamesForTests();

}  // namespace sextet::menu
