#pragma once
// What every level list we ship must satisfy, checked on a fresh run of the generator and on
// the shipped resource alike.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "games/lintaro/rules/generator.hpp"
#include "tests/lintaro/solver.hpp"

namespace sextet::lintaro::test {

inline void expectPlayableList(const std::vector<Level>& list) {
    ASSERT_EQ(list.size(), 199u);
    EXPECT_EQ(list.front().winValue, 1);
    EXPECT_EQ(list.front().pieces, (std::vector<std::vector<int>>{{End}, {End}}));
    std::set<std::vector<std::vector<int>>> layouts;
    for (size_t i = 0; i < list.size(); ++i) {
        const Level& l = list[i];
        const LevelSize size = levelSize(static_cast<int>(i) + 1);
        EXPECT_EQ(l.width, size.width) << "level " << i;
        EXPECT_EQ(l.height, size.height) << "level " << i;
        ASSERT_EQ(validateLevel(l), "") << "level " << i;
        EXPECT_GT(l.winValue, 0) << "level " << i;
        // The stored count must be what the game computes from the pieces.
        PieceGrid asStored(l.width, l.height);
        for (int c = 0; c < l.width; ++c)
            for (int r = 0; r < l.height; ++r) asStored.at(c, r) = templateValues(l.typeAt(c, r));
        EXPECT_EQ(asStored.GetWinValue(), l.winValue) << "level " << i;
        const auto solved = Solver(l).solve();
        ASSERT_TRUE(solved) << "level " << i << " cannot be solved";
        EXPECT_EQ(solved->Sweep(), l.winValue) << "level " << i;
        EXPECT_TRUE(layouts.insert(l.pieces).second) << "level " << i << " repeats an earlier layout";
    }
}

}  // namespace sextet::lintaro::test
