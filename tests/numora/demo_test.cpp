// The self-playing board of the main menu.
#include "tests/numora/numora_fixture.hpp"

namespace sextet::numora::testing {
namespace {

class Demo : public NumoraScene {
protected:
    void bootMenu(ModeNumora mode, std::uint64_t seed = 7) {
        h.reset();
        h = std::make_unique<test::Harness>(test::HarnessOptions{seed});
        User::Instance().modeNumora = mode;
        User::Instance().saveUser();
        ASSERT_TRUE(h->loadScene("MainMenu"));
        h->step();
        ASSERT_NE(board(), nullptr);
    }
};

TEST_F(Demo, PlaysARandomMoveEveryTwoSecondsAtTheOffset) {
    bootMenu(ModeNumora::x4);
    GameManagerNumora& b = *board();
    EXPECT_TRUE(b.isDemo());
    EXPECT_EQ(b.transformXForMiniGame, 30);
    EXPECT_EQ(b.cellPosition(2, 1), Vec3(31, -2, 0));
    const float firstTick = b.nextMove;
    EXPECT_NEAR(firstTick, Time::time() + 2.0f, 1e-3f) << "the first tick came on the first frame";
    h->step(4);
    b.tilegrid.forEach([&](const TileObject& t) { EXPECT_EQ(t.tile->transform().position(), b.cellPosition(t.x, t.y)); });

    h->stepSeconds(1.8);
    EXPECT_EQ(b.nextMove, firstTick) << "no tick before two seconds";
    h->stepSeconds(0.2);
    EXPECT_NEAR(b.nextMove, firstTick + 2.0f, 0.02f);
    EXPECT_TRUE(queueMatchesGrid());
}

TEST_F(Demo, KeepsPlayingPastALossAndStoresItsBest) {
    bootMenu(ModeNumora::x4, 3);
    GameManagerNumora& b = *board();
    h->stepSeconds(600);   // 300 ticks: enough to fill a 4x4 board with random moves
    EXPECT_TRUE(queueMatchesGrid());
    EXPECT_GT(b.score, 0);
    EXPECT_EQ(User::Instance().hightScoreNumora_x4, b.score) << "the demo's score is a score";
    const int stored = User::Instance().hightScoreNumora_x4;
    User::Instance().hightScoreNumora_x4 = 0;
    User::Instance().loadUser();
    EXPECT_EQ(User::Instance().hightScoreNumora_x4, stored) << "and it is saved";
    EXPECT_FALSE(b.win) << "the demo never shows the win panel";
    ASSERT_TRUE(b.lose) << "300 random moves should fill a 4x4 board";
    const std::vector<int> lostBoard(b.grid.cells().begin(), b.grid.cells().end());
    h->stepSeconds(10);
    EXPECT_EQ(std::vector<int>(b.grid.cells().begin(), b.grid.cells().end()), lostBoard);
    int lostLines = 0;
    for (const LogLine& l : h->log().lines()) lostLines += l.text == "LOST!";
    EXPECT_EQ(lostLines, 1) << "the loss is logged once, not every tick";
}

TEST_F(Demo, OnTheLargeBoardAboutOneTickInFiveMakesNoMove) {
    struct Case {
        ModeNumora mode;
        double lowIdle, highIdle;
    };
    const Case cases[] = {{ModeNumora::x5, 0.14, 0.26}, {ModeNumora::x4, 0.0, 0.0}};
    for (const auto& c : cases) {
        bootMenu(c.mode, 11);
        GameManagerNumora& b = *board();
        int ticks = 0;
        float lastTick = b.nextMove;
        const int movesBefore = b.movesPlayed;
        for (int frame = 0; frame < 60 * 2 * 400; ++frame) {
            h->step();
            if (b.nextMove != lastTick) ++ticks;
            lastTick = b.nextMove;
        }
        EXPECT_NEAR(ticks, 400, 6);   // a tick is due once the time is past the mark
        const double idle = 1.0 - (b.movesPlayed - movesBefore) / double(ticks);
        EXPECT_GE(idle, c.lowIdle);
        EXPECT_LE(idle, c.highIdle);
    }
}

TEST_F(Demo, EscapeIsLeftToTheMenu) {
    bootMenu(ModeNumora::x4);
    Ref<GameManagerNumora> demo(board());
    h->key(Key::Escape);
    h->step();
    EXPECT_TRUE(demo) << "the demo did not reload the menu";
}

}  // namespace
}  // namespace sextet::numora::testing
