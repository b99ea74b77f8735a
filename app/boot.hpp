#pragma once
#include "app/options.hpp"
#include "engine/window/window.hpp"

namespace sextet::app {

void registerGameScenes();      // generated: every game's register_<name>_scenes()
void registerBuiltinScenes();   // the main menu and every game
// Preference-store keys of the window size the player left.
inline constexpr const char* kWindowWidthKey = "windowWidth";
inline constexpr const char* kWindowHeightKey = "windowHeight";
// Opens the window at the remembered size and keeps that size up to date.
void rememberWindowSize(WindowConfig& wc);
// Creates the engine, installs the runtime modules, boots `options.scene` and runs it.
int run(const Options& options);
// What the platform needs before the first scene (boot_desktop.cpp, boot_web.cpp).
void preparePlatform(const Options& options);

}  // namespace sextet::app
