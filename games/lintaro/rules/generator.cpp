/*
 * Turns a seed into a list of puzzle levels. For each level number the size table gives the width
 * and height, a grid of matching random connectors is drawn, and its reduced form is kept unless
 * it is empty or repeats an earlier one. Accepted levels collect in `puzzles`, so what a call
 * returns depends on the calls before it.
 */
#include "games/lintaro/rules/generator.hpp"

#include <iterator>

namespace sextet::lintaro {
namespace {
struct SizeStep {
    int lastLevel;
    LevelSize size;
};
// Inclusive upper level number of each size band.
constexpr SizeStep kSizeTable[] = {
    {1, {2, 1}},    {5, {3, 2}},    {7, {4, 2}},    {9, {3, 3}},    {14, {3, 4}},
    {19, {4, 4}},   {24, {5, 4}},   {29, {5, 5}},   {34, {5, 6}},   {39, {6, 6}},
    {49, {6, 7}},   {69, {6, 8}},   {129, {7, 8}},  {149, {7, 9}},  {159, {7, 10}},
    {169, {7, 11}}, {199, {7, 12}},
};
}  // namespace

LevelSize levelSize(int n) {
    // The bands are in ascending order, so the first match wins: 6 fails at 1 and 5, then matches
    // 7 and gives 4x2.
    for (const auto& step : kSizeTable)
        if (n <= step.lastLevel) return step.size;
    return kSizeTable[std::size(kSizeTable) - 1].size;
}

LevelGenerator::LevelGenerator(std::uint64_t seed) : rng_(seed) {}

PieceGrid LevelGenerator::GeneratePuzzle(int width, int height) {
    PieceGrid grid(width, height);
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            Connectors& v = grid.at(c, r);
            // The left and lower cells are already filled, so copying their facing connector keeps
            // both sides of a shared edge equal. Row 0 is the bottom row.
            v[Left] = c > 0 ? grid.at(c - 1, r)[Right] : 0;
            v[Right] = c < width - 1 ? draw() : 0;   // right is drawn before top
            v[Bottom] = r > 0 ? grid.at(c, r - 1)[Top] : 0;
            v[Top] = r < height - 1 ? draw() : 0;
        }
    }
    return grid;
}

bool LevelGenerator::seen(const Level& level) const {
    for (const auto& p : puzzles)
        if (p.sameLayout(level)) return true;
    return false;
}

std::optional<Level> LevelGenerator::generateLevel(int width, int height, int maxAttempts) {
    for (int attempt = 0; attempt < maxAttempts; ++attempt) {
        Level level = GeneratePuzzle(width, height).toLevel();
        if (level.winValue == 0 || seen(level)) continue;
        puzzles.push_back(level);
        return level;
    }
    return std::nullopt;
}

int LevelGenerator::generatePuzzles(std::vector<Level>& levels) {
    int added = 0;
    for (int n = 1; n <= kGeneratedLevels; ++n) {
        const LevelSize size = levelSize(n);
        auto level = generateLevel(size.width, size.height);
        // Only a grid with very few layouts runs dry (a second run over the same `puzzles`):
        // that number is skipped rather than looping for ever.
        if (!level) continue;
        // A skipped number leaves no gap, so later levels move up one index.
        levels.push_back(std::move(*level));
        ++added;
        if (onAccepted) onAccepted(levels.size());
    }
    return added;
}

}  // namespace sextet::lintaro
