/*
 * Checks that the level generator yields solvable, distinct levels of the size laid down for each
 * place in the list. GeneratePuzzle gives a solved picture, while generateLevel and
 * generatePuzzles hand out levels that the same generator has not seen yet. That memory belongs to
 * the generator object, so each test builds its own.
 */
#include "games/lintaro/rules/generator.hpp"

#include <gtest/gtest.h>

#include "tests/lintaro/list_checks.hpp"

namespace sextet::lintaro {
namespace {

TEST(LintaroGenerator, SizesFollowTheGrowthTable) {
    struct Case {
        int n, width, height;
    };
    // n counts from 1. Both ends of the ranges are listed because a shifted bound shows there: 14
    // is still 3x4, 15 is already 4x4.
    const Case cases[] = {
        {1, 2, 1},    {2, 3, 2},    {5, 3, 2},    {6, 4, 2},     {7, 4, 2},     {8, 3, 3},
        {9, 3, 3},    {10, 3, 4},   {14, 3, 4},   {15, 4, 4},    {19, 4, 4},    {20, 5, 4},
        {24, 5, 4},   {25, 5, 5},   {29, 5, 5},   {30, 5, 6},    {34, 5, 6},    {35, 6, 6},
        {39, 6, 6},   {40, 6, 7},   {49, 6, 7},   {50, 6, 8},    {69, 6, 8},    {70, 7, 8},
        {129, 7, 8},  {130, 7, 9},  {149, 7, 9},  {150, 7, 10},  {159, 7, 10},  {160, 7, 11},
        {169, 7, 11}, {170, 7, 12}, {199, 7, 12}, {250, 7, 12},
    };
    for (const auto& c : cases) {
        const LevelSize s = levelSize(c.n);
        EXPECT_EQ(s.width, c.width) << "level " << c.n;
        EXPECT_EQ(s.height, c.height) << "level " << c.n;
    }
}

TEST(LintaroGenerator, LayoutsAreSolvedWithNothingPointingOffTheGrid) {
    LevelGenerator gen(11);
    const LevelSize sizes[] = {{2, 1}, {3, 2}, {1, 4}, {7, 12}};
    for (const auto& s : sizes) {
        for (int i = 0; i < 200; ++i) {
            const PieceGrid g = gen.GeneratePuzzle(s.width, s.height);
            // A connector on the rim has no neighbour to meet, yet it is among those GetWinValue
            // halves, so the links could fall short of the win value.
            for (int c = 0; c < g.width; ++c) {
                EXPECT_EQ(g.at(c, 0)[Bottom], 0);
                EXPECT_EQ(g.at(c, g.height - 1)[Top], 0);
            }
            for (int r = 0; r < g.height; ++r) {
                EXPECT_EQ(g.at(0, r)[Left], 0);
                EXPECT_EQ(g.at(g.width - 1, r)[Right], 0);
            }
            ASSERT_EQ(g.Sweep(), g.GetWinValue()) << s.width << "x" << s.height;
        }
    }
}

TEST(LintaroGenerator, ListIsPlayableFromStartToEnd) {
    LevelGenerator gen(2024);
    std::vector<size_t> lengths;
    // Receives the list's length after each accepted level, so 199 calls end with the value 199.
    gen.onAccepted = [&](size_t n) { lengths.push_back(n); };
    std::vector<Level> list;
    EXPECT_EQ(gen.generatePuzzles(list), 199);
    ASSERT_EQ(lengths.size(), 199u);
    EXPECT_EQ(lengths.back(), 199u);
    test::expectPlayableList(list);
}

TEST(LintaroGenerator, ExhaustedSizeGivesUpInsteadOfLooping) {
    // A 2x1 grid has a single layout with a link; a generator that has seen it has no other.
    LevelGenerator gen(5);
    auto first = gen.generateLevel(2, 1);
    ASSERT_TRUE(first);
    EXPECT_FALSE(gen.generateLevel(2, 1, 1000));

    std::vector<Level> again;
    // The new list starts empty, but gen still remembers the only 2x1 layout, which level 1 would
    // need.
    EXPECT_EQ(gen.generatePuzzles(again), 198);   // the second run skips only level 1
}

TEST(LintaroGenerator, RememberedLevelsAreNotRepeated) {
    // Both start from the same number, so b would be likely to repeat a's layout if remember had
    // no effect. The loop also needs 50 further layouts of this size to exist.
    LevelGenerator a(1), b(1);
    auto level = a.generateLevel(3, 2);
    ASSERT_TRUE(level);
    b.remember(*level);
    for (int i = 0; i < 50; ++i) {
        auto next = b.generateLevel(3, 2);
        ASSERT_TRUE(next);
        EXPECT_FALSE(next->sameLayout(*level));
    }
}

}  // namespace
}  // namespace sextet::lintaro
