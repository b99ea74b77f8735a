// Lintaro from the keyboard alone: the cursor on the grid, turning the selected piece, the cards
// answered by Enter and Space, and the level keys under the arrows' rules.
#include <gtest/gtest.h>

#include "engine/audio/audio.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/ui.hpp"
#include "games/lintaro/keyboard.hpp"
#include "games/lintaro/menu.hpp"
#include "tests/lintaro/scene_fixture.hpp"
#include "tests/lintaro/solver.hpp"

namespace sextet::lintaro::test {
namespace {

// Each inner list is a column, bottom row first, and holds piece types only, not how they are
// turned. kThreeByTwo is a tee at (1, 0) with ends to its left, to its right and above it.
const Level kTwoEnds = levelOf({{End}, {End}});
const Level kLine = levelOf({{End}, {Straight}, {End}});                                 // 3x1
const Level kThreeByTwo = levelOf({{End, Blank}, {Tee, End}, {End, Blank}});             // 3x2
const Level kCorners = levelOf({{Corner, Corner}, {Corner, Corner}});                    // 2x2 ring

// Fixture that plays by key presses and taps on the harness h(), then reads back the cursor cell,
// the pieces' target angles and the game's link count. The helpers that walk or solve need a built
// grid and no open card, since a card holds the arrow keys back.
class LintaroKeys : public LintaroScene {
protected:
    KeyboardPlay& keys() { return *h().findComponent<KeyboardPlay>(); }
    // The outline is inactive until a key is used, so it is looked up with findAny, which also
    // returns inactive objects.
    GameObject& frame() { return *h().findAny("Cursor"); }
    void tapButton(const char* name) { h().tap(h().find(name)->getComponent<ui::RectTransform>()->screenCenter()); }

