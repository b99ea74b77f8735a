// The game in progress across leaving and restarting, one-step undo, and the player comforts:
// sounds, the "+N" pop, the "New best!" mark, one type size for both score boxes.
#include <fstream>

#include "engine/audio/audio.hpp"
#include "engine/storage/storage.hpp"
#include "games/numora/saved_game.hpp"
#include "tests/numora/numora_fixture.hpp"

namespace sextet::numora::testing {
namespace {

struct Progress : NumoraScene {
    // The keys go down in this order and come up the other way round, all inside one frame.
    void chordInOneFrame(const std::vector<Key>& keys) {
        for (Key k : keys) h->keyDown(k);
        for (auto k = keys.rbegin(); k != keys.rend(); ++k) h->keyUp(*k);
        h->step();
    }
};

// Left turns the top row into 4, 4: the pair of 2s merges, and the new 4 does not merge again with
// the old one in the same move. At bonus 1 that scores 4; a second merge would have made it 12.
const std::vector<int> kMergeRow{2, 2, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

TEST_F(Progress, TheBoardSurvivesLeavingAndComingBack) {
    boot();
    setBoard(kMergeRow);
    h->key(Key::Left);
    const std::vector<int> played = cells();
    const int score = board()->score;
    ASSERT_EQ(score, 4);

    h->key(Key::Escape);   // to the menu: the board is stored on the way out
    h->step();
    ASSERT_EQ(h->sceneName(), "MainMenu");
    ASSERT_TRUE(h->loadScene("Game_Numora"));
    h->step();
    // The spawned tile has to come back too: the comparison covers the whole grid after the move,
    // not just the merged row.
    EXPECT_EQ(cells(), played);
    EXPECT_EQ(board()->score, score);
    EXPECT_EQ(board()->scoreLabel->text, "Score: 4");
    EXPECT_TRUE(queueMatchesGrid());
}

TEST_F(Progress, QuitStoresTheBoardAndARestartReadsIt) {
    boot();
    setBoard(kMergeRow);
    h->key(Key::Left);
    const std::vector<int> played = cells();
    h->engine().applicationQuit();

    auto saved = loadSavedGame(4);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(std::vector<int>(saved->cells.begin(), saved->cells.end()), played);
    EXPECT_EQ(saved->score, 4);
    EXPECT_FALSE(loadSavedGame(5).has_value()) << "the other size's slot stays empty";

    // The teardown after the quit step (the scene's objects going) finds the board stored
    // as it is and writes nothing more: the process can end once the quit step's saves are in.
    const std::uint64_t writes = savesHandedOver();
    SceneManager::loadScene("MainMenu");
    h->step();
    EXPECT_EQ(savesHandedOver(), writes);
}

TEST_F(Progress, NewGameLossAndDamageStartAFreshBoard) {
    struct Case {
        const char* name;
        std::function<void()> act;
        bool damagedLine;
    };
    const Case cases[] = {
        {"new game button", [this] { board()->ButtonNewGame(); }, false},
        {"damaged file",
         [this] {
             board()->ButtonExit();
             h->step();
             waitForSaves();   // the damage lands after the exit's save, as a later crash would
             std::ofstream(savedGamePath(), std::ios::binary) << "SXNG not really a record";
         },
         true},
    };
    for (const auto& c : cases) {
        boot();
        setBoard(kMergeRow);
        h->key(Key::Left);
        c.act();
        h->step();
        // The new game button stays in the scene, while the damaged file case has gone to the menu
        // and must load the game again for the file to be read.
        if (h->sceneName() != "Game_Numora") {
            ASSERT_TRUE(h->loadScene("Game_Numora"));
        }
        h->step();
        // A fresh board holds two tiles and no points. The old one held three, the two 4s and the
        // spawn, with a score of 4, so neither number can come from a restored board.
        EXPECT_EQ(occupied(), 2) << c.name;
        EXPECT_EQ(board()->score, 0) << c.name;
        // Exactly one log line may mention the damage, and a plain new game must log none.
        int damaged = 0;
        for (const LogLine& l : h->log().lines()) damaged += l.text.find("damaged") != std::string::npos;
        EXPECT_EQ(damaged, c.damagedLine ? 1 : 0) << c.name;
    }
}

// A board whose scene goes before its first frame never dealt its tiles: leaving, pausing or
// quitting then stores nothing over the game the player left, in the game and in the menu.
TEST_F(Progress, ABoardLeftBeforeItsFirstFrameStoresNothing) {
    struct Case {
        const char* name;
        const char* scene;
        std::function<void(test::Harness&)> leave;
    };
    const Case cases[] = {
        {"game left", "Game_Numora", [](test::Harness& h) { h.loadScene("MainMenu"); }},
        {"game paused", "Game_Numora", [](test::Harness& h) { h.engine().applicationPause(true); }},
        {"menu quit", "MainMenu", [](test::Harness& h) { h.engine().applicationQuit(); }},
        {"menu paused", "MainMenu", [](test::Harness& h) { h.engine().applicationPause(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boot();
        setBoard(kMergeRow);
        h->key(Key::Left);
        const std::vector<int> played = cells();
        board()->ButtonExit();
        h->step();
        ASSERT_TRUE(h->loadScene(c.scene));   // built and awake, its first frame not yet run
        c.leave(*h);
        waitForSaves();
        h->log().clear();
        ASSERT_TRUE(h->loadScene("Game_Numora"));
        h->step();
        EXPECT_EQ(cells(), played);
        EXPECT_EQ(h->log().count(LogLevel::Error), 0);
    }
}

TEST_F(Progress, ALostBoardIsNotKeptForNextTime) {
    boot();
    // The single gap is at (0,3). Right shifts the top row to leave (0,0) empty, and the spawn
    // fills it. Its neighbours are then 8 and 64 and no other equal values touch, so the game is
    // lost whatever the small spawned value is.
    setBoard({8, 16, 32, 0, 64, 128, 256, 512, 8, 16, 32, 64, 128, 256, 512, 1024});
    h->key(Key::Right);
    ASSERT_TRUE(board()->lose);
    board()->ButtonExit();
    h->step();
    // If the lost board were kept, the next visit would open on a position without a move to play.
    EXPECT_FALSE(loadSavedGame(4).has_value());
}

TEST_F(Progress, UndoTakesBackOneMoveByButtonAndKeys) {
    struct Case {
        const char* name;
        std::function<void()> undo;
    };
    const Case cases[] = {
        {"button", [this] { click("Canvas/ButtonUndo"); }},
        {"Backspace", [this] { h->key(Key::Backspace); }},
        {"Ctrl+Z",
         [this] {
             h->keyDown(Key::LeftCtrl);
             h->key(Key::Z);
             h->keyUp(Key::LeftCtrl);
         }},
        {"Ctrl+Z as one quick chord inside a frame", [this] { chordInOneFrame({Key::LeftCtrl, Key::Z}); }},
        {"right Ctrl+Z held across frames", [this] {
             h->keyDown(Key::RightCtrl);
             h->step();
             h->keyDown(Key::Z);
             h->step(2);
             h->keyUp(Key::Z);
             h->keyUp(Key::RightCtrl);
         }},
    };
    for (const auto& c : cases) {
        boot();
        setBoard(kMergeRow);
        const std::vector<int> before = cells();
        h->key(Key::Left);
        ASSERT_NE(cells(), before);
        c.undo();
        h->step();
        EXPECT_EQ(cells(), before) << c.name;
        EXPECT_EQ(board()->score, 0) << c.name;
        EXPECT_TRUE(queueMatchesGrid()) << c.name;
        EXPECT_FALSE(board()->canUndo()) << c.name << ": one step only";
        h->key(Key::Backspace);
        EXPECT_EQ(cells(), before) << c.name;
    }
}

// Z first and Ctrl after, or Ctrl let go before Z, is no chord, however fast.
TEST_F(Progress, KeysThatOnlyMeetInAFrameAreNoUndo) {
    for (std::vector<Key> order : {std::vector{Key::Z, Key::LeftCtrl}, std::vector<Key>{}}) {
        boot();
        setBoard(kMergeRow);
        h->key(Key::Left);
        const std::vector<int> moved = cells();
        if (order.empty()) {   // a Ctrl tap, then Z, in one frame
            h->keyDown(Key::LeftCtrl);
            h->keyUp(Key::LeftCtrl);
            h->keyDown(Key::Z);
            h->keyUp(Key::Z);
            h->step();
        } else {
            chordInOneFrame(order);
        }
        h->step();
        EXPECT_EQ(cells(), moved) << order.size();
        EXPECT_TRUE(board()->canUndo());
    }
}

TEST_F(Progress, UndoSkipsMovesThatChangedNothingAndNeverCrossesANewGame) {
    boot();
    setBoard(kMergeRow);
    h->key(Key::Left);
    const std::vector<int> afterMerge = cells();
    h->key(Key::Left);   // may or may not change the board; undo reverts the last change only
    const bool changed = cells() != afterMerge;
    h->key(Key::Backspace);
    if (changed) {
        EXPECT_EQ(cells(), afterMerge);
    }
    // One undo spends the only stored step, so nothing further back can be reached from here.
    EXPECT_FALSE(board()->canUndo());

    board()->ButtonNewGame();
    h->step(2);
    EXPECT_FALSE(board()->canUndo()) << "a new game has nothing to take back";
}

TEST_F(Progress, UndoFromTheLossPanelPlaysOnAndKeepsTheBest) {
    boot();
    const std::vector<int> nearlyFull{8, 16, 32, 0, 64, 128, 256, 512, 8, 16, 32, 64, 128, 256, 512, 1024};
    setBoard(nearlyFull);
    board()->score = 50;
    h->key(Key::Right);
    ASSERT_TRUE(board()->lose);
    ASSERT_EQ(User::Instance().highScoreNumoraX4, 50);
    click("Canvas/menuPanel/Card/ButtonUndo");
    h->step();
    EXPECT_FALSE(board()->lose);
    EXPECT_FALSE(board()->endPanel->gameObject().activeSelf());
    EXPECT_EQ(cells(), nearlyFull);
    EXPECT_EQ(User::Instance().highScoreNumoraX4, 50) << "an undo never lowers the best";
}

TEST_F(Progress, TheTapOnKeepGoingIsNotAlsoASwipe) {
    boot();
    // Left joins the two 1024s into 2048, which wins and raises the panel. The lone 2 slides to
    // (3,0), below the 2048.
    setBoard({1024, 1024, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0});
    h->drag(kBoardPoint, kBoardPoint + Vec2{-300, 0});   // the last swipe before the panel
    ASSERT_TRUE(board()->win);
    const std::vector<int> atWin = cells();
    click("Canvas/menuPanel/Card/ButtonKeepGoing");
    ASSERT_TRUE(board()->keep);
    h->step();
    EXPECT_EQ(cells(), atWin) << "the button's tap made a move";
    // Column 0 now has 2048 on top and 2 at the bottom with two cells between them. One spawn can
    // fill only one of those, so a downward move is sure to change the grid.
    h->drag(kBoardPoint, kBoardPoint + Vec2{0, -300});
    EXPECT_NE(cells(), atWin) << "the next real swipe plays";
}

TEST_F(Progress, ADragThatBeganUnderThePanelMovesNothing) {
    boot();
    setBoard({1024, 1024, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0});
    h->key(Key::Left);
    ASSERT_TRUE(board()->win);
    const std::vector<int> atWin = cells();
    h->press(kBoardPoint);
    h->step();
    board()->ButtonKeepGoing();   // the panel goes while the finger is still down
    // Taken as an upward swipe, this would move the 2 in column 0, since at least one cell above
    // it is empty. An unchanged grid therefore proves that the drag was ignored.
    h->move(kBoardPoint + Vec2{0, 300});
    h->step();
    h->release(kBoardPoint + Vec2{0, 300});
    h->step();
    EXPECT_EQ(cells(), atWin);
}

TEST_F(Progress, MoveSoundsFollowTheProfileVolume) {
    for (bool volume : {true, false}) {
        boot();
        // Set after the boot and before the move, so the sound must follow the profile as it
        // stands when the move is played.
        User::Instance().volume = volume;
        setBoard(kMergeRow);
        h->key(Key::Left);
        EXPECT_EQ(Audio::voices().empty(), !volume) << "volume " << volume;
    }
}

TEST_F(Progress, AMergeShowsThePointsItScored) {
    boot(ModeNumora::x4, 3);
    setBoard(kMergeRow);
    h->key(Key::Left);
    ui::Text* pop = board()->scorePop.get();
    ASSERT_NE(pop, nullptr);
    EXPECT_TRUE(pop->gameObject().activeSelf());
    EXPECT_EQ(pop->text, "+12");
    // It rises and fades above the score box, never over the label it adds to, and on screen.
    const Rect box = ui::rectOf(*h->findAny("scoreLabelBox")).screenRect();
    for (int frame = 0; pop->gameObject().activeSelf(); ++frame) {
        const Rect at = ui::rectOf(pop->gameObject()).screenRect();
        EXPECT_GE(at.yMin(), box.yMax()) << "frame " << frame << ": over the Score label";
        EXPECT_LE(at.yMax(), static_cast<float>(Screen::height())) << "frame " << frame;
        ASSERT_LT(frame, 120);
        h->step();
    }
    h->stepSeconds(1.0);
    EXPECT_FALSE(pop->gameObject().activeSelf()) << "the pop fades away";
}

TEST_F(Progress, TheEndPanelMarksANewBest) {
    struct Case {
        int storedBest;
        bool mark;
    };
    for (const Case c : {Case{0, true}, Case{1000, false}}) {
        boot();
        User::Instance().highScoreNumoraX4 = c.storedBest;
        User::Instance().saveUser();
        ASSERT_TRUE(h->loadScene("Game_Numora"));
        h->step();
        setBoard({8, 16, 32, 0, 64, 128, 256, 512, 8, 16, 32, 64, 128, 256, 512, 1024});
        board()->score = 40;
        h->key(Key::Right);
        ASSERT_TRUE(board()->lose);
        EXPECT_EQ(board()->endPanel->newBest->activeSelf(), c.mark) << "stored best " << c.storedBest;
    }
}

TEST_F(Progress, BothScoreBoxesShareOneTypeSize) {
    boot();
    User::Instance().highScoreNumoraX4 = 7;
    board()->score = 123456780;
    setBoard(kMergeRow);
    h->key(Key::Left);
    EXPECT_EQ(board()->scoreLabel->fontSize, board()->scoreBest->fontSize);
    EXPECT_LT(board()->scoreLabel->fontSize, 44) << "a long score shrinks both";
}

}  // namespace
}  // namespace sextet::numora::testing
