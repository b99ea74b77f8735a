#pragma once
// A data folder holding a played game of every kind, and the check that it is all still there.
#include <map>
#include <string>
#include <vector>

#include "tests/harness/harness.hpp"

namespace sextet::test {

// Every file of a data folder but its lock, by name.
using FolderFiles = std::map<std::string, std::vector<std::uint8_t>>;

// A player's folder: profile bests 777/55/66, Lintaro level 12, Tollamo level 50, Vindrel's
// best 66, Brakka's bank 1000 and a Numora board in progress (score 120), each in its own file.
FolderFiles playedFolder();
// Writes the files into the folder with plain streams (past any injected fault).
void restoreFolder(const FolderFiles& files, const std::string& folder);
// What a fresh start would lose of playedFolder() from this folder: empty when nothing.
std::string lostProgress();

// Every registered scene of the app, the menu first.
std::vector<std::string> everyScene();
// The scene a run leaves for (the menu, or a game from the menu).
std::string sceneAfter(const std::string& scene);

}  // namespace sextet::test
