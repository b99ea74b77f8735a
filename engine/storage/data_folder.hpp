#pragma once
// Where the player's data lives: the data folder, its override and its lock. Main thread only.
#include <cstdint>
#include <string>

namespace sextet {

// Uses this folder instead of the environment (the --data-dir option); empty clears it.
void setDataFolderOverride(std::string dir);
// The override, else $SEXTET_DATA_DIR, else $XDG_DATA_HOME/sextet, else ~/.local/share/sextet;
// created on first use (an error line if it cannot be).
std::string dataFolder();
// The games' name for dataFolder().
std::string persistentDataPath();
// True when another running Sextet holds the data folder's lock: this process then saves
// nothing there (every write fails with the reason) and says so once.
bool dataFolderInUseElsewhere();
// Changes whenever the override moves the folder; holders of paths inside it recompute them.
std::uint64_t dataFolderGeneration();

}  // namespace sextet