    // Every piece's target angle, to see which ones a key turned.
    std::vector<float> angles() {
        // Column by column, bottom row first; two results can be compared only when taken on the
        // same grid.
        std::vector<float> out;
        for (int c = 0; c < gm().puzzle.width; ++c)
            for (int r = 0; r < gm().puzzle.height; ++r) out.push_back(piece(c, r).realRotation);
        return out;
    }
    void walkTo(Cell to) {
        // Goes along the columns first, then the rows: from (0, 0) to (2, 1) is Right, Right, Up.
        // The guard ends the loop if a key is ignored. The assertion after it then fails, but it
        // leaves only this helper and the caller goes on.
        for (int guard = 0; guard < 64 && !(keys().cell() == to); ++guard) {
            const Cell at = keys().cell();
            h().key(at.c < to.c ? Key::Right : at.c > to.c ? Key::Left : at.r < to.r ? Key::Up : Key::Down);
        }
        ASSERT_EQ(keys().cell(), to);
    }
    // Solves the level with the arrows and Space/Enter only, checking the link count after
    // every turn against a full sweep.
    void solveByKeys() {
        // The solver works from the level's piece types, so its answer does not depend on how the
        // board was shuffled.
        const auto solution = Solver(*gm().levelAt(User::Instance().levelLintaro)).solve();
        ASSERT_TRUE(solution);
        int presses = 0;
        for (int c = 0; c < solution->width; ++c)
            for (int r = 0; r < solution->height; ++r) {
                walkTo({c, r});
                // Connector sets are compared, not angles, because a straight at 0 and at 180
                // degrees fits equally well. A piece is back at its start after four turns, which
                // bounds the loop.
                for (int turn = 0; turn < 4 && piece(c, r).values != solution->at(c, r); ++turn) {
                    // canClick drops once the level is won. A piece that still needs turning at
                    // that point means the board was finished in another arrangement than the
                    // solver's.
                    ASSERT_TRUE(GameManager::canClick) << "solved before the last piece";
                    const float before = piece(c, r).realRotation;
                    // Odd presses use Space and even ones Return, so the two keys share the work
                    // of one solve.
                    h().key(++presses % 2 ? Key::Space : Key::Return);
                    // The target angle is already new right after the press, and it wraps at a
                    // full circle: 180, 270, 0.
                    EXPECT_EQ(piece(c, r).realRotation, before == 270 ? 0.0f : before + 90);
                    EXPECT_EQ(gm().puzzle.curValue, gm().Sweep()) << "after turning " << c << "," << r;
                }
            }
        ASSERT_FALSE(GameManager::canClick) << "not solved";
    }
};

TEST_F(LintaroKeys, CursorStartsInTheMiddleAndMovesInsideTheGrid) {
    serveLevels({kTwoEnds, kThreeByTwo});
    // Index 1 opens straight onto the grid; at index 0 the how-to card would come up first and
    // hold the keys.
    boot([](User& u) { u.levelLintaro = 1; });
    ASSERT_TRUE(stepUntilBuilt());
    h().step();
    EXPECT_EQ(keys().cell(), (Cell{1, 0}));
    EXPECT_FALSE(frame().activeSelf()) << "no outline before a key is used";
    const std::vector<float> shuffled = angles();
    struct Step {
        Key key;
        Cell then;
    };
    // Letters and arrows take turns, and the last press in each direction runs into the edge and
    // must leave the cell as it was. Right needs three presses because the grid is 3 wide.
    const Step steps[] = {{Key::Left, {0, 0}}, {Key::A, {0, 0}},     {Key::W, {0, 1}},    {Key::Up, {0, 1}},
                          {Key::D, {1, 1}},    {Key::Right, {2, 1}}, {Key::Right, {2, 1}}, {Key::S, {2, 0}},
                          {Key::Down, {2, 0}}};
    for (const Step& s : steps) {
        h().key(s.key);
        EXPECT_EQ(keys().cell(), s.then);
        ASSERT_TRUE(frame().activeSelf());
        // One cell is one world unit, so the outline's position equals the cell's column and row.
        EXPECT_EQ(frame().transform().position().x, static_cast<float>(s.then.c));
        EXPECT_EQ(frame().transform().position().y, static_cast<float>(s.then.r));
    }
    EXPECT_EQ(angles(), shuffled) << "moving turns nothing";

    h().tap({540, 1500});   // a mouse click off the grid: the outline goes, the cell stays
    EXPECT_FALSE(frame().activeSelf());
    EXPECT_EQ(keys().cell(), (Cell{2, 0}));
    // Bringing the outline back does not cost a press: this one shows it and also moves from (2,
    // 0) to (1, 0).
    h().key(Key::Left);
    EXPECT_TRUE(frame().activeSelf());
    EXPECT_EQ(keys().cell(), (Cell{1, 0}));
}

TEST_F(LintaroKeys, SpaceAndEnterSolveALevelLikeTaps) {
    struct Case {
        const char* name;
        Level level;
    };
    for (const Case& c : {Case{"3x1 line", kLine}, Case{"3x2", kThreeByTwo}, Case{"2x2 ring", kCorners}}) {
        SCOPED_TRACE(c.name);
        serveLevels({kTwoEnds, c.level});
        boot([](User& u) { u.levelLintaro = 1; });
        h().step(5);
        h().key(Key::Space);   // no grid yet: nothing to turn, nothing breaks
        ASSERT_TRUE(stepUntilBuilt());
        h().step();
        // A first turn of the corner piece; it also breaks a shuffle that came out solved.
        walkTo({0, 0});
        // Pressed and released by hand instead of through h().key, so the voices are read one
        // frame after the press, with the key still down.
        h().keyDown(Key::Space);
        h().step();
        bool clicked = false;
        for (const auto& v : Audio::voices()) clicked = clicked || v.clip.find("click") != std::string::npos;
        EXPECT_TRUE(clicked) << "a key's turn sounds like a tap's";
        h().keyUp(Key::Space);
        h().step();
        solveByKeys();
        EXPECT_TRUE(h().log().contains("Win"));
        EXPECT_FALSE(keys().cursorVisible()) << "the finished picture stays clear";
        const std::vector<float> solved = angles();
        h().key(Key::Space);   // turns are over until the next level stands
        EXPECT_EQ(angles(), solved);
        // The next round boots again with its own levels, so this scene has to end first.
        shutdown();
    }
}

TEST_F(LintaroKeys, EnterOrSpaceAnswerTheCardsAndNothingBehindThem) {
    struct Case {
        const char* name;
        int level;
        Key key;
    };
    for (const Case& c : {Case{"tutorial, Enter", 0, Key::Return}, Case{"tutorial, Space", 0, Key::Space},
                          Case{"menu panel, Enter", 1, Key::Return}, Case{"menu panel, Space", 1, Key::Space}}) {
        SCOPED_TRACE(c.name);
        serveLevels({kLine, kLine});
        boot([&](User& u) { u.levelLintaro = c.level; });
        ASSERT_TRUE(stepUntilBuilt());
        h().step();
        // At index 0 the how-to card is up from the start, while the menu panel has to be opened
        // by its button. Both are fetched beforehand, when the panel is still inactive.
        GameObject* card = c.level == 0 ? h().findAny("TutorialPanel") : h().findAny("menuPanel");
        if (c.level != 0) tapButton("ButtonMenu");
        ASSERT_TRUE(card->activeSelf());
        const std::vector<float> shuffled = angles();
        h().key(Key::Left);   // the card covers the grid
        EXPECT_EQ(keys().cell(), (Cell{1, 0}));
        // One press must not reach both the card and the board behind it; otherwise closing the
        // card would also turn the straight at (1, 0).
        h().key(c.key);
        EXPECT_FALSE(card->activeSelf());
        EXPECT_EQ(angles(), shuffled) << "the key that closed the card turned nothing";
        EXPECT_FALSE(keys().cursorVisible());
        // The selection holds even while the outline is hidden, so no arrow is needed before the
        // first turn.
        h().key(c.key);   // now it turns the selected piece
        EXPECT_NE(angles(), shuffled);
        shutdown();
    }
}

TEST_F(LintaroKeys, EscapeClosesTheMenuPanelBeforeLeaving) {
    serveLevels({kTwoEnds, kTwoEnds});
    boot([](User& u) { u.levelLintaro = 1; });
    ASSERT_TRUE(stepUntilBuilt());
    tapButton("ButtonMenu");
    // The panel is checked through both the component and its object. After the second Escape only
    // the scene name is read, because the menu belonged to the scene that was left.
    Menu& menu = *h().findComponent<Menu>();
    ASSERT_TRUE(menu.panelOpen());
    h().key(Key::Escape);
    EXPECT_FALSE(menu.panelOpen());
    EXPECT_FALSE(h().findAny("menuPanel")->activeSelf());
    EXPECT_EQ(h().sceneName(), "Game_Lintaro");
    h().key(Key::Escape);
    EXPECT_EQ(h().sceneName(), "MainMenu");
}

// P, which a pad's Start sends, pauses as the II button does; never over the how-to card.
TEST_F(LintaroKeys, POpensAndClosesThePausePanelButNotOverTheTutorial) {
    serveLevels({kLine, kLine});
    boot([](User& u) { u.levelLintaro = 0; });
    ASSERT_TRUE(stepUntilBuilt());
    h().step();
    Menu& menu = *h().findComponent<Menu>();
    GameObject& tutorialCard = *h().findAny("TutorialPanel");
    ASSERT_TRUE(tutorialCard.activeSelf());
    h().key(Key::P);
    EXPECT_FALSE(menu.panelOpen()) << "the how-to card is answered first";
    h().key(Key::Return);
    ASSERT_FALSE(tutorialCard.activeSelf());
    // Taken after Return has closed the how-to card, so the later comparison covers just the two
    // presses of P.
    const std::vector<float> before = angles();
    h().key(Key::P);
    EXPECT_TRUE(menu.panelOpen());
    EXPECT_TRUE(h().findAny("menuPanel")->activeSelf());
    h().key(Key::P);
    EXPECT_FALSE(menu.panelOpen());
    EXPECT_EQ(angles(), before) << "pausing turned nothing";
    EXPECT_EQ(h().sceneName(), "Game_Lintaro");
}

TEST_F(LintaroKeys, LevelKeysKeepTheArrowsRules) {
    struct Case {
        const char* name;
        Key previous, next;
    };
    for (const Case& c : {Case{"PageUp/PageDown", Key::PageUp, Key::PageDown}, Case{"< and >", Key::Comma, Key::Period}}) {
        SCOPED_TRACE(c.name);
        // Index 3 exists but lies beyond levelUnlock, so it is the lock and not the end of the
        // list that stops the next key at 2. Index 2 is the only level 3 wide, which lets the
        // width prove that the grid was rebuilt.
        serveLevels({kTwoEnds, kTwoEnds, kLine, kTwoEnds, kTwoEnds});
        boot([](User& u) {
            u.levelLintaro = 1;
            u.levelUnlock = 2;
        });
        h().step(10);   // the "#2" label is fading in
        h().key(c.next);
        EXPECT_EQ(User::Instance().levelLintaro, 1) << "held during the label fade";
        ASSERT_TRUE(stepUntilBuilt());
        h().key(c.next);
        EXPECT_EQ(User::Instance().levelLintaro, 2);
        EXPECT_EQ(gm().puzzle.width, 3) << "built at once";
        EXPECT_EQ(keys().cell(), (Cell{1, 0})) << "the cursor starts in the middle of the new grid";
        h().key(c.next);
        EXPECT_EQ(User::Instance().levelLintaro, 2) << "not past the unlocked level";
        // From index 2 the first two presses reach 1 and 0; the third has nowhere to go and must
        // be ignored.
        for (int i = 0; i < 3; ++i) h().key(c.previous);
        EXPECT_EQ(User::Instance().levelLintaro, 0) << "not below the first";
        solveByKeys();
        // The win itself moves index 0 on to 1 and raises levelUnlock from 2 to 3. The keys
        // pressed during the fade must leave that result as it is.
        h().key(c.next);   // during the win fade
        h().step(5);
        h().key(c.previous);
        // canClick comes back when the next level stands, so waiting for it spans the rest of the
        // fade; 400 caps the wait.
        ASSERT_TRUE(h().stepUntil([&] { return GameManager::canClick; }, 400));
        EXPECT_EQ(User::Instance().levelLintaro, 1) << "the solved level leads to the next, no skip";
        EXPECT_EQ(User::Instance().levelUnlock, 3);
        shutdown();
    }
}

}  // namespace
}  // namespace sextet::lintaro::test
