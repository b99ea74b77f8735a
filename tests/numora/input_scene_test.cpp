// Swipes and arrow keys driving the board in its scene.
#include <cmath>

#include "tests/numora/numora_fixture.hpp"

namespace sextet::numora::testing {
namespace {

using Controls = NumoraScene;

// Where the lone 8 of the fixture board ends up: (1,1) moved each way on 4x4.
Cell eightAfter(std::optional<Direction> d) {
    // No direction means the board must stay as it was, so the 8 keeps its starting cell.
    if (!d) return {1, 1};
    switch (*d) {
    case Direction::Up: return {0, 1};
    case Direction::Down: return {3, 1};
    case Direction::Left: return {1, 0};
    case Direction::Right: return {1, 3};
    }
    return {1, 1};
}

// Scans row by row and gives the first 8. With none on the board it gives (-1,-1), a cell no
// expectation holds, so a vanished 8 fails the comparison.
Cell findEight(const Board& b) {
    for (int i = 0; i < b.size(); ++i)
        for (int j = 0; j < b.size(); ++j)
            if (b.at(i, j) == 8) return {i, j};
    return {-1, -1};
}

TEST_F(Controls, SwipeAnglesAndLengths) {
    struct Case {
        const char* name;
        float degrees;   // from screen +x, counter-clockwise (screen y is up)
        float length;
        std::optional<Direction> expected;
    };
    const Case cases[] = {
        {"straight up", 90, 400, Direction::Up},
        {"a few pixels up", 90, 4, Direction::Up},
        {"20 degrees from vertical", 110, 400, Direction::Up},
        {"straight left", 180, 400, Direction::Left},
        {"20 degrees below right", -20, 400, Direction::Right},
        {"down", 270, 400, Direction::Down},
        {"45 degrees", 45, 400, std::nullopt},
        {"tap", 0, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        boot();
        // Cells are listed row by row, so index 5 is row 1, column 1 of the 4x4 board. From there
        // all four moves are possible and each ends in a different cell.
        setBoard({0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        const float r = c.degrees * Mathf::Deg2Rad;
        // At 110 degrees and 400 pixels the offset is about (-137, 376), mostly upward, so it
        // still counts as Up.
        const Vec2 to = kBoardPoint + Vec2{std::cos(r), std::sin(r)} * c.length;
        h->drag(kBoardPoint, to, 4);
        EXPECT_EQ(findEight(board()->grid), eightAfter(c.expected)) << c.name;
        // An accepted move also spawns one tile, so two cells are filled; a refused swipe spawns
        // nothing and leaves the 8 alone.
        EXPECT_EQ(occupied(), c.expected ? 2 : 1) << c.name;
        if (c.expected) {
            EXPECT_TRUE(h->log().contains(std::string("Numora swipe ") + toString(*c.expected))) << c.name;
        }
    }
}

TEST_F(Controls, ArrowKeysMakeOneMovePerFrameInTheirOrder) {
    struct Case {
        std::vector<Key> held;
        std::optional<Direction> expected;
    };
    const Case cases[] = {
        {{Key::Up}, Direction::Up},
        {{Key::Left}, Direction::Left},
        {{Key::Left, Key::Right}, Direction::Right},
        {{Key::Left, Key::Down, Key::Up}, Direction::Up},
        {{Key::Space}, std::nullopt},
    };
    for (const auto& c : cases) {
        boot();
        setBoard({0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        // All keys go down before the step, so the board sees them in one frame. Left with Right
        // must give just the Right move; playing both would also spawn twice.
        for (Key k : c.held) h->keyDown(k);
        h->step();
        EXPECT_EQ(findEight(board()->grid), eightAfter(c.expected));
        EXPECT_EQ(occupied(), c.expected ? 2 : 1);
        h->step(3);   // held keys do not repeat
        EXPECT_EQ(occupied(), c.expected ? 2 : 1);
        for (Key k : c.held) h->keyUp(k);
        h->step();
    }
}

TEST_F(Controls, APressOnAButtonIsNotASwipe) {
    boot();
    setBoard({0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    const Vec2 onButton = ui::rectOf(*h->find("Canvas/ButtonNewGame")).screenCenter();
    h->drag(onButton, onButton + Vec2{0, -600}, 4);   // slides off the button: no click either
    // Screen y is up, so the 600-pixel drag points straight down; taken as a swipe it would have
    // put the 8 at (3,1).
    EXPECT_EQ(findEight(board()->grid), (Cell{1, 1}));
    EXPECT_EQ(h->sceneName(), "Game_Numora");
}

}  // namespace
}  // namespace sextet::numora::testing
