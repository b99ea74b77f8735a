// The board in its scene: new game, scoring, evaluation, best scores, lose and win.
#include "engine/storage/storage.hpp"
#include "tests/numora/numora_fixture.hpp"

namespace sextet::numora::testing {
namespace {

using Game = NumoraScene;

// boot() steps one frame after the load, and the opening tiles are dealt in that frame, so they
// can be checked straight away.
TEST_F(Game, NewGameShowsTwoTilesWithTheirNumbersAndEmptyScore) {
    for (ModeNumora mode : {ModeNumora::x4, ModeNumora::x5}) {
        boot(mode);
        GameManager& b = *board();
        EXPECT_EQ(b.sizeBoard, mode == ModeNumora::x5 ? 5 : 4);
        EXPECT_EQ(occupied(), 2);
        EXPECT_EQ(tileCount(), 2);
        EXPECT_TRUE(queueMatchesGrid());
        b.tilegrid.forEach([&](const TileObject& t) {
            auto* c = t.tile->getComponent<TileController>();
            // A record's x is the row and y the column, the order grid.at() takes, so each label
            // is compared with its own cell.
            EXPECT_EQ(c->value->text, std::to_string(b.grid.at(t.x, t.y)));
        });
        EXPECT_EQ(b.scoreLabel->text, "Score: 0");
        EXPECT_EQ(b.scoreBest->text, "Best: 0");
        EXPECT_FALSE(b.endPanel->gameObject().activeSelf());
    }
}

TEST_F(Game, MergesScoreTheMergedValueTimesTheBonus) {
    struct Case {
        int bonus;
        std::vector<int> row0;
        int score;
    };
    // A merge scores the tile it makes: 2 2 4 8 gives 4, and the new 4 does not join the old 4 in
    // the same move, which would add 8 more. 2 2 2 2 makes two 4s, so 8 times a bonus of 2 is 16.
    // With no equal pair the bonus of 5 multiplies nothing.
    const Case cases[] = {
        {1, {2, 2, 4, 8}, 4},
        {3, {2, 2, 4, 8}, 12},
        {2, {2, 2, 2, 2}, 16},
        {5, {2, 4, 8, 16}, 0},
    };
    for (const auto& c : cases) {
        boot(ModeNumora::x4, c.bonus);
        std::vector<int> cells(16, 0);
        std::copy(c.row0.begin(), c.row0.end(), cells.begin());
        setBoard(cells);
        h->key(Key::Left);
        EXPECT_EQ(board()->score, c.score) << "bonus " << c.bonus;
        EXPECT_EQ(board()->scoreLabel->text, "Score: " + std::to_string(c.score));
    }
}

TEST_F(Game, UnchangedMoveSpawnsNothingButStillEvaluates) {
    boot();
    setBoard({2, 4, 8, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    board()->score = 40;   // above the stored best, so the evaluation has something to store
    h->key(Key::Up);
    EXPECT_EQ(cells(), (std::vector<int>{2, 4, 8, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(tileCount(), 4);
    EXPECT_EQ(User::Instance().highScoreNumoraX4, 40);
    EXPECT_EQ(board()->scoreBest->text, "Best: 40");

    // Each column holds a single tile, so Down moves all four to the bottom row without a merge,
    // and 4 plus the spawned tile gives 5.
    h->key(Key::Down);   // this one changes the board: exactly one new tile
    EXPECT_EQ(occupied(), 5);
    EXPECT_TRUE(queueMatchesGrid());
}

TEST_F(Game, LoseCheckAfterTheSpawnThatFillsTheBoard) {
    struct Case {
        const char* name;
        int bottomLeft;   // 8 repeats the cell above it: one equal pair left
        bool lost;
    };
    // After Right, row 0 is the spawn, 8, 16, 32, and the other rows are full and stay put. The
    // spawn touches 8 and 64, so neither a 2 nor a 4 can form a pair, and the result depends on
    // the bottom left cell, not on the seed. An 8 there leaves a vertical merge open.
    const Case cases[] = {{"no equal neighbours", 128, true}, {"one vertical pair", 8, false}};
    for (const auto& c : cases) {
        boot();
        // Right packs row 0 and frees (0, 0); the spawn there (2 or 4) fills the board.
        setBoard({8, 16, 32, 0,
                  64, 128, 256, 512,
                  8, 16, 32, 64,
                  c.bottomLeft, 256, 512, 1024});
        h->key(Key::Right);
        EXPECT_EQ(occupied(), 16) << c.name;
        EXPECT_EQ(board()->lose, c.lost) << c.name;
        EXPECT_EQ(board()->endPanel->gameObject().activeSelf(), c.lost) << c.name;
        EXPECT_EQ(h->log().contains("LOST!"), c.lost) << c.name;
        if (c.lost) {
            EXPECT_FALSE(h->find("Canvas/menuPanel/Card/ButtonKeepGoing")) << "no keep going after a loss";
            EXPECT_EQ(board()->endPanel->score->text, "Score: 0");
            EXPECT_TRUE(board()->endPanel->score->gameObject().activeInHierarchy());
            const std::vector<int> before = cells();
            h->key(Key::Left);   // a lost board takes no more input
            EXPECT_EQ(cells(), before);
        }
    }
}

TEST_F(Game, BestScoreIsStoredPostedAndSavedMoveByMovePerSize) {
    for (ModeNumora mode : {ModeNumora::x4, ModeNumora::x5}) {
        boot(mode);
        // SetUp clears the leaderboard once per test, not once per pass, so each size clears it
        // here to count its own reports from zero.
        Leaderboard::resetForTests();
        const int n = mode == ModeNumora::x5 ? 5 : 4;
        std::vector<int> cells(static_cast<size_t>(n * n), 0);
        cells[0] = cells[1] = 2;    // 2 2 in row 0
        cells[static_cast<size_t>(n)] = cells[static_cast<size_t>(n + 1)] = 8;   // 8 8 in row 1
        setBoard(cells);
        h->key(Key::Left);   // 4 + 16
        User& u = User::Instance();
        const int mine = mode == ModeNumora::x5 ? u.highScoreNumoraX5 : u.highScoreNumoraX4;
        const int other = mode == ModeNumora::x5 ? u.highScoreNumoraX4 : u.highScoreNumoraX5;
        EXPECT_EQ(mine, 20);
        // In the second pass this also shows that boot() brings a fresh profile, since the first
        // pass left a best of 20 for the other size.
        EXPECT_EQ(other, 0);
        ASSERT_EQ(Leaderboard::instance().reports().size(), 1u);
        EXPECT_EQ(Leaderboard::instance().reports()[0].score, 20);

        // Already on disk: a load after wiping memory brings it back.
        (mode == ModeNumora::x5 ? u.highScoreNumoraX5 : u.highScoreNumoraX4) = 0;
        u.loadUser();
        EXPECT_EQ(mode == ModeNumora::x5 ? u.highScoreNumoraX5 : u.highScoreNumoraX4, 20);

        // Row 0 holds a 4, so the most Left can merge is that 4 with a spawned 4, for 8 points; 5
        // + 8 = 13 stays under the stored 20.
        board()->score = 5;   // below the best, whatever this move merges
        h->key(Key::Left);
        EXPECT_EQ(Leaderboard::instance().reports().size(), 1u);
        EXPECT_EQ(mode == ModeNumora::x5 ? u.highScoreNumoraX5 : u.highScoreNumoraX4, 20);
    }
}

// The profile is handed to the writer before the board showing the same best, so a kill
// between the two writes never leaves the board ahead of the profile.
TEST_F(Game, ANewBestIsSavedBeforeItIsPosted) {
    boot(ModeNumora::x4);
    Leaderboard::resetForTests();
    Leaderboard::instance().initialize();
    Leaderboard::instance().signIn(nullptr);
    h->step();
    // Writes queued by the boot and the sign-in are finished first, so that they cannot be
    // mistaken for those of the move under test.
    waitForSaves();
    std::vector<int> cells(16, 0);
    cells[0] = cells[1] = 2;
    setBoard(cells);
    // With the writer paused, the move's saves stay in the queue, where their order can be read.
    // The list is copied and the writer resumed before the first ASSERT, because a failed ASSERT
    // returns at once and would leave it paused.
    pauseSavesForTests(true);
    h->key(Key::Left);
    const std::vector<std::string> queued = queuedSavesForTests();
    pauseSavesForTests(false);
    auto position = [&](const std::string& file) {
        auto it = std::find_if(queued.begin(), queued.end(), [&](const std::string& p) { return p.ends_with(file); });
        return it == queued.end() ? -1 : static_cast<int>(it - queued.begin());
    };
    // position() gives -1 for a file that was not queued. A missing profile would then pass the
    // order check, as -1 is less than any index, so both files must be found first.
    ASSERT_GE(position("/usrData33"), 0);
    ASSERT_GE(position("/leaderboards.json"), 0) << "the best was posted by a signed-in player";
    EXPECT_LT(position("/usrData33"), position("/leaderboards.json"));
}

TEST_F(Game, ModeButtonSavesTheSizeBeforeTheReload) {
    boot(ModeNumora::x4);
    // The label names the size a press switches to, not the one in play.
    EXPECT_EQ(board()->ModeButtonText->text, "Mode 5x5");
    EXPECT_FALSE(h->findAny("Grid_x5")->activeSelf());
    click("Canvas/ModeButton");
    h->step();
    EXPECT_EQ(h->sceneName(), "Game_Numora");
    ASSERT_NE(board(), nullptr);
    EXPECT_EQ(board()->sizeBoard, 5);
    EXPECT_EQ(board()->ModeButtonText->text, "Mode 4x4");
    EXPECT_TRUE(h->findAny("Grid_x5")->activeSelf());
    EXPECT_EQ(h->find("Main Camera")->transform().position(), Vec3(2, -0.5f, -10));

    User::Instance().modeNumora = ModeNumora::x4;   // forget memory: the file decides
    User::Instance().loadUser();
    EXPECT_EQ(User::Instance().modeNumora, ModeNumora::x5);
}

TEST_F(Game, EndPanelButtons) {
    struct Case {
        const char* button;
        const char* scene;
    };
    const Case cases[] = {{"ButtonNewGame", "Game_Numora"}, {"ButtonExit", "MainMenu"}};
    for (const auto& c : cases) {
        boot();
        setBoard({8, 16, 32, 0, 64, 128, 256, 512, 8, 16, 32, 64, 128, 256, 512, 1024});
        h->key(Key::Right);
        ASSERT_TRUE(board()->lose);
        // Ref turns false once its object is destroyed, so it can be tested after the reload,
        // where a raw pointer would dangle.
        Ref<GameManager> lost(board());
        click(std::string("Canvas/menuPanel/Card/") + c.button);
        h->step();
        EXPECT_EQ(h->sceneName(), c.scene) << c.button;
        if (std::string(c.scene) == "Game_Numora") {
            EXPECT_FALSE(lost) << "a new game is a new scene";
            EXPECT_FALSE(board()->lose);
            EXPECT_EQ(occupied(), 2);
        }
    }
}

TEST_F(Game, WinningTileShowsThePanelOnceAndKeepGoingPlaysOn) {
    boot();
    setBoard({1024, 1024, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0});
    h->key(Key::Left);
    GameManager& b = *board();
    EXPECT_TRUE(b.win);
    EXPECT_FALSE(b.keep);
    EXPECT_TRUE(b.endPanel->gameObject().activeSelf());
    EXPECT_EQ(b.endPanel->title->text, "You made 2048!");
    ASSERT_NE(h->find("Canvas/menuPanel/Card/ButtonKeepGoing"), nullptr);
    EXPECT_FALSE(b.endPanel->score->gameObject().activeSelf()) << "keep going takes the score's place";

    const std::vector<int> before = cells();
    // The 2048 and the 2 now sit at the left edge with free cells in their rows, so Right would
    // change the board if it were accepted. The same key does so after keep going.
    h->key(Key::Right);   // the panel holds play
    EXPECT_EQ(cells(), before);

    click("Canvas/menuPanel/Card/ButtonKeepGoing");
    EXPECT_TRUE(b.keep);
    EXPECT_FALSE(b.endPanel->gameObject().activeSelf());
    h->key(Key::Right);
    EXPECT_NE(cells(), before);
    EXPECT_EQ(b.grid.largestTile(), 2048);

    // A second 2048 tile does not show the panel again.
    setBoard({2048, 1024, 1024, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // The two 1024s become a second 2048, which does not join the first in the same move. setBoard
    // replaces the grid and tiles but not the flags, so keep is still set from the click above.
    h->key(Key::Left);
    EXPECT_EQ(b.grid.at(0, 0), 2048);
    EXPECT_EQ(b.grid.at(0, 1), 2048);
    EXPECT_FALSE(b.endPanel->gameObject().activeSelf());
}

TEST_F(Game, EscapeReturnsToTheMenu) {
    boot();
    h->key(Key::Escape);
    EXPECT_EQ(h->sceneName(), "MainMenu");
}

}  // namespace
}  // namespace sextet::numora::testing
