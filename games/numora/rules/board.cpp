/*
 * Plays a move as slide, merge, slide: the first slide makes equal tiles neighbours across gaps,
 * and the second closes the holes that merging leaves. The live values are in grid_, and auxgrid_
 * keeps them as they were before the move, so a caller can ask whether anything changed. The lose
 * check runs the same move code without a listener and then restores both grids.
 */
#include "games/numora/rules/board.hpp"

#include <algorithm>
#include <cassert>

namespace sextet::numora {

// auxgrid_ is copied from grid_, which must stay declared before it. Both start equal, so
// changedByLastMove() is false until a move changes something.
Board::Board(int size) : size_(size), grid_(static_cast<std::size_t>(size * size), 0), auxgrid_(grid_) {
    assert(size >= 2 && size <= kMaxSize);
}

void Board::clear() { std::fill(grid_.begin(), grid_.end(), 0); }

// Leaves auxgrid_ alone, so changedByLastMove() has no meaning for the loaded grid until the next
// move.
void Board::load(std::span<const int> values) {
    assert(values.size() == grid_.size());
    std::copy(values.begin(), values.end(), grid_.begin());
}

int Board::move(Direction d, BoardListener* listener) {
    auxgrid_ = grid_;
    slide(d, listener);
    const int merged = merge(d, listener);
    // Moving 2 0 2 4 left slides to 2 2 4 0, merges to 4 0 4 0 and ends here as 4 4 0 0. The two
    // 4s stay apart because no merge follows; the move returns 4.
    slide(d, listener);
    return merged;
}

void Board::slide(Direction d, BoardListener* listener) {
    const int last = size_ - 1;
    for (int line = 0; line < size_; ++line) {
        switch (d) {
        case Direction::Up: slideLine({0, line}, 1, 0, listener); break;
        case Direction::Down: slideLine({last, line}, -1, 0, listener); break;
        case Direction::Left: slideLine({line, 0}, 0, 1, listener); break;
        case Direction::Right: slideLine({line, last}, 0, -1, listener); break;
        }
    }
}

// Collects the line's values from the leading edge backward, then writes them back packed
// against that edge.
void Board::slideLine(Cell start, int dRow, int dColumn, BoardListener* listener) {
    std::array<Cell, kMaxSize> from{}, to{};
    std::array<int, kMaxSize> values{};
    int count = 0;
    for (int k = 0; k < size_; ++k) {
        const Cell c{start.row + dRow * k, start.column + dColumn * k};
        if (at(c) != 0) {
            from[count] = c;
            values[count] = at(c);
            ++count;
        }
    }
    // The values were all buffered above, so writing cannot destroy one still to be read. Cells
    // from count onward become 0, which also clears the places the tiles left.
    for (int k = 0; k < size_; ++k) {
        const Cell c{start.row + dRow * k, start.column + dColumn * k};
        set(c, k < count ? values[k] : 0);
        if (k < count) to[k] = c;
    }
    if (listener && count > 0)
        listener->lineSlid(std::span(from.data(), count), std::span(to.data(), count));
}

// The loop orders matter: the emptied cell is the next one compared, so a tile merges at most
// once per move (2 2 2 2 -> 4 4, 4 4 8 -> 8 8).
int Board::merge(Direction d, BoardListener* listener) {
    const int n = size_;
    int merged = 0;
    switch (d) {
    case Direction::Up:
        // The kept cell starts at the leading edge and stops one short of the far edge, where it
        // would have no partner.
        for (int i = 0; i <= n - 2; ++i)
            for (int j = 0; j < n; ++j) merged += mergePair({i, j}, {i + 1, j}, listener);
        break;
    case Direction::Down:
        for (int i = n - 1; i >= 1; --i)
            for (int j = 0; j < n; ++j) merged += mergePair({i, j}, {i - 1, j}, listener);
        break;
    case Direction::Left:
        for (int j = 0; j <= n - 2; ++j)
            for (int i = 0; i < n; ++i) merged += mergePair({i, j}, {i, j + 1}, listener);
        break;
    case Direction::Right:
        for (int j = n - 1; j >= 1; --j)
            for (int i = 0; i < n; ++i) merged += mergePair({i, j}, {i, j - 1}, listener);
        break;
    }
    return merged;
}

int Board::mergePair(Cell kept, Cell emptied, BoardListener* listener) {
    const int v = at(kept);
    if (v == 0 || v != at(emptied)) return 0;
    set(kept, v * 2);
    set(emptied, 0);
    if (listener) listener->tilesMerged(kept, emptied, v * 2);
    return v * 2;
}

const std::vector<Cell>& Board::freeCells() {
    free_.clear();
    for (int i = 0; i < size_; ++i)
        for (int j = 0; j < size_; ++j)
            if (at(i, j) == 0) free_.push_back({i, j});
    return free_;
}

bool Board::canMove() {
    // move() overwrites auxgrid_ too, so both grids are saved; without that, changedByLastMove()
    // would describe a trial instead of the real move.
    keptGrid_ = grid_;   // member buffers: the check runs after every move, without allocating
    keptAux_ = auxgrid_;
    bool movable = false;
    for (Direction d : {Direction::Up, Direction::Down, Direction::Right, Direction::Left}) {
        move(d, nullptr);
        movable = grid_ != keptGrid_;
        grid_ = keptGrid_;
        if (movable) break;
    }
    auxgrid_ = keptAux_;
    return movable;
}

int Board::largestTile() const { return *std::max_element(grid_.begin(), grid_.end()); }

const char* toString(Direction d) {
    switch (d) {
    case Direction::Up: return "Up";
    case Direction::Down: return "Down";
    case Direction::Right: return "Right";
    case Direction::Left: return "Left";
    }
    return "?";
}

}  // namespace sextet::numora
