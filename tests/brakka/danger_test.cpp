// The end of a run made visible: the danger strip over the turret's line, the box that got
// through blinking, and the game-over moment before the menu card.
#include <set>

#include "engine/ui/ui.hpp"
#include "games/brakka/box_feedback.hpp"
#include "games/brakka/danger_strip.hpp"
#include "games/brakka/rules/progress.hpp"
#include "games/brakka/rules/turret.hpp"
#include "tests/brakka/brakka_fixture.hpp"

namespace sextet::brakka::test {
namespace {

using Danger = BrakkaTest;

// A reference whose object is gone counts as not shown, so callers need no null test of their own.
bool shown(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }
bool shown(const Ref<ui::Text>& t) { return t && t->gameObject().activeInHierarchy(); }

TEST(BrakkaDangerRules, TheLevelRisesAsTheGapCloses) {
    struct Case {
        float gap, level;
    };
    // An infinite gap and one beyond the reach both give 0, half the reach gives 0.5, and a box
    // 0.3 past the line stays at 1 instead of going above it.
    const Case cases[] = {{std::numeric_limits<float>::infinity(), 0}, {kDangerReach + 1, 0}, {kDangerReach, 0},
                          {kDangerReach / 2, 0.5f}, {0, 1}, {-0.3f, 1}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(dangerLevel(c.gap), c.level) << c.gap;
}

TEST_F(Danger, TheStripSpansTheLaneAndBrightensAsABoxComesUp) {
    boot();
    play();
    quietRun();
    h().step();
    DangerStrip* strip = h().findComponent<DangerStrip>();
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(strip->glow);
    EXPECT_FLOAT_EQ(strip->level, 0) << "nothing on the lane";
    // The resting brightness is kept for the end of the test, where the glow must be more than
    // twice as strong.
    const float rest = strip->glow->material().color().a;
    EXPECT_GT(rest, 0) << "the line shows before anything nears it";
    // Over all four columns: x from -1 to 3.
    EXPECT_FLOAT_EQ(strip->transform().position().x, 1);
    EXPECT_FLOAT_EQ(strip->transform().localScale().x, 4);

    // The box stands in the last column with a value of 1000, so that it gets to the line instead
    // of being shot away.
    placeBox({2.5f, 0.5f, 9}, 1000);
    float last = 0;
    bool rising = true;
    // The condition doubles as a probe: it compares the level with the previous frame's each time,
    // and last ends up holding the level in the frame the run ended.
    ASSERT_TRUE(h().stepUntil([&] {
        rising = rising && strip->level >= last;
        last = strip->level;
        return GameManager::isGameOver;
    }));
    EXPECT_TRUE(rising);
    EXPECT_GT(last, 0.9f);
    EXPECT_GT(strip->glow->material().color().a, 2 * rest);
}

TEST_F(Danger, TheStripFollowsTheLaneWidth) {
    boot();
    play();
    quietRun();
    SpawnBox::sizeLine = 7;
    h().step();
    DangerStrip* strip = h().findComponent<DangerStrip>();
    // Seven columns starting at x -1 reach to 6, and the middle of that is (-1 + 6) / 2 = 2.5.
    EXPECT_FLOAT_EQ(strip->transform().position().x, 2.5f);
    EXPECT_FLOAT_EQ(strip->transform().localScale().x, 7);
}

TEST_F(Danger, TheBoxThatGotThroughBlinks) {
    boot();
    play();
    quietRun();
    // The first box starts 7 units ahead, so it ends the run while the other is still well up the
    // lane.
    BoxScript& through = placeBox({2.5f, 0.5f, 2}, 1000);
    BoxScript& behind = placeBox({-0.5f, 0.5f, 9}, 1000);
    ASSERT_TRUE(h().stepUntil([] { return GameManager::isGameOver; }, 600));
    auto* feedback = through.getComponent<BoxFeedback>();
    ASSERT_NE(feedback, nullptr);
    EXPECT_TRUE(feedback->crossed());
    EXPECT_FALSE(behind.getComponent<BoxFeedback>()->crossed());
    // Materials are gathered over half a second because a single frame could catch either half of
    // a blink. A box that stayed lit or stayed dark would leave one of the two out of the set.
    std::set<const Material*> seen;
    for (int i = 0; i < 30; ++i) {
        h().step();
        seen.insert(through.rendererMain->sharedMaterial().get());
    }
    EXPECT_TRUE(seen.count(feedback->flash.get())) << "lit";
    EXPECT_TRUE(seen.count(through.bandMaterial().get())) << "and back to its band";
    EXPECT_EQ(behind.rendererMain->sharedMaterial(), behind.bandMaterial());
}

// The moment shows the points banked, "New best!" only for a new best, and gives way to the
// menu card by itself or at once on a tap or a key.
TEST_F(Danger, TheGameOverMomentGivesWayToTheCard) {
    enum class Skip { Wait, Tap, Space, Return };
    struct Case {
        Skip skip;
        std::int64_t best;
    };
    // The run scores 40, so a best of 10 is beaten and a best of 100 is not. The tap case is the
    // one that checks that "New best!" stays away.
    const Case cases[] = {{Skip::Wait, 10}, {Skip::Tap, 100}, {Skip::Space, 10}, {Skip::Return, 10}};
    for (const auto& c : cases) {
        SetUp();
        User::Instance().highScoreBrakka = c.best;
        boot();
        play();
        quietRun();
        // The score has to be in place before the flag goes up, because the next frame banks it
        // and writes it into the moment's text.
        GameManager::scoreUp = 40;
        GameManager::isGameOver = true;
        h().step();
        GameManager& m = manager();
        ASSERT_TRUE(shown(m.gameOverMoment));
        EXPECT_FALSE(shown(m.gameOver));
        EXPECT_EQ(m.momentPoints->text, "+40 banked");
        EXPECT_EQ(shown(m.momentBest), c.best < 40);
        EXPECT_EQ(SavedProgress::Instance().overallScore, 40) << "banked before the moment";
        switch (c.skip) {
            case Skip::Wait:
                // Halfway through, the moment must still stand. The second wait adds 0.05 s so
                // that it ends just past the limit and not on it.
                h().stepSeconds(m.momentSeconds * 0.5);
                EXPECT_TRUE(shown(m.gameOverMoment));
                h().stepSeconds(m.momentSeconds * 0.5 + 0.05);
                break;
            case Skip::Tap: tapWidget("gameOverMoment"); break;
            case Skip::Space: h().key(Key::Space); break;
            case Skip::Return: h().key(Key::Return); break;
        }
        EXPECT_FALSE(shown(m.gameOverMoment)) << static_cast<int>(c.skip);
        EXPECT_TRUE(shown(m.gameOver));
        EXPECT_TRUE(shown(m.highScoreText));
        EXPECT_TRUE(GameManager::isGameOver) << "the key that cut it short did not start a run";
    }
}

TEST_F(Danger, ARunLeftOnAnEarlierVisitHasNoMoment) {
    boot();
    play();
    h().key(Key::Escape);
    // It takes two presses to get from a run in progress to the main menu.
    h().key(Key::Escape);
    ASSERT_EQ(h().sceneName(), "MainMenu");
    // SetUp() is left out on purpose: the harness and the static values of the abandoned run stay,
    // as they would for a player coming back from the menu. The card must then show at once, with
    // no moment before it.
    boot();
    EXPECT_FALSE(shown(manager().gameOverMoment));
    EXPECT_TRUE(shown(manager().gameOver));
}

}  // namespace
}  // namespace sextet::brakka::test
