// The level flow as a player meets it: arrows held back during both fades, progress kept when
// leaving during the win fade, linked arms lit, the arrows' look, the sounds and the Rate link.
#include <gtest/gtest.h>

#include "engine/audio/audio.hpp"
#include "engine/input/input.hpp"
#include "engine/services/config.hpp"
#include "engine/services/share.hpp"
#include "engine/ui/ui.hpp"
#include "games/lintaro/menu.hpp"
#include "tests/lintaro/scene_fixture.hpp"
#include "tests/lintaro/solver.hpp"

namespace sextet::lintaro::test {
namespace {

// Two columns of one piece each. Its two connectors make a win value of 1, so a single link solves
// it.
const Level kTwoEnds = levelOf({{End}, {End}});
const Level kLine = levelOf({{End}, {Straight}, {End}});   // 3x1

// Adds taps on named buttons and a solver-driven win to the scene fixture. The tests boot a list
// of levels with a prepared profile and then play it through screen input.
class LintaroFlow : public LintaroScene {
protected:
    // Taps the button's real place on the screen, so the press goes through the same input path as
    // a player's finger and the button may refuse it. The name must belong to an object that find
    // can return, and the tap takes two frames.
    void tapButton(const char* name) { h().tap(h().find(name)->getComponent<ui::RectTransform>()->screenCenter()); }
    ui::Button& button(const char* name) { return *h().find(name)->getComponent<ui::Button>(); }
    // Solves the level the profile points at, so the grid must already be built. A win clears
    // canClick, which is how success is recognised. A failed ASSERT leaves only this helper, not
    // the calling test.
    void solve() {
        const auto solution = Solver(*gm().levelAt(User::Instance().levelLintaro)).solve();
        ASSERT_TRUE(solution);
        solveByTaps(*solution);
        ASSERT_FALSE(GameManager::canClick) << "not solved";
    }
    // Counts the level builds by the pieces made: each build makes width x height of them.
    int buildsSeen() { return static_cast<int>(GameObject::findGameObjectsWithTag("Pieces").size()); }
};

TEST_F(LintaroFlow, ArrowsDoNothingDuringEitherFade) {
    struct Case {
        const char* name;
        const char* arrow;
    };
    for (const Case c : {Case{"next", "ButtonRight"}, Case{"previous", "ButtonLeft"}}) {
        serveLevels({kTwoEnds, kTwoEnds, kTwoEnds, kTwoEnds, kTwoEnds, kTwoEnds});
        boot([](User& u) {
            u.levelLintaro = 1;
            // Level 1 with 4 unlocked leaves room to step both ways. At either end of the range an
            // arrow would do nothing anyway, and the test would not show that the fade holds it
            // back.
            u.levelUnlock = 4;
        });
        h().step(10);   // the "#2" label is fading in
        tapButton(c.arrow);
        EXPECT_EQ(User::Instance().levelLintaro, 1) << c.name << " during the label fade";
        EXPECT_EQ(buildsSeen(), 0) << c.name << ": nothing built before the fade ends";
        ASSERT_TRUE(stepUntilBuilt());
        h().step();
        EXPECT_EQ(buildsSeen(), 2) << c.name << ": built once";

        solve();
        // One tap falls right after the win and a second a few frames later, so a step taken at
        // either moment would show up as a wrong level number.
        tapButton(c.arrow);   // during the win fade
        h().step(5);
        tapButton(c.arrow);
        // canClick comes back once the next level can be played. The limit of 400 frames is about
        // 6.7 seconds of game time.
        ASSERT_TRUE(h().stepUntil([&] { return GameManager::canClick; }, 400));
        EXPECT_EQ(User::Instance().levelLintaro, 2) << c.name << ": the solved level leads to the next, no skip";
        // The win adds one to the stored 4, although the solved level lies below it.
        EXPECT_EQ(User::Instance().levelUnlock, 5) << c.name;
        // Only one engine may exist at a time, so each pass has to end before the next one boots.
        shutdown();
    }
}

TEST_F(LintaroFlow, LeavingDuringTheWinFadeKeepsTheSolvedLevel) {
    serveLevels({kTwoEnds, kTwoEnds, kTwoEnds, kTwoEnds, kTwoEnds});
    boot([](User& u) {
        u.levelLintaro = 1;
        u.levelUnlock = 1;
    });
    ASSERT_TRUE(stepUntilBuilt());
    solve();
    h().step(20);
    GameObject* caption = h().findAny("LevelCaption");
    // The profile counts levels from zero and the caption from one, so index 1 reads as 2.
    EXPECT_EQ(caption->getComponent<ui::Text>()->text, "Level 2") << "the screen still means the solved level";
    EXPECT_FALSE(caption->activeSelf()) << "the banner takes the caption's place";
    h().key(Key::Escape);
    h().step();
    ASSERT_EQ(h().sceneName(), "MainMenu");
    // Clearing the values in memory makes sure that the 2s checked below come from the saved file
    // and not from the running game.
    User::Instance().levelLintaro = 0;
    User::Instance().levelUnlock = 0;
    User::Instance().loadUser();
    EXPECT_EQ(User::Instance().levelLintaro, 2);
    EXPECT_EQ(User::Instance().levelUnlock, 2);
}

TEST_F(LintaroFlow, ArmsLightWhereTheyMeetANeighbour) {
    serveLevels({kLine, kLine});
    boot([](User& u) { u.levelLintaro = 1; });
    ASSERT_TRUE(stepUntilBuilt());
    // Each arm is lit exactly when the facing side of its neighbour has a connector, after every turn.
    auto consistent = [&] {
        // Index 1 is the right side and 3 the left. The tests on c come first, so the outer pieces
        // never ask for a neighbour beyond the grid.
        for (int c = 0; c < 3; ++c) {
            Piece& p = piece(c, 0);
            const bool rightLinked = c < 2 && p.values[1] && piece(c + 1, 0).values[3];
            const bool leftLinked = c > 0 && p.values[3] && piece(c - 1, 0).values[1];
            if (p.armLit(1) != rightLinked || p.armLit(3) != leftLinked) return false;
            // A single row has no neighbours above or below, so for these two sides it is enough
            // that no arm lights without a connector.
            if ((p.armLit(0) && !p.values[0]) || (p.armLit(2) && !p.values[2])) return false;
        }
        return true;
    };
    EXPECT_TRUE(consistent()) << "after the shuffle";
    // Up to six turns visit the three pieces twice. The loop stops at a win because taps no longer
    // turn anything then.
    for (int turn = 0; turn < 6 && GameManager::canClick; ++turn) {
        tapPiece(turn % 3, 0);
        EXPECT_TRUE(consistent()) << "after turn " << turn;
    }
    if (GameManager::canClick) solve();   // the turns above may have solved it already
    // In the solved line every left or right connector has a partner, so each of these arms must
    // be lit.
    for (int c = 0; c < 3; ++c)
        for (int side : {1, 3})
            if (piece(c, 0).values[static_cast<size_t>(side)]) {
                EXPECT_TRUE(piece(c, 0).armLit(side)) << c << "/" << side;
            }
}

TEST_F(LintaroFlow, ArrowsLookDisabledWhereTheyCannotStep) {
    struct Case {
        int level, unlock;
        bool left, right;
    };
    // Left needs a level above 0 and right a level below the unlocked one: 0 of 2 can only go
    // right, 2 of 2 only left.
    for (const Case c : {Case{0, 0, false, false}, Case{0, 2, false, true}, Case{2, 2, true, false}, Case{1, 2, true, true}}) {
        serveLevels({kTwoEnds, kTwoEnds, kTwoEnds, kTwoEnds, kTwoEnds});
        boot([&](User& u) {
            u.levelLintaro = c.level;
            u.levelUnlock = c.unlock;
        });
        h().step();
        // Holds in every case, even for 1 of 2, where the arrow becomes usable once the level
        // stands.
        EXPECT_FALSE(button("ButtonRight").interactable) << "held during the label fade";
        ASSERT_TRUE(stepUntilBuilt());
        h().step();
        EXPECT_EQ(button("ButtonLeft").interactable, c.left) << c.level << "/" << c.unlock;
        EXPECT_EQ(button("ButtonRight").interactable, c.right) << c.level << "/" << c.unlock;
        shutdown();
    }
}

TEST_F(LintaroFlow, TurnAndSolveSoundsFollowTheProfileVolume) {
    for (bool volume : {true, false}) {
        serveLevels({kTwoEnds, kTwoEnds});
        boot([&](User& u) {
            u.levelLintaro = 1;
            u.volume = volume;
        });
        ASSERT_TRUE(stepUntilBuilt());
        solve();
        bool chime = false;
        // The voices are read straight after the winning turn, while the chime is still playing.
        // With the volume off there must be no voice at all, so the sounds of the turns are
        // covered too.
        for (const auto& v : Audio::voices()) chime = chime || v.clip.find("chime") != std::string::npos;
        EXPECT_EQ(chime, volume);
        if (!volume) {
            EXPECT_TRUE(Audio::voices().empty());
        }
        shutdown();
    }
}

TEST_F(LintaroFlow, RateOpensTheStoreLink) {
    // The record of opened links outlives a single test, so it is emptied first for the count of
    // one below to mean this tap.
    resetOpenedURLsForTests();
    ServiceConfig config;
    config.links.rateUs = "https://store.example.org/lintaro";
    ServiceConfig::setForTests(config);
    serveLevels({kTwoEnds, kTwoEnds});
    boot([](User& u) { u.levelLintaro = 1; });   // past the first level's tutorial
    h().step();
    tapButton("ButtonMenu");
    // tapButton uses the result of find without a check, so a missing button has to end the test
    // here.
    ASSERT_NE(h().find("ButtonStar"), nullptr);
    tapButton("ButtonStar");
    ASSERT_EQ(openedURLs().size(), 1u);
    EXPECT_EQ(openedURLs().front(), "https://store.example.org/lintaro");
    // Drops the test's configuration so that its link does not reach later tests.
    ServiceConfig::reload();
}

TEST_F(LintaroFlow, TheSolvedBannerLeavesThePictureInView) {
    serveLevels({kTwoEnds, kTwoEnds});
    boot([](User& u) { u.levelLintaro = 1; });
    ASSERT_TRUE(stepUntilBuilt());
    auto& card = *h().find("WinPanel/Card")->getComponent<ui::RectTransform>();
    // The distance between two neighbouring piece centres is the cell size in screen pixels. Half
    // of it added to a centre gives the top edge: with a cell of 200 and a centre at 900, that is
    // 1000. Screen y grows upwards, so a card whose lowest edge is higher leaves the grid free.
    const float cell = screenOf(1, 0).x - screenOf(0, 0).x;
    const float gridTop = screenOf(0, 0).y + 0.5f * cell;   // one row: its top edge
    EXPECT_GT(card.screenRect().yMin(), gridTop);
}

}  // namespace
}  // namespace sextet::lintaro::test
