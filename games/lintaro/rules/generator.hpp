#pragma once
// The level generator: solvable layouts of growing size, built fully connected and then
// reduced to piece types (the game shuffles the orientations). No runtime header here.
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <vector>

#include "games/lintaro/rules/board.hpp"

namespace sextet::lintaro {

struct LevelSize {
    int width;
    int height;
};

inline constexpr int kGeneratedLevels = 199;
// Size of level number n (1-based) by the growth table; past the table, the largest size.
LevelSize levelSize(int n);

class LevelGenerator {
public:
    explicit LevelGenerator(std::uint64_t seed);

    // Appends the levels numbered 1 to 199 to `levels`; returns how many were appended (fewer
    // only when a size has no unseen layout left).
    int generatePuzzles(std::vector<Level>& levels);
    // A random fully connected layout with no connector on the outer edges.
    PieceGrid GeneratePuzzle(int width, int height);
    // One accepted level of that size: at least one link, a layout not seen before. Empty
    // once `maxAttempts` candidates were rejected (small grids have few distinct layouts).
    std::optional<Level> generateLevel(int width, int height, int maxAttempts = kMaxAttempts);
    // Counts an existing level as seen, so it is not generated again.
    void remember(const Level& level) { puzzles.push_back(level); }

    // Every accepted (or remembered) level of this generator, used to reject repeats.
    std::vector<Level> puzzles;
    // Called after each level appended by generatePuzzles, with the new length of the list.
    std::function<void(size_t)> onAccepted;

    static constexpr int kMaxAttempts = 100000;

private:
    int draw() { return static_cast<int>(rng_() & 1u); }
    bool seen(const Level& level) const;
    std::mt19937_64 rng_;
};

}  // namespace sextet::lintaro
