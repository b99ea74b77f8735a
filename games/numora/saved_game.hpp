#pragma once
// The game in progress, kept in its own record ("numoraGame" in the data folder) so a board
// survives leaving the scene and restarting the app. One slot per board size, so switching
// the size does not throw the other board away.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sextet::numora {

struct SavedGame {
    int size = 4;
    std::vector<std::int32_t> cells;   // row by row, size x size
    int score = 0;
    bool win = false;
    bool keep = false;
};

inline constexpr const char* kSavedGameFile = "numoraGame";

std::string savedGamePath();
// The saved board of that size, if one is stored and sound. A damaged file logs one line and
// reads as none, so the caller starts a new game.
std::optional<SavedGame> loadSavedGame(int size);
// Stores the board in its size's slot, keeping the other slot; logs a failed write.
void storeSavedGame(const SavedGame& game);
// Empties that size's slot (a new game, or a lost one).
void clearSavedGame(int size);

// A board is usable when its cells are powers of two from 2 up (or 0) and its size is 4 or 5.
bool isPlayable(const SavedGame& game);

}  // namespace sextet::numora
