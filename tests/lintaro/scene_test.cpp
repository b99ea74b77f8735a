/*
 * Plays the puzzle through its real scene, from the served level list to the progress that is
 * saved. A test first serves a list, then boots the scene with a profile, and tests that touch
 * pieces wait until the level label has faded and the pieces stand. Taps turn the pieces and
 * change the running count of links; when a tap leaves that count equal to the level's winValue,
 * canClick goes false until the win fade is over. Levels count from 0 in the profile and in the
 * list, but the label shows them from 1. Where a test has to win a real level, the solver supplies
 * the orientation to tap towards.
 */
#include <gtest/gtest.h>

#include "engine/render/effects.hpp"
#include "engine/render/renderer.hpp"
#include "engine/services/leaderboard.hpp"
#include "engine/ui/ui.hpp"
#include "games/lintaro/rules/generator.hpp"
#include "games/lintaro/menu.hpp"
#include "tests/lintaro/scene_fixture.hpp"
#include "tests/lintaro/solver.hpp"

namespace sextet::lintaro::test {
namespace {

// Two columns of one row. Each end has one connector, so winValue is (1 + 1) / 2 = 1 link.
const Level kTwoEnds = levelOf({{End}, {End}});
// No connectors at all, so winValue is 0 and the level counts as solved however its pieces are
// turned.
const Level kTwoBlanks = levelOf({{Blank}, {Blank}});
const Level kFourth = levelOf({{Blank}, {Blank}, {Blank}, {Blank}});   // 4x1: marks the entry dropped

class LintaroPlay : public LintaroScene {};

TEST_F(LintaroPlay, TwoEndsAreSolvedExactlyWhenFacing) {
    serveLevels({kTwoEnds, kTwoEnds});
    boot([](User& u) { u.levelLintaro = 1; });   // past the tutorial's level
    ASSERT_TRUE(stepUntilBuilt());
    EXPECT_EQ(gm().puzzle.winValue, 1);
    // The running count must start out equal to a full recount, since later taps only adjust it.
    EXPECT_EQ(gm().puzzle.curValue, gm().Sweep());
    EXPECT_TRUE(GameManager::canClick);   // never won straight after the build
    // The only link this level can have: the left piece points right and the right piece points
    // left.
    auto facing = [&] { return piece(0, 0).values[Right] == 1 && piece(1, 0).values[Left] == 1; };
    // Turn the left piece to point right, then the right one until they face: the win comes
    // with the tap that makes them face, and not before.
    auto turnUntil = [&](int c, int side) {
        // Four quarter turns bring a piece round again, so the loop ends even if the wanted side
        // is never reached. It stops at the first turn that puts the connector on that side.
        for (int turn = 0; turn < 4 && piece(c, 0).values[static_cast<size_t>(side)] != 1; ++turn) {
            const bool wasFacing = facing();
            tapPiece(c, 0);
            // One link is also the winning count here, so the count and canClick must flip on the
            // same tap.
            EXPECT_EQ(gm().puzzle.curValue, facing() ? 1 : 0);
            EXPECT_EQ(GameManager::canClick, !facing()) << "piece " << c << " turn " << turn;
            if (wasFacing) {
                EXPECT_FALSE(facing());
            }
        }
    };
    if (facing()) tapPiece(1, 0);   // start apart: breaking the link is no win
    EXPECT_TRUE(GameManager::canClick);
    EXPECT_EQ(gm().puzzle.curValue, 0);
    // Either call can bring the win. If the right piece already points left, this one does, and
    // the next finds nothing to turn; otherwise the win comes with the last tap of the second
    // call.
    turnUntil(0, Right);
    turnUntil(1, Left);
    EXPECT_TRUE(facing());
    EXPECT_FALSE(GameManager::canClick);
    EXPECT_TRUE(h().log().contains("Win"));
}

TEST_F(LintaroPlay, TapThatBreaksTwoLinksAndMakesOneCountsMinusOne) {
    // Bottom row end, straight, end; above the straight an end.
    serveLevels({kTwoEnds, levelOf({{End, Blank}, {Straight, End}, {End, Blank}})});
    boot([](User& u) { u.levelLintaro = 1; });
    ASSERT_TRUE(stepUntilBuilt());
    // Indexed [column][row], with the connectors in the order top, right, bottom, left. The
    // straight lies flat between two ends that face it, and the end above it points down at it.
    const Connectors want[3][2] = {{{0, 1, 0, 0}, {0, 0, 0, 0}}, {{0, 1, 0, 1}, {0, 0, 1, 0}}, {{0, 0, 0, 1}, {0, 0, 0, 0}}};
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 2; ++r)
            for (int turn = 0; turn < 4 && piece(c, r).values != want[c][r]; ++turn) piece(c, r).RotatePiece();
    // The layout was set without taps, so the running count is taken afresh before the tap under
    // test adjusts it.
    gm().puzzle.curValue = gm().Sweep();
    // The level has 5 connectors, and 5 / 2 rounds down to a winValue of 2. This layout therefore
    // already has the winning count, and no win has been reported, because that takes a tap.
    ASSERT_EQ(gm().puzzle.curValue, 2);
    tapPiece(1, 0);   // the straight stands up: loses both ends, meets the one above
    // Two links less two broken plus one made leaves 1. Counting only gains or only losses would
    // give 3 or 0.
    EXPECT_EQ(gm().puzzle.curValue, 1);
    // Checks the adjusted count against a full recount, which would show any drift.
    EXPECT_EQ(gm().puzzle.curValue, gm().Sweep());
    EXPECT_TRUE(GameManager::canClick);
}

TEST_F(LintaroPlay, SolvedShuffleIsReportedOnlyAtTheNextTap) {
    serveLevels({kTwoEnds, kTwoBlanks});
    boot([](User& u) { u.levelLintaro = 1; });
    ASSERT_TRUE(stepUntilBuilt());
    EXPECT_EQ(gm().puzzle.winValue, 0);
    EXPECT_EQ(gm().puzzle.curValue, 0);
    // Count and winValue are equal from the start, so half a second without a win shows that the
    // comparison is not made every frame.
    h().step(30);
    EXPECT_TRUE(GameManager::canClick);
    // Turning a blank changes no link; the tap alone triggers the check.
    tapPiece(0, 0);
    EXPECT_FALSE(GameManager::canClick);
}

TEST_F(LintaroPlay, PieceEasesIntoItsQuarterTurn) {
    serveLevels({kTwoEnds, kTwoEnds});
    boot([](User& u) { u.levelLintaro = 1; });
    ASSERT_TRUE(stepUntilBuilt());
    // Lets the turns of the shuffle finish, so that only the tapped turn is measured.
    h().step(60);
    Piece& p = piece(0, 0);
    // realRotation is the angle the piece is heading for. It runs through 0, 90, 180 and 270 and
    // wraps to 0 instead of reaching 360.
    const float target = p.realRotation == 270 ? 0.0f : p.realRotation + 90;
    tapPiece(0, 0);
    EXPECT_EQ(p.realRotation, target);
    const float oneFrameIn = p.transform().eulerAngles().z;
    // deltaAngle takes the short way across the wrap: from 297 to a target of 0 is 63 degrees,
    // where plain subtraction would give -297.
    EXPECT_GT(std::fabs(Mathf::deltaAngle(oneFrameIn, target)), 1.0f);   // still turning
    // At 0.3 of the remaining angle a frame, 40 frames leave 90 * 0.7^40, well under the 0.01
    // degrees allowed.
    h().step(40);
    EXPECT_NEAR(Mathf::deltaAngle(p.transform().eulerAngles().z, target), 0.0f, 0.01f);
}

TEST_F(LintaroPlay, LabelShowsTheLevelNumberAndFadesBeforeTheBuild) {
    serveLevels({kTwoEnds, kTwoEnds, kTwoEnds});
    boot();
    h().step();
    auto* label = h().find("TextLevel")->getComponent<ui::Text>();
    EXPECT_EQ(label->text, "#1");
    EXPECT_EQ(piecesInScene(), 0);
    // newLevel goes false when the label is fully visible, and newLevelEnd goes true once it has
    // faded out again. The two waits separate these halves, and no piece may exist in the first.
    ASSERT_TRUE(h().stepUntil([&] { return !gm().newLevel; }, 120));
    EXPECT_FLOAT_EQ(label->color.a, 1.0f);
    EXPECT_EQ(piecesInScene(), 0);
    ASSERT_TRUE(stepUntilBuilt());
    EXPECT_FLOAT_EQ(label->color.a, 0.0f);
    h().step();
    EXPECT_EQ(piecesInScene(), 2);
}

TEST_F(LintaroPlay, CameraCentresOnTheGridAndSeesAllOfIt) {
    serveLevels({kTwoEnds, levelOf({{End, Blank, Blank}, {Straight, End, Blank}, {End, Blank, Cross}, {Blank, Blank, Blank}})});
    boot([](User& u) { u.levelLintaro = 1; });
    ASSERT_TRUE(stepUntilBuilt());
    const Vec3 pos = Camera::main()->transform().position();
    // Pieces stand at whole coordinates from 0, so a 4 by 3 grid has its centre at (3 / 2, 2 / 2)
    // = (1.5, 1).
    EXPECT_EQ(pos, Vec3(1.5f, 1.0f, -10.0f));
    // The four corner pieces are the outermost, so if their centres are in view the centres of the
    // rest are too.
    for (int c : {0, 3})
        for (int r : {0, 2}) {
            const Vec2 s = screenOf(c, r);
            EXPECT_GT(s.x, 0);
            EXPECT_LT(s.x, 1080);
            EXPECT_GT(s.y, 1920 * 0.12f);   // clear of the arrows
            EXPECT_LT(s.y, 1920 * 0.88f);
        }
}

TEST_F(LintaroPlay, PiecesGlowInTheLevelColour) {
    serveLevels({kTwoEnds, kTwoEnds});
    boot([](User& u) { u.levelLintaro = 1; });
    ASSERT_TRUE(stepUntilBuilt());
    ASSERT_EQ(gm().colors.size(), 8u);
    // The colour is drawn from the list, so the test asks only that it is one of the eight, not
    // which.
    EXPECT_NE(std::find(gm().colors.begin(), gm().colors.end(), gm().levelColor), gm().colors.end());
    auto glows = piece(0, 0).gameObject().getComponentsInChildren<SpriteGlow>(true);
    ASSERT_FALSE(glows.empty());
    for (auto* g : glows) EXPECT_EQ(g->glowColor, gm().levelColor);
}

class LintaroProgress : public LintaroScene {
protected:
    // Wins the level the profile stands on. It returns void because gtest's ASSERT macros need
    // that. The solver starts from the level's template and not from the shuffled pieces, so the
    // deal does not matter.
    void solveCurrent() {
        const Level* level = gm().levelAt(User::Instance().levelLintaro);
        ASSERT_NE(level, nullptr);
        const auto solution = Solver(*level).solve();
        ASSERT_TRUE(solution);
        solveByTaps(*solution);
        ASSERT_FALSE(GameManager::canClick) << "not solved";
    }
};

// A turned piece covers 0.3 of its remaining angle a frame at 60 fps, and the win fade grows
// the bloom by 0.05 a frame at 60 fps: the same in the same game time at 30 and 144 fps.
TEST_F(LintaroProgress, TurnsAndTheWinBloomFollowTime) {
    // One entry per frame rate; the first, at 60 fps, is the yardstick for the others.
    std::vector<float> leftAfterATenth;
    for (double fps : {60.0, 30.0, 144.0}) {
        SCOPED_TRACE(fps);
        // Must come before the list is read: it puts the asset root back, so the next line reads
        // the shipped list and not the copy served in the last round.
        shutdown();
        serveList(readFile(Resources::assetRoot() + "/lvls7"));
        // Has to be set before boot, which hands it to the new harness.
        frameTime_ = 1 / fps;
        boot([](User& u) { u.levelLintaro = 2; });
        ASSERT_TRUE(stepUntilBuilt());
        Piece& p = piece(0, 0);
        // Degrees between the angle drawn now and the one the piece is heading for.
        auto left = [&p] { return std::fabs(Mathf::deltaAngle(eulerAngles(p.transform().rotation()).z, p.realRotation)); };
        // Waits for exactly 0, so that the turn measured next starts with the full 90 degrees to
        // go.
        ASSERT_TRUE(h().stepUntil([&] { return left() == 0; }, 600)) << "the deal's own turns settle first";
        p.RotatePiece();
        h().stepSeconds(0.1);
        leftAfterATenth.push_back(left());
        // A tenth of a second is 6 frames at 60 fps: 90 * 0.7^6 is about 10.6 degrees. At 30 fps
        // it is 3 frames that each leave 0.49, the same product. At 144 fps it is 14.4 frames, and
        // the one degree of tolerance covers the part frame.
        EXPECT_NEAR(leftAfterATenth.back(), 90 * std::pow(0.7f, 6.0f), 1.0f);   // a blend, not a turn at a steady rate
        EXPECT_NEAR(leftAfterATenth.back(), leftAfterATenth.front(), 1.0f);   // the blend is not a slerp
        for (int turn = 0; turn < 3; ++turn) p.RotatePiece();   // its connectors as they were

        solveCurrent();
        auto* bloom = Camera::main()->getComponent<Bloom>();
        ASSERT_NE(bloom, nullptr);
        // Gets the win fade under way before the starting value is read.
        h().step();
        const float before = bloom->intensity;
        h().stepSeconds(0.5);
        // Half a second is worth 30 steps of 0.05, so 1.5, whether it is drawn in 15, 30 or 72
        // frames.
        EXPECT_NEAR(bloom->intensity - before, 0.05f * 30, 1e-3f);
    }
}

TEST_F(LintaroProgress, ReplayedLevelAdvancesBothCountersAndSaves) {
    // Reports outlive a test, so earlier ones are cleared before the last one is checked below.
    Leaderboard::resetForTests();
    serveList(readFile(Resources::assetRoot() + "/lvls7"));   // the shipped list
    boot([](User& u) {
        u.levelLintaro = 2;   // shown as #3
        u.levelUnlock = 9;
    });
    ASSERT_TRUE(stepUntilBuilt());
    solveCurrent();
    // The panel fades in over two seconds with the bloom growing, then the next level comes.
    auto* bloom = Camera::main()->getComponent<Bloom>();
    // Half a second into the fade. The bloom rests at 0.4 and gains 0.05 a frame, so it is near
    // 1.9 by now.
    h().step(30);
    EXPECT_GT(gm().winPanel->alpha, 0.2f);
    ASSERT_NE(bloom, nullptr);   // a fresh profile has High graphics
    EXPECT_GT(bloom->intensity, 1.0f);
    // canClick comes back when the fade ends; the panel and the bloom must be back at rest by
    // then.
    ASSERT_TRUE(h().stepUntil([&] { return GameManager::canClick; }, 300));
    EXPECT_EQ(gm().winPanel->alpha, 0.0f);
    EXPECT_FLOAT_EQ(bloom->intensity, 0.4f);
    EXPECT_EQ(User::Instance().levelLintaro, 3);
    // Advances although level 2 lies far below the unlocked 9, so a replay also counts.
    EXPECT_EQ(User::Instance().levelUnlock, 10);
    // Wiped in memory first, so the 3 read back can only come from storage.
    User::Instance().levelLintaro = 0;
    User::Instance().loadUser();   // what was saved
    EXPECT_EQ(User::Instance().levelLintaro, 3);
    EXPECT_EQ(User::Instance().levelUnlock, 10);
    ASSERT_FALSE(Leaderboard::instance().reports().empty());
    // The score is the new levelUnlock, 10, and not the number of the level just played.
    EXPECT_EQ(Leaderboard::instance().reports().back().score, 10);
    // The next level's number fades in and out, then it is built.
    EXPECT_TRUE(gm().newLevel);
    ASSERT_TRUE(stepUntilBuilt());
    EXPECT_EQ(h().find("TextLevel")->getComponent<ui::Text>()->text, "#4");
    EXPECT_EQ(gm().puzzle.width, gm().levelList[3].width);
}

TEST_F(LintaroProgress, ArrowsStepBackAndForwardUpToTheUnlockedLevel) {
    // Level 2 is the only three-column one in reach, so the puzzle's width tells which level was
    // built.
    serveLevels({kTwoEnds, kTwoEnds, levelOf({{End}, {Straight}, {End}}), kFourth, kTwoEnds});
    boot([](User& u) {
        u.levelLintaro = 1;
        u.levelUnlock = 2;
    });
    ASSERT_TRUE(stepUntilBuilt());
    Menu& menu = *h().findComponent<Menu>();
    auto tapButton = [&](const char* name) {
        h().tap(h().find(name)->getComponent<ui::RectTransform>()->screenCenter());
    };
    tapButton("ButtonRight");
    EXPECT_EQ(User::Instance().levelLintaro, 2);
    // Checked straight after the tap: an arrow builds its level without waiting for a label fade.
    EXPECT_EQ(gm().puzzle.width, 3);
    h().step();
    // Three, not five: the two pieces of the level left behind are gone.
    EXPECT_EQ(piecesInScene(), 3);
    tapButton("ButtonRight");   // beyond levelUnlock: stays
    EXPECT_EQ(User::Instance().levelLintaro, 2);
    tapButton("ButtonLeft");
    tapButton("ButtonLeft");
    tapButton("ButtonLeft");    // below zero: stays
    EXPECT_EQ(User::Instance().levelLintaro, 0);
    EXPECT_EQ(gm().puzzle.width, 2);
    // Arrows do not save: a reload brings back the level saved last (none yet).
    User::Instance().loadUser();
    EXPECT_EQ(User::Instance().levelLintaro, 0);
    EXPECT_FALSE(menu.panelOpen());
}

// An arrow that cannot step is drawn faded, label and all; one that can, in full.
TEST_F(LintaroProgress, AnArrowThatCannotStepLooksFaded) {
    serveLevels({kTwoEnds, kTwoEnds, kTwoEnds});
    boot([](User& u) {
        u.levelLintaro = 1;
        u.levelUnlock = 1;
    });
    auto alphaOf = [&](const char* name) {   // without a group it is drawn in full
        auto* group = h().find(name)->getComponent<ui::CanvasGroup>();
        return group ? group->alpha : 1.0f;
    };
    // Level 0 is there to go back to, so only the label's fade can be holding the left arrow back
    // here.
    h().step();
    EXPECT_LE(alphaOf("ButtonLeft"), 0.4f) << "held back while the level number fades";
    ASSERT_TRUE(stepUntilBuilt());
    h().step();
    EXPECT_EQ(alphaOf("ButtonLeft"), 1.0f);
    EXPECT_LE(alphaOf("ButtonRight"), 0.4f) << "nothing unlocked past this level";
    h().tap(h().find("ButtonLeft")->getComponent<ui::RectTransform>()->screenCenter());
    ASSERT_EQ(User::Instance().levelLintaro, 0);
    EXPECT_LE(alphaOf("ButtonLeft"), 0.4f);
    // Level 0 is below levelUnlock 1, so the two arrows have swapped roles.
    EXPECT_EQ(alphaOf("ButtonRight"), 1.0f);
}

TEST_F(LintaroProgress, MenuPanelTogglesAndExitLeaves) {
    serveLevels({kTwoEnds, kTwoEnds});
    // Level 1, because on level 0 the tutorial panel would be open as well.
    boot([](User& u) { u.levelLintaro = 1; });
    h().step();
    Menu& menu = *h().findComponent<Menu>();
    GameObject* panel = h().findAny("menuPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->activeSelf());
    h().tap(h().find("ButtonMenu")->getComponent<ui::RectTransform>()->screenCenter());
    EXPECT_TRUE(menu.panelOpen());
    EXPECT_TRUE(panel->activeSelf());
    h().tap(h().find("menuPanel/Panel/ButtonExit")->getComponent<ui::RectTransform>()->screenCenter());
    EXPECT_EQ(h().sceneName(), "MainMenu");
}

TEST_F(LintaroProgress, EscapeLoadsTheMainMenu) {
    serveLevels({kTwoEnds, kTwoEnds});
    // An untouched profile starts at level 0 with the tutorial showing, so Escape has to work over
    // that panel too.
    boot();
    h().step();
    h().key(Key::Escape);
    EXPECT_EQ(h().sceneName(), "MainMenu");
}

TEST_F(LintaroProgress, TutorialShowsOnTheFirstLevelOnly) {
    struct Case {
        int level;
        bool shown;
    };
    for (const Case c : {Case{0, true}, Case{1, false}, Case{5, false}}) {
        // Seven entries less the dropped fourth leave levels 0 to 5, so case 5 is still a listed
        // level and not a generated one.
        serveLevels({kTwoEnds, kTwoEnds, kTwoEnds, kFourth, kTwoEnds, kTwoEnds, kTwoEnds});
        boot([&](User& u) { u.levelLintaro = c.level; u.levelUnlock = c.level; });
        h().step();
        GameObject* panel = h().findAny("TutorialPanel");
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->activeSelf(), c.shown) << "level " << c.level;
        if (c.shown) {
            h().tap(h().find("TutorialPanel/Panel/ButtonClose")->getComponent<ui::RectTransform>()->screenCenter());
            EXPECT_FALSE(panel->activeSelf());
        }
        // Also removes the served directory; the next serveLevels overwrites the only record of
        // its path.
        shutdown();
    }
}

class LintaroLevelList : public LintaroScene {};

TEST_F(LintaroLevelList, ListsOfEveryLengthLoadWithoutFailing) {
    const Level three = levelOf({{End}, {Straight}, {End}});
    struct Case {
        const char* name;
        std::optional<std::vector<std::uint8_t>> bytes;
        size_t kept;            // levels left after the fourth is dropped
        const char* logged;     // an error line, or null
    };
    // All cases boot at level 1, the second entry. A list of one ends up empty without an error
    // line, while lists of two and three are kept whole and five lose only the fourth.
    const Case cases[] = {
        {"missing", std::nullopt, 0, "could not be read"},
        {"damaged", std::vector<std::uint8_t>{'S', 'X', 'L', 'L', 1, 0, 0, 0, 9, 9}, 0, "is damaged"},
        {"one level", encodeLevelList({kTwoEnds}), 0, nullptr},
        {"two levels", encodeLevelList({kTwoEnds, three}), 2, nullptr},
        {"three levels", encodeLevelList({kTwoEnds, three, three}), 3, nullptr},
        {"five levels", encodeLevelList({kTwoEnds, three, three, kFourth, three}), 4, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        serveList(c.bytes);
        boot([](User& u) { u.levelLintaro = 1; });
        // A fixed time that outlasts the label's fade, used for the lists that build nothing as
        // well.
        h().stepSeconds(2.5);
        EXPECT_EQ(gm().levelList.size(), c.kept);
        for (const auto& l : gm().levelList) EXPECT_FALSE(l.sameLayout(kFourth));
        // Level 1 is the three-piece layout in each list that keeps anything.
        EXPECT_EQ(piecesInScene(), c.kept > 1 ? 3 : 0);
        if (c.logged) {
            EXPECT_TRUE(h().log().contains(c.logged));
        }
        // An empty list is not filled up with generated levels: the build is refused and logged.
        if (c.kept == 0) {
            EXPECT_TRUE(h().log().contains("no level 1 to build"));
        }
        shutdown();
    }
}

TEST_F(LintaroLevelList, LevelsPastTheEndAreGeneratedAtTheLargestSize) {
    serveLevels({kTwoEnds, kTwoEnds});
    boot([](User& u) {
        u.levelLintaro = 500;
        u.levelUnlock = 500;
    });
    ASSERT_TRUE(stepUntilBuilt());
    ASSERT_EQ(gm().puzzle.width, 7);
    ASSERT_EQ(gm().puzzle.height, 12);
    // A copy, to compare with what later calls return.
    const Level first = *gm().levelAt(500);
    EXPECT_GT(first.winValue, 0);
    EXPECT_TRUE(gm().levelAt(501)->winValue > 0);
    // Generation must depend on the level number alone, or a replayed level would change between
    // visits.
    EXPECT_TRUE(gm().levelAt(500)->sameLayout(first));   // the same level on every visit
    EXPECT_FALSE(gm().levelAt(501)->sameLayout(first));
    const auto solution = Solver(first).solve();
    ASSERT_TRUE(solution);
    // The solution was found for a separate levelAt call, so this also shows that the level on
    // screen is the same one.
    solveByTaps(*solution);
    EXPECT_FALSE(GameManager::canClick);
    ASSERT_TRUE(h().stepUntil([&] { return GameManager::canClick; }, 300));
    EXPECT_EQ(User::Instance().levelLintaro, 501);
    ASSERT_TRUE(stepUntilBuilt());
    EXPECT_EQ(gm().puzzle.height, 12);
}

TEST_F(LintaroLevelList, NegativeStoredLevelBuildsNothing) {
    serveLevels({kTwoEnds, kTwoEnds});
    boot([](User& u) { u.levelLintaro = -3; });
    // newLevelEnd is reached even when nothing was built. It does not prove that pieces exist, so
    // piece() must not be used here.
    ASSERT_TRUE(stepUntilBuilt());
    h().step();
    EXPECT_EQ(piecesInScene(), 0);
    EXPECT_TRUE(h().log().contains("no level -3 to build"));
}

}  // namespace
}  // namespace sextet::lintaro::test
