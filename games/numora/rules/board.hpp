#pragma once
// The Numora board model: slide and merge on a square grid, spawning, and the lose check.
// No runtime header here, so the rules can be tested and timed on their own.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace sextet::numora {

enum class Direction { Up, Down, Right, Left };

// Row 0 is the top row, column 0 the left column.
struct Cell {
    int row = 0;
    int column = 0;
    bool operator==(const Cell&) const = default;
};

// What a move tells the tile views. Never called during a lose check.
class BoardListener {
public:
    virtual ~BoardListener() = default;
    // One line of a slide: the occupied cells in collection order, and where each value was
    // written (a value that stays is still listed, with its own cell).
    virtual void lineSlid(std::span<const Cell> from, std::span<const Cell> to) = 0;
    // `emptied` merged into `kept`, which now holds `value`.
    virtual void tilesMerged(Cell kept, Cell emptied, int value) = 0;
};

class Board {
public:
    static constexpr int kMaxSize = 5;

    explicit Board(int size = 4);

    int size() const { return size_; }
    int at(int row, int column) const { return grid_[index(row, column)]; }
    int at(Cell c) const { return at(c.row, c.column); }
    void set(int row, int column, int value) { grid_[index(row, column)] = value; }
    void set(Cell c, int value) { set(c.row, c.column, value); }
    void clear();
    // Row by row; for tests and fixtures.
    void load(std::span<const int> values);
    const std::vector<std::int32_t>& cells() const { return grid_; }

    // Copies the grid into the snapshot, slides, merges from the leading edge backward and
    // slides again. Returns the sum of the merged values (before any multiplier).
    int move(Direction d, BoardListener* listener = nullptr);
    // Whether the grid differs from the snapshot taken by the last move.
    bool changedByLastMove() const { return grid_ != auxgrid_; }

    // Empty cells, rows top to bottom and columns left to right inside each row. The list is
    // the board's own, rebuilt by each call (no allocation after the first).
    const std::vector<Cell>& freeCells();
    // Tries Up, Down, Right, Left in that order on the live grid and puts everything back;
    // true at the first that would change it.
    bool canMove();
    int largestTile() const;

private:
    int index(int row, int column) const { return row * size_ + column; }
    void slide(Direction d, BoardListener* listener);
    void slideLine(Cell start, int dRow, int dColumn, BoardListener* listener);
    int merge(Direction d, BoardListener* listener);
    int mergePair(Cell kept, Cell emptied, BoardListener* listener);

    int size_;
    std::vector<std::int32_t> grid_;
    std::vector<std::int32_t> auxgrid_;
    std::vector<std::int32_t> keptGrid_, keptAux_;
    std::vector<Cell> free_;
};

inline constexpr float kChanceOfTwo = 0.9f;

// Places a 2 (below kChanceOfTwo) or a 4 on a uniformly drawn empty cell: the cell is drawn
// first (gen.range(0, count), upper bound exclusive), the value second (gen.value() in 0..1).
// Nothing happens, and nothing is drawn, on a full board.
template <class Generator> std::optional<Cell> addRandomTile(Board& board, Generator& gen) {
    const std::vector<Cell>& free = board.freeCells();
    if (free.empty()) return std::nullopt;
    const Cell target = free[static_cast<std::size_t>(gen.range(0, static_cast<int>(free.size())))];
    board.set(target, gen.value() < kChanceOfTwo ? 2 : 4);
    return target;
}

const char* toString(Direction d);

}  // namespace sextet::numora
