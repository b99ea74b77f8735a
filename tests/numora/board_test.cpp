// Slide and merge on the board, spawning and the lose check.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "games/numora/rules/board.hpp"

namespace sextet::numora {
namespace {

// Writes the board row by row with 0 for an empty cell, as in "4 0 0 0 / 8 4 0 0 / ...". Comparing
// these strings instead of boards makes a failed check print both positions.
std::string show(const Board& b) {
    std::ostringstream out;
    for (int i = 0; i < b.size(); ++i) {
        for (int j = 0; j < b.size(); ++j) out << b.at(i, j) << (j + 1 < b.size() ? " " : "");
        out << (i + 1 < b.size() ? " / " : "");
    }
    return out.str();
}

// Takes size * size values in reading order, row after row, with 0 for an empty cell.
Board boardOf(int size, const std::vector<int>& cells) {
    Board b(size);
    b.load(cells);
    return b;
}

// A line of values placed along row `line` (Left/Right) or column `line` (Up/Down), given in
// reading order: left to right, or top to bottom.
Board lineBoard(int size, Direction d, int line, const std::vector<int>& values) {
    // Cells outside the line stay as the constructor left them, so a case tests one line by
    // itself. `values` must hold at least `size` entries, since it is indexed up to size - 1.
    Board b(size);
    for (int k = 0; k < size; ++k) {
        if (d == Direction::Left || d == Direction::Right) b.set(line, k, values[static_cast<size_t>(k)]);
        else b.set(k, line, values[static_cast<size_t>(k)]);
    }
    return b;
}

// Pairs form from the side the tiles move towards, and a tile made by a merge doesn't merge again
// in the same move. So 4 4 8 to the left gives 8 8 and not 16, and 2 2 2 down a column leaves the
// odd 2 above the new 4.
TEST(NumoraBoard, LinesSlideAndMergeOncePerTile) {
    using D = Direction;
    struct Case {
        const char* name;
        int size;
        D dir;
        std::vector<int> before, after;
        // The sum of the values of the new tiles, which move() returns: 8 8 16 16 makes a 16 and a
        // 32, so 48.
        int merged;
    };
    const Case cases[] = {
        {"2 2 4 8 left", 4, D::Left, {2, 2, 4, 8}, {4, 4, 8, 0}, 4},
        {"2 2 4 8 right", 4, D::Right, {2, 2, 4, 8}, {0, 4, 4, 8}, 4},
        {"column 2 2 2 _ up", 4, D::Up, {2, 2, 2, 0}, {4, 2, 0, 0}, 4},
        {"column 2 2 2 _ down", 4, D::Down, {2, 2, 2, 0}, {0, 0, 2, 4}, 4},
        {"2 2 2 2 left", 4, D::Left, {2, 2, 2, 2}, {4, 4, 0, 0}, 8},
        {"2 2 2 2 right", 4, D::Right, {2, 2, 2, 2}, {0, 0, 4, 4}, 8},
        {"4 4 8 left", 4, D::Left, {4, 4, 8, 0}, {8, 8, 0, 0}, 8},
        {"4 4 8 up", 4, D::Up, {4, 4, 8, 0}, {8, 8, 0, 0}, 8},
        {"gap merge 2 _ _ 2 left", 4, D::Left, {2, 0, 0, 2}, {4, 0, 0, 0}, 4},
        {"no pair stays", 4, D::Left, {2, 4, 8, 16}, {2, 4, 8, 16}, 0},
        {"5x5 2 2 2 2 2 left", 5, D::Left, {2, 2, 2, 2, 2}, {4, 4, 2, 0, 0}, 8},
        {"5x5 2 2 2 2 2 down", 5, D::Down, {2, 2, 2, 2, 2}, {0, 0, 2, 4, 4}, 8},
        {"5x5 _ 8 8 16 16 right", 5, D::Right, {0, 8, 8, 16, 16}, {0, 0, 0, 16, 32}, 48},
    };
    for (const auto& c : cases) {
        // The first and last lines lie on the board's edges, where an index that is off by one
        // would show.
        for (int line : {0, c.size - 1}) {
            Board b = lineBoard(c.size, c.dir, line, c.before);
            const Board expected = lineBoard(c.size, c.dir, line, c.after);
            EXPECT_EQ(b.move(c.dir), c.merged) << c.name;
            EXPECT_EQ(show(b), show(expected)) << c.name << " on line " << line;
            // Sliding without a merge would count as a change too; among these cases, "no pair
            // stays" is the one that must report none.
            EXPECT_EQ(b.changedByLastMove(), c.before != c.after) << c.name;
        }
    }
}

TEST(NumoraBoard, WholeBoardMoveTouchesEveryLineIndependently) {
    Board b = boardOf(4, {2, 0, 0, 2,
                          4, 4, 4, 0,
                          0, 0, 0, 0,
                          8, 16, 8, 16});
    // Row 0 closes its gap and makes a 4, row 1 makes an 8 and keeps the third 4. The empty row
    // and the row without equal neighbours add nothing.
    EXPECT_EQ(b.move(Direction::Left), 4 + 8);
    EXPECT_EQ(show(b), "4 0 0 0 / 8 4 0 0 / 0 0 0 0 / 8 16 8 16");
}

// Turns the callbacks into text in the order they arrive, so one vector comparison checks order,
// cells and values together.
struct Recorder : BoardListener {
    std::vector<std::string> events;
    static std::string cells(std::span<const Cell> cs) {
        std::ostringstream s;
        for (const Cell& c : cs) s << '(' << c.row << ',' << c.column << ')';
        return s.str();
    }
    void lineSlid(std::span<const Cell> from, std::span<const Cell> to) override {
        events.push_back("slide " + cells(from) + "->" + cells(to));
    }
    void tilesMerged(Cell kept, Cell emptied, int value) override {
        // A span over a single Cell lets cells() format it like a list.
        events.push_back("merge " + cells(std::span(&emptied, 1)) + " into " + cells(std::span(&kept, 1)) +
                         " = " + std::to_string(value));
    }
};

// A line is reported as slide, merge, slide. To the left, 2 _ 2 4 first closes up to columns 0, 1
// and 2, then column 1 merges into 0, then the 4 moves from column 2 to 1. Tiles are listed from
// the side moved towards and include those that stay put: to the right, the last slide goes from
// (1,3)(1,2) to the same cells. Empty lines report nothing.
TEST(NumoraBoard, ListenerHearsSlidesInCollectionOrderAndEachMerge) {
    struct Case {
        Direction dir;
        std::vector<std::string> events;
    };
    // One row "2 _ 2 4" in row 1 (for Left/Right) or the same values down column 1 (Up/Down).
    const Case cases[] = {
        {Direction::Left,
         {"slide (1,0)(1,2)(1,3)->(1,0)(1,1)(1,2)", "merge (1,1) into (1,0) = 4",
          "slide (1,0)(1,2)->(1,0)(1,1)"}},
        {Direction::Right,
         {"slide (1,3)(1,2)(1,0)->(1,3)(1,2)(1,1)", "merge (1,1) into (1,2) = 4",
          "slide (1,3)(1,2)->(1,3)(1,2)"}},
        {Direction::Up,
         {"slide (0,1)(2,1)(3,1)->(0,1)(1,1)(2,1)", "merge (1,1) into (0,1) = 4",
          "slide (0,1)(2,1)->(0,1)(1,1)"}},
    };
    for (const auto& c : cases) {
        Board b = lineBoard(4, c.dir, 1, {2, 0, 2, 4});
        Recorder r;
        b.move(c.dir, &r);
        EXPECT_EQ(r.events, c.events) << toString(c.dir);
    }
}

// A board can move if it has an empty cell or two equal tiles side by side or one above the other;
// equal tiles that touch diagonally don't count.
TEST(NumoraBoard, LoseCheckOnFullBoards) {
    struct Case {
        const char* name;
        std::vector<int> cells;
        bool movable;
    };
    const Case cases[] = {
        {"no equal neighbours", {2, 4, 2, 4, 4, 2, 4, 2, 2, 4, 2, 4, 4, 2, 4, 2}, false},
        {"one equal pair in a row", {2, 4, 2, 4, 4, 2, 4, 2, 2, 4, 2, 4, 4, 2, 2, 8}, true},
        {"one equal pair in a column", {2, 4, 2, 4, 4, 2, 4, 2, 2, 4, 2, 4, 2, 8, 16, 32}, true},
        {"equal tiles only diagonal", {2, 4, 8, 16, 4, 2, 16, 8, 8, 16, 2, 4, 16, 8, 4, 2}, false},
        {"one empty cell", {2, 4, 2, 4, 4, 2, 4, 2, 2, 4, 2, 4, 4, 2, 4, 0}, true},
    };
    for (const auto& c : cases) {
        Board b = boardOf(4, c.cells);
        b.move(Direction::Up);   // leaves a snapshot the check must not disturb
        // Taken after the move, because some boards change in it: in the column case, column 0
        // goes from 2 4 2 2 to 2 4 4 0. The change flag is thus tested both as true and as false.
        const std::string before = show(b);
        const bool changed = b.changedByLastMove();
        EXPECT_EQ(b.canMove(), c.movable) << c.name;
        EXPECT_EQ(show(b), before) << c.name << ": the check put the board back";
        EXPECT_EQ(b.changedByLastMove(), changed) << c.name;
    }
}

// Hands out scripted draws and records what was asked for.
struct ScriptedDraws {
    // Both scripts are used up from the front, and a draw from an empty one is undefined, so a
    // test must supply a value for each draw it expects.
    std::vector<int> indices;
    std::vector<float> values;
    std::vector<std::string> asked;
    // `hi` is exclusive, as in the code under test: twelve free cells are asked for as "range 0
    // 12", with 11 the highest index.
    int range(int lo, int hi) {
        asked.push_back("range " + std::to_string(lo) + " " + std::to_string(hi));
        const int v = indices.front();
        indices.erase(indices.begin());
        return v;
    }
    float value() {
        asked.push_back("value");
        const float v = values.front();
        values.erase(values.begin());
        return v;
    }
};

// The index counts free cells in scan order, so 2 means (1,2) and 11 means (3,3). The value gives
// a 2 below 0.9 and a 4 from 0.9 on, which is why 0.8999 and 0.9 are both tried, along with the
// ends 0 and 1. The recorded requests pin the order of the two draws; swapping them would change
// the boards a seeded game deals.
TEST(NumoraSpawn, DrawsTheCellFirstThenTheValue) {
    struct Case {
        int index;
        float value;
        Cell cell;
        int tile;
    };
    // Free cells of the board below, in scan order: (0,1) (1,0) (1,2) (1,3) (2,*) (3,*).
    const Case cases[] = {
        {0, 0.0f, {0, 1}, 2},
        {1, 0.8999f, {1, 0}, 2},
        {2, 0.9f, {1, 2}, 4},
        {11, 1.0f, {3, 3}, 4},
    };
    for (const auto& c : cases) {
        Board b = boardOf(4, {2, 0, 2, 2, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        ScriptedDraws draws{{c.index}, {c.value}, {}};
        const auto placed = addRandomTile(b, draws);
        ASSERT_TRUE(placed.has_value());
        EXPECT_EQ(*placed, c.cell);
        EXPECT_EQ(b.at(c.cell), c.tile);
        EXPECT_EQ(draws.asked, (std::vector<std::string>{"range 0 12", "value"}));
    }
}

// The draws are left without a script on purpose: a full board must be noticed before the
// generator is asked, and an empty `asked` proves it.
TEST(NumoraSpawn, FullBoardDrawsNothingAndChangesNothing) {
    Board b = boardOf(4, {2, 4, 2, 4, 4, 2, 4, 2, 2, 4, 2, 4, 4, 2, 4, 2});
    ScriptedDraws draws;
    EXPECT_FALSE(addRandomTile(b, draws).has_value());
    EXPECT_TRUE(draws.asked.empty());
}

struct Mt {
    // A fixed seed makes the run repeatable with a given standard library.
    std::mt19937 gen{20240607u};
    // uniform_int_distribution includes both of its ends, hence hi - 1 to keep `hi` out.
    int range(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi - 1)(gen); }
    float value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(gen); }
};

TEST(NumoraSpawn, AboutNineInTenAreTwosAndEveryCellIsReached) {
    Mt mt;
    int twos = 0;
    constexpr int kSpawns = 20000;
    std::vector<int> hits(25, 0);
    for (int i = 0; i < kSpawns; ++i) {
        // A new empty board for each spawn keeps all 25 cells free, so their chances stay equal
        // and there is always a tile to dereference.
        Board b(5);
        const Cell c = *addRandomTile(b, mt);
        twos += b.at(c) == 2;
        ++hits[static_cast<size_t>(c.row * 5 + c.column)];
    }
    // By chance alone the share strays by about 0.002 over 20000 spawns, so 0.01 is a wide margin
    // that still tells 0.9 from 0.88.
    EXPECT_NEAR(twos / double(kSpawns), 0.9, 0.01);
    // Expects 800 hits per cell, give or take 200; chance accounts for about 28.
    for (int h : hits) EXPECT_NEAR(h, kSpawns / 25, kSpawns / 25 / 4);
}

}  // namespace
}  // namespace sextet::numora
