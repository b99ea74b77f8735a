/*
 * Pins down Lintaro's rules on plain values, without a scene: connector sets and their turns, link
 * counting, level validation, colour parsing and cursor steps. A piece is four flags in the order
 * top, right, bottom, left, and two neighbours are linked when both have the flag that faces the
 * other. Small boards are laid out by hand, so Sweep, GetWinValue and quickSweep can be held
 * against counts that follow from the picture. The tests share no state and can run in any order.
 */
#include "games/lintaro/rules/board.hpp"

#include <gtest/gtest.h>

#include "games/lintaro/rules/color.hpp"

namespace sextet::lintaro {
namespace {

// Cells are stored row by row from the bottom, left to right, so in a grid 3 wide the fourth value
// lands at (0, 1). Precondition: at most w * h values.
PieceGrid gridOf(int w, int h, std::initializer_list<Connectors> rowsFromBottom) {
    PieceGrid g(w, h);
    size_t i = 0;
    for (const auto& v : rowsFromBottom) g.cells[i++] = v;
    return g;
}

// quickSweep reads cells through a callback instead of taking a grid; the explicit return type
// makes the callback hand out a reference into g, not a copy.
int quick(const PieceGrid& g, int c, int r) {
    return quickSweep(g.width, g.height, c, r, [&](int x, int y) -> const Connectors& { return g.at(x, y); });
}

TEST(LintaroPieces, TypeFollowsFromTheConnectors) {
    struct Case {
        Connectors values;
        int type;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, Blank},    {{1, 0, 0, 0}, End},      {{0, 0, 0, 1}, End},
        {{1, 0, 1, 0}, Straight}, {{0, 1, 0, 1}, Straight}, {{1, 1, 0, 0}, Corner},
        {{0, 1, 1, 0}, Corner},   {{0, 0, 1, 1}, Corner},   {{1, 0, 0, 1}, Corner},
        {{1, 1, 1, 0}, Tee},      {{0, 1, 1, 1}, Tee},      {{1, 1, 1, 1}, Cross},
    };
    for (const auto& c : cases) EXPECT_EQ(typeOf(c.values), c.type) << c.values[0] << c.values[1] << c.values[2] << c.values[3];
}

TEST(LintaroPieces, EveryConnectorSetIsATurnOfItsTemplate) {
    // The generator records only types; the game must be able to turn each template into
    // whatever connector set the generator built.
    for (int bits = 0; bits < 16; ++bits) {
        const Connectors want{bits & 1, (bits >> 1) & 1, (bits >> 2) & 1, (bits >> 3) & 1};
        Connectors v = templateValues(typeOf(want));
        bool reached = false;
        // The comparison comes before the turn, so the template's own position counts as turn 0.
        // For bits 12 the target is {0, 0, 1, 1}, a corner. After a match the loop step still
        // turns v once more, so only reached holds the result.
        for (int turn = 0; turn < 4 && !reached; ++turn, rotateValues(v)) reached = v == want;
        EXPECT_TRUE(reached) << "connector set " << bits;
    }
}

// A turn shifts each flag one place towards the front and wraps the top one to the left side,
// which is a counter-clockwise quarter. The tee is used for the full circle because its four
// positions all differ.
TEST(LintaroPieces, QuarterTurnMovesTheRightConnectorToTheTop) {
    Connectors v{0, 1, 0, 0};
    rotateValues(v);
    EXPECT_EQ(v, (Connectors{1, 0, 0, 0}));
    rotateValues(v);
    EXPECT_EQ(v, (Connectors{0, 0, 0, 1}));
    Connectors t = templateValues(Tee);
    for (int i = 0; i < 4; ++i) rotateValues(t);
    EXPECT_EQ(t, templateValues(Tee));
}

TEST(LintaroLinks, SweepCountsEachLinkOnce) {
    struct Case {
        const char* name;
        PieceGrid grid;
        int links;
        int winValue;
    };
    const Connectors X{1, 1, 1, 1};
    // The win value is half of all connectors, rounded down: nine crosses have 36, hence 18, while
    // only 6 horizontal and 6 vertical pairs face each other, hence 12 links. A lone connector
    // gives 1 / 2 = 0.
    const Case cases[] = {
        {"ends facing", gridOf(2, 1, {{0, 1, 0, 0}, {0, 0, 0, 1}}), 1, 1},
        {"one end away", gridOf(2, 1, {{1, 0, 0, 0}, {0, 0, 0, 1}}), 0, 1},
        {"left piece only", gridOf(2, 1, {{0, 1, 0, 0}, {0, 0, 0, 0}}), 0, 0},
        {"vertical pair", gridOf(1, 2, {{1, 0, 0, 0}, {0, 0, 1, 0}}), 1, 1},
        {"3x3 crosses", gridOf(3, 3, {X, X, X, X, X, X, X, X, X}), 12, 18},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.grid.Sweep(), c.links) << c.name;
        EXPECT_EQ(c.grid.GetWinValue(), c.winValue) << c.name;
    }
}

