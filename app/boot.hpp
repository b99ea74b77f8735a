#pragma once
#include "app/options.hpp"

namespace sextet::app {

void registerGameScenes();      // generated: every game's register_<name>_scenes()
void registerBuiltinScenes();   // the main menu and every game
// Creates the engine, installs the runtime modules, boots `options.scene` and runs it.
int run(const Options& options);

}  // namespace sextet::app
