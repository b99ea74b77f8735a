// The self-playing board of the main menu.
#include "engine/storage/storage.hpp"
#include "games/numora/saved_game.hpp"
#include "tests/numora/numora_fixture.hpp"

namespace sextet::numora::testing {
namespace {

// Swaps the fixture's scene for the main menu, whose numora board is played by MenuDemo on a
// timer.
class Demo : public NumoraScene {
protected:
    void bootMenu(ModeNumora mode, std::uint64_t seed = 7) {
        // The old harness has to go before the new one is built; the assignment alone would
        // construct the second while the first was still alive.
        h.reset();
        h = std::make_unique<test::Harness>(test::HarnessOptions{seed});
        User::Instance().modeNumora = mode;
        // The mode is stored before the scene loads, so the menu's board is built at the chosen
        // size.
        User::Instance().saveUser();
        ASSERT_TRUE(h->loadScene("MainMenu"));
        h->step();
        ASSERT_NE(board(), nullptr);
        ASSERT_NE(demo(), nullptr);
    }
    MenuDemo* demo() const { return h->findComponent<MenuDemo>(); }
};

TEST_F(Demo, PlaysARandomMoveEveryTwoSecondsAtTheOffset) {
    bootMenu(ModeNumora::x4);
    GameManager& b = *board();
    EXPECT_TRUE(b.isDemo());
    EXPECT_EQ(b.transformXForMiniGame, 30);
    // Row 2, column 1: x is the offset 30 plus the column, and y goes down with the row.
    EXPECT_EQ(b.cellPosition(2, 1), Vec3(31, -2, 0));
    const MenuDemo& d = *demo();
    // A copy, while `d` is a reference: later reads of d.nextMove show the live timer against this
    // first value.
    const float firstTick = d.nextMove;
    EXPECT_NEAR(firstTick, Time::time() + 2.0f, 1e-3f) << "the first tick came on the first frame";
    h->step(4);
    b.tilegrid.forEach([&](const TileObject& t) { EXPECT_EQ(t.tile->transform().position(), b.cellPosition(t.x, t.y)); });

    // With the four frames before it this makes about 1.87 s, short of the two seconds; the next
    // 0.2 s goes past them.
    h->stepSeconds(1.8);
    EXPECT_EQ(d.nextMove, firstTick) << "no tick before two seconds";
    h->stepSeconds(0.2);
    EXPECT_NEAR(d.nextMove, firstTick + 2.0f, 0.02f);
    EXPECT_TRUE(queueMatchesGrid());
}

// The menu's board is decoration: its scores are not the player's, and a lost board is
// replaced by a fresh one instead of standing still on the menu.
TEST_F(Demo, StoresNoScoreAndDealsANewBoardAfterALoss) {
    bootMenu(ModeNumora::x4, 3);
    GameManager& b = *board();
    // The loss is seen through the log, because the demo deals a new board at once and `lose` is
    // false again by the time the test can look.
    auto lostLines = [&] {
        int n = 0;
        for (const LogLine& l : h->log().lines()) n += l.text == "LOST!";
        return n;
    };
    ASSERT_TRUE(h->stepUntil([&] { return lostLines() > 0; }, 60 * 600)) << "random moves fill a 4x4 board";
    EXPECT_FALSE(b.lose) << "the demo plays on";
    EXPECT_EQ(occupied(), 2) << "a new board of two tiles";
    EXPECT_EQ(b.score, 0);
    EXPECT_TRUE(queueMatchesGrid());
    EXPECT_FALSE(b.win) << "the demo never shows the win panel";

    EXPECT_EQ(User::Instance().highScoreNumoraX4, 0);
    // Reads the record back from storage, so a score that was saved but not kept in memory would
    // show too.
    User::Instance().loadUser();
    EXPECT_EQ(User::Instance().highScoreNumoraX4, 0) << "nothing saved";
    EXPECT_TRUE(Leaderboard::instance().reports().empty()) << "nothing posted";

    h->stepSeconds(10);
    EXPECT_GT(occupied(), 2) << "and the new board is played";
    EXPECT_FALSE(fileExists(savedGamePath())) << "the demo keeps no game in progress";
}

TEST_F(Demo, OnTheLargeBoardAboutOneTickInFiveMakesNoMove) {
    struct Case {
        ModeNumora mode;
        double lowIdle, highIdle;
    };
    // The range 0.14 to 0.26 means 296 to 344 moves in 400 ticks on the large board; on the small
    // one a single tick without a move fails.
    const Case cases[] = {{ModeNumora::x5, 0.14, 0.26}, {ModeNumora::x4, 0.0, 0.0}};
    for (const auto& c : cases) {
        bootMenu(c.mode, 11);
        GameManager& b = *board();
        const MenuDemo& d = *demo();
        int ticks = 0;
        float lastTick = d.nextMove;
        // The first tick already came during boot, so moves are counted from here, like the ticks.
        const int movesBefore = b.movesPlayed;
        for (int frame = 0; frame < 60 * 2 * 400; ++frame) {
            h->step();
            // The timer is set anew once per tick, so a changed value marks one; stepping frame by
            // frame keeps two ticks from merging into one.
            if (d.nextMove != lastTick) ++ticks;
            lastTick = d.nextMove;
        }
        EXPECT_EQ(ticks, 400);   // each two seconds after the last was due: 800 s, 400 ticks
        const double idle = 1.0 - (b.movesPlayed - movesBefore) / double(ticks);
        EXPECT_GE(idle, c.lowIdle);
        EXPECT_LE(idle, c.highIdle);
    }
}

TEST_F(Demo, EscapeIsLeftToTheMenu) {
    bootMenu(ModeNumora::x4);
    // The Ref turns false once its object is destroyed, which a reload of the scene would do to
    // this board.
    Ref<GameManager> demo(board());
    h->key(Key::Escape);
    // Gives a requested scene load a further frame to take effect before the check.
    h->step();
    EXPECT_TRUE(demo) << "the demo did not reload the menu";
}

}  // namespace
}  // namespace sextet::numora::testing