TEST(LintaroLinks, QuickSweepSeesAllFourNeighbours) {
    const Connectors X{1, 1, 1, 1}, O{0, 0, 0, 0};
    // A plus made of crosses. The corner at (0, 0) has no connectors, so the crosses beside it
    // cannot link to it even though they point at it.
    PieceGrid g = gridOf(3, 3, {O, X, O, X, X, X, O, X, O});
    EXPECT_EQ(quick(g, 1, 1), 4);
    EXPECT_EQ(quick(g, 1, 0), 1);   // bottom-middle: only the centre above it
    EXPECT_EQ(quick(g, 0, 0), 0);
    g.at(1, 2) = O;
    EXPECT_EQ(quick(g, 1, 1), 3);
}

TEST(LintaroLinks, TurnThatBreaksTwoLinksAndMakesOneLosesOne) {
    // Bottom row: end -> straight <- end; above the straight an end pointing down.
    const Connectors O{0, 0, 0, 0};
    PieceGrid g = gridOf(3, 2, {{0, 1, 0, 0}, {0, 1, 0, 1}, {0, 0, 0, 1}, O, {0, 0, 1, 0}, O});
    // Only links of the turned cell can change, so after - before is the change for the whole
    // grid: 1 - 2 = -1. The full sweep below confirms it.
    const int before = quick(g, 1, 0);
    rotateValues(g.at(1, 0));   // horizontal -> vertical
    const int after = quick(g, 1, 0);
    EXPECT_EQ(before, 2);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(g.Sweep(), 1);
}

TEST(LintaroLevel, ValidationNamesWhatIsWrong) {
    struct Case {
        const char* name;
        Level level;
        const char* fragment;   // empty: valid
    };
    // The pieces are a list of columns, so the second number asks for that many lists and the
    // third for that many entries in each.
    const Case cases[] = {
        {"valid", {1, 2, 1, {{1}, {1}}}, ""},
        {"zero width", {0, 0, 1, {}}, "bad size"},
        {"columns short", {1, 2, 1, {{1}}}, "columns"},
        {"rows short", {1, 2, 2, {{1, 0}, {1}}}, "rows"},
        {"type out of range", {1, 2, 1, {{1}, {6}}}, "unknown piece type 6"},
        {"negative type", {1, 2, 1, {{-1}, {1}}}, "unknown piece type -1"},
    };
    for (const auto& c : cases) {
        const std::string error = validateLevel(c.level);
        if (std::string(c.fragment).empty()) EXPECT_EQ(error, "") << c.name;
        else EXPECT_NE(error.find(c.fragment), std::string::npos) << c.name << ": " << error;
    }
}

TEST(LintaroColors, HexToColorReadsPairsWithOptionalAlpha) {
    struct Case {
        const char* hex;
        int r, g, b, a;
    };
    // A leading #, 0x or both are skipped, and digits may be in either case.
    const Case cases[] = {
        {"767373AF", 0x76, 0x73, 0x73, 0xAF},
        {"004BDD", 0x00, 0x4B, 0xDD, 255},
        {"#6122E7FF", 0x61, 0x22, 0xE7, 0xFF},
        {"0xBA3019", 0xBA, 0x30, 0x19, 255},
        {"#0xA6AE17F5", 0xA6, 0xAE, 0x17, 0xF5},
        {"3dab3e80", 0x3D, 0xAB, 0x3E, 0x80},
        {"3DAB3E8", 0x3D, 0xAB, 0x3E, 255},   // seven characters: no alpha pair
        {"zz", 0, 0, 0, 255},                 // malformed: zeros, no failure
    };
    for (const auto& c : cases) {
        const Color col = hexToColor(c.hex);
        EXPECT_FLOAT_EQ(col.r, c.r / 255.0f) << c.hex;
        EXPECT_FLOAT_EQ(col.g, c.g / 255.0f) << c.hex;
        EXPECT_FLOAT_EQ(col.b, c.b / 255.0f) << c.hex;
        EXPECT_FLOAT_EQ(col.a, c.a / 255.0f) << c.hex;
    }
}

TEST(LintaroCursor, StartsInTheMiddleAndNeverLeavesTheGrid) {
    struct Case {
        int width, height;
        Cell centre;
    };
    // The centre is (size - 1) / 2 in whole numbers, so an even side takes the lower of its two
    // middle cells: 4 gives 1 and 12 gives 5.
    for (const Case c : {Case{1, 1, {0, 0}}, Case{2, 1, {0, 0}}, Case{3, 3, {1, 1}}, Case{4, 5, {1, 2}},
                         Case{7, 12, {3, 5}}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(centreCell(c.width, c.height), c.centre);
        EXPECT_EQ(stepCell({0, 0}, -1, -1, c.width, c.height), (Cell{0, 0}));
        EXPECT_EQ(stepCell({c.width - 1, c.height - 1}, 1, 1, c.width, c.height), (Cell{c.width - 1, c.height - 1}));
    }
    // The result is clamped as a whole, not just the step refused: (6, 9) is already outside 3x2
    // and ends at its last cell. This matters when a smaller grid replaces a larger one.
    EXPECT_EQ(stepCell({6, 9}, 0, 1, 3, 2), (Cell{2, 1})) << "a cell of a larger grid comes back inside";
    EXPECT_EQ(stepCell({1, 1}, 1, 0, 0, 0), (Cell{1, 1})) << "no grid: stays";
}

}  // namespace
}  // namespace sextet::lintaro
