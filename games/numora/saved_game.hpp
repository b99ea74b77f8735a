#pragma once
// The game in progress, kept in its own record ("numoraGame" in the data folder) so a board
// survives leaving the scene and restarting the app. One slot per board size, so switching
// the size does not throw the other board away.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "games/numora/stored_keys.hpp"

namespace sextet::numora {

struct SavedGame {
    int size = 4;
    std::vector<std::int32_t> cells;   // row by row, size x size
    int score = 0;
    bool win = false;
    bool keep = false;
};

std::string savedGamePath();
// The saved board of that size, if one is stored and sound. A damaged file or board logs one
// line and reads as none, so the caller starts a new game; so does a file that cannot be read
// (the storage layer says so), which this process then never writes over.
std::optional<SavedGame> loadSavedGame(int size);
// Stores the board in its size's slot, keeping the other slot; logs a failed write. A board
// that is not playable is not stored. A damaged file, or a bad board in the slot, is kept as
// "numoraGame.damaged" before it is replaced.
void storeSavedGame(const SavedGame& game);
// Empties that size's slot (a new game, or a lost one).
void clearSavedGame(int size);

// The largest tile play can make on a board of size 4 or 5: 2^(cells + 1), every cell but one
// holding half of the one before and the last a spawned 4.
std::int32_t largestPlayableTile(int size);
// A board is usable when its size is 4 or 5, it holds a tile, and its cells are 0 or powers of
// two from 2 up to largestPlayableTile: a larger tile only comes from a crafted file, and a
// pair of them could overflow a merge.
bool isPlayable(const SavedGame& game);

}  // namespace sextet::numora
