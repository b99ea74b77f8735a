#pragma once
// A small exhaustive solver used by the tests to prove a stored level can be solved: it turns
// each piece, row by row, so that its left and bottom sides match the pieces already placed and
// no connector points off the grid.
#include <optional>

#include "games/lintaro/rules/board.hpp"

namespace sextet::lintaro::test {

class Solver {
public:
    explicit Solver(const Level& level) : level_(level), grid_(level.width, level.height) {}

    // A solved orientation of every piece, if one exists.
    std::optional<PieceGrid> solve() {
        if (place(0)) return grid_;
        return std::nullopt;
    }

private:
    bool fits(const Connectors& v, int c, int r) const {
        const int left = c > 0 ? grid_.at(c - 1, r)[Right] : 0;
        const int bottom = r > 0 ? grid_.at(c, r - 1)[Top] : 0;
        if (v[Left] != left || v[Bottom] != bottom) return false;
        if (c == level_.width - 1 && v[Right] == 1) return false;
        if (r == level_.height - 1 && v[Top] == 1) return false;
        return true;
    }

    bool place(int index) {
        if (index == level_.width * level_.height) return true;
        const int c = index % level_.width;
        const int r = index / level_.width;
        Connectors v = templateValues(level_.typeAt(c, r));
        for (int turn = 0; turn < 4; ++turn, rotateValues(v)) {
            if (!fits(v, c, r)) continue;
            grid_.at(c, r) = v;
            if (place(index + 1)) return true;
        }
        return false;
    }

    const Level& level_;
    PieceGrid grid_;
};

}  // namespace sextet::lintaro::test
