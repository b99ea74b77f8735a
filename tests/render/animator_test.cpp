/*
 * Drives animators through scripted frames and checks the current state, its normalised time and
 * the effects on scale, fade and callbacks. Scene builders add the states, loadScene runs the
 * builder, and the tests then fire triggers, set flags or call play() and advance the harness
 * clock. Triggers and flags are acted on in a later frame, so a step must follow them, while
 * play() changes the state at once. Timings are chosen to land clearly before or after a clip's
 * end rather than on it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/render/animator.hpp"
#include "engine/render/renderer.hpp"
#include "tests/harness/harness.hpp"

using namespace sextet;
using namespace sextet::test;

namespace {

// A tile-like animator: an idle state and two triggered states that return to it.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The builder fills anim and sprite when the scene loads, so both are null until loadScene
        // below has run. The scene owns the objects, and the fixture only points at them.
        SceneManager::registerScene("AnimatorTest", [this](Scene&) {
            auto& go = GameObject::create("Tile");
            anim = &go.addComponent<Animator>();
            anim->addState({.name = "idle", .duration = 1, .clipCount = 0});
            anim->addTriggeredState("born", {.name = "born", .duration = 0.2f, .effect = AnimEffect::PopIn}, "idle");
            anim->addTriggeredState("fusion", {.name = "fusion", .duration = 0.3f, .effect = AnimEffect::ScalePulse}, "idle");
            // The sprite sits on a child of the animated object, so the fade test can show that an
            // effect reaches down the hierarchy.
            sprite = &GameObject::create("Label", &go.transform()).addComponent<SpriteRenderer>();
        });
        ASSERT_TRUE(h.loadScene("AnimatorTest"));
    }
    Harness h;
    Animator* anim = nullptr;
    SpriteRenderer* sprite = nullptr;
};

TEST_F(AnimatorTest, TriggerEntersItsStateOnceAndReturnsWhenTheClipEnds) {
    h.step();
    EXPECT_EQ(anim->currentStateName(), "idle");
    anim->setTrigger("born");
    h.step();
    EXPECT_EQ(anim->currentStateName(), "born");
    EXPECT_FALSE(anim->isTriggerSet("born")) << "taking the transition consumes the trigger";
    h.stepSeconds(0.1);
    EXPECT_EQ(anim->currentStateName(), "born");
    // Together with the 0.1 s before it, this makes 0.25 s, past the 0.2 s of the clip.
    h.stepSeconds(0.15);
    EXPECT_EQ(anim->currentStateName(), "idle");
}

TEST_F(AnimatorTest, TriggerFiredAgainRestartsTheStateFromItsStart) {
    anim->setTrigger("fusion");
    h.stepSeconds(0.2);
    ASSERT_EQ(anim->currentStateName(), "fusion");
    // About 0.2 s of a 0.3 s clip has passed, near 0.67. The drop below 0.1 after the second
    // trigger can only come from a restart, as the state name stays the same.
    EXPECT_GT(anim->normalizedTime(), 0.5f);
    anim->setTrigger("fusion");
    h.step();
    EXPECT_EQ(anim->currentStateName(), "fusion");
    EXPECT_LT(anim->normalizedTime(), 0.1f);
}

TEST_F(AnimatorTest, UnusedTriggerStaysSetUntilReset) {
    Animator& a = *anim;
    a.addTransition({.from = "born", .to = "fusion", .trigger = "merge"});
    a.setTrigger("merge");   // only taken from "born"
    h.step(3);
    EXPECT_EQ(a.currentStateName(), "idle");
    EXPECT_TRUE(a.isTriggerSet("merge"));
    a.setTrigger("born");
    // Two frames are needed: one takes idle to born, the next uses the waiting merge trigger to go
    // on to fusion.
    h.step(2);
    EXPECT_EQ(a.currentStateName(), "fusion") << "the waiting trigger fires as soon as its state is reached";
    a.setTrigger("merge");
    a.resetTrigger("merge");
    EXPECT_FALSE(a.isTriggerSet("merge"));
}

TEST_F(AnimatorTest, PlayJumpsToTheStateFromItsStartAndUnknownNamesChangeNothing) {
    anim->play("fusion");
    EXPECT_EQ(anim->currentStateName(), "fusion");
    h.stepSeconds(0.15);
    // Playing the state that is already current still rewinds it. No frame runs before the check,
    // so the time is exactly 0.
    anim->play("fusion");
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.0f);
    // The third argument is the normalised time to start at, here halfway through the clip.
    anim->play("fusion", 0, 0.5f);
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.5f);
    anim->play("no such state");
    EXPECT_EQ(anim->currentStateName(), "fusion");
    EXPECT_TRUE(h.log().contains("no state 'no such state'"));
}

TEST_F(AnimatorTest, ClipCountOfTheCurrentStateOnLayerZero) {
    struct Case {
        const char* what;
        std::function<void()> setup;
        int layer;
        int expected;
    };
    const Case cases[] = {
        {"state with a clip", [&] { anim->play("born"); }, 0, 1},
        {"state without motion", [&] { anim->play("idle"); }, 0, 0},
        {"another layer", [&] { anim->play("born"); }, 1, 0},
        {"animator disabled", [&] { anim->play("born"); anim->setEnabled(false); }, 0, 0},
        {"object inactive", [&] { anim->play("born"); anim->gameObject().setActive(false); }, 0, 0},
    };
    // The last two cases leave the animator disabled or its object inactive, so both are switched
    // on again first. The setup has to come afterwards, because reactivating the object puts the
    // animator back in its default state and would undo an earlier play().
    for (const auto& c : cases) {
        anim->setEnabled(true);
        anim->gameObject().setActive(true);
        c.setup();
        EXPECT_EQ(anim->currentClipCount(c.layer), c.expected) << c.what;
    }
}

TEST_F(AnimatorTest, PopInGrowsFromNothingAndEndsAtTheBaseScale) {
    // The base scale is 2 rather than 1, so a pop that ended at a fixed scale of 1 would fail.
    anim->transform().setLocalScale({2, 2, 2});
    anim->setTrigger("born");
    h.step();
    EXPECT_LT(anim->transform().localScale().x, 1.0f);
    float peak = 0;
    // At 60 frames a second, 30 steps are 0.5 s, enough for the 0.2 s pop to finish and idle to
    // take over. The peak is gathered on every frame because the overshoot is gone by the end.
    for (int i = 0; i < 30; ++i) {
        h.step();
        peak = std::max(peak, anim->transform().localScale().x);
    }
    EXPECT_GT(peak, 2.0f) << "a pop overshoots a little";
    EXPECT_EQ(anim->currentStateName(), "idle");
    // Compared exactly: the scale must be put back, not merely approached.
    EXPECT_EQ(anim->transform().localScale(), Vec3(2, 2, 2));
}

TEST_F(AnimatorTest, FadeReachesTheRenderersBelowAndAPlainStateRestoresThem) {
    anim->addState({.name = "gone", .duration = 0.25f, .effect = AnimEffect::FadeOut});
    anim->play("gone");
    EXPECT_FLOAT_EQ(sprite->fadeAlpha(), 1.0f);
    // Twice the length of the clip. The state has no way out, so it stays current and holds its
    // final alpha.
    h.stepSeconds(0.5);
    EXPECT_FLOAT_EQ(sprite->fadeAlpha(), 0.0f) << "a finished fade-out stays hidden";
    anim->play("idle");
    EXPECT_FLOAT_EQ(sprite->fadeAlpha(), 1.0f);
}

// The builder calls play() before any frame has run. Starting the animator must not put it back
// into idle, the state added first.
TEST(AnimatorStart, AStatePlayedBeforeTheFirstFrameStands) {
    Harness h;
    Animator* a = nullptr;
    SceneManager::registerScene("AnimatorStart", [&](Scene&) {
        a = &GameObject::create("Intro").addComponent<Animator>();
        a->addState({.name = "idle"});
        a->addState({.name = "InitGame", .duration = 1});
        a->play("InitGame");
    });
    ASSERT_TRUE(h.loadScene("AnimatorStart"));
    EXPECT_EQ(a->currentStateName(), "InitGame");
    EXPECT_EQ(a->currentClipCount(), 1);
}

TEST_F(AnimatorTest, AFunctionStateSeesItsNormalisedTimeAndOneOnLeaving) {
    std::vector<float> seen;
    anim->addTriggeredState("wave", {.name = "wave", .duration = 0.5f, .evaluate = [&](float t) { seen.push_back(t); }},
                            "idle");
    h.step();
    anim->setTrigger("wave");
    h.step();
    ASSERT_EQ(anim->currentStateName(), "wave");
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), 0.0f) << "entered at its start";
    h.stepSeconds(0.25);
    // Half of the 0.5 s clip has passed. One frame is 1/60 s, or about 0.033 of the clip, so the
    // tolerance allows for being a single frame off.
    EXPECT_NEAR(seen.back(), 0.5f, 0.04f);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    h.stepSeconds(0.3);
    EXPECT_EQ(anim->currentStateName(), "idle");
    // Frames need not land on the clip's end, so the exact 1 comes from a separate closing call. A
    // function can rely on it to set its final pose.
    EXPECT_EQ(seen.back(), 1.0f) << "the last call is the state's end";
    const std::size_t calls = seen.size();
    h.step(3);
    EXPECT_EQ(seen.size(), calls) << "a state that is not playing is not evaluated";
}

TEST_F(AnimatorTest, ALoopingFunctionStateWrapsAndAThrowingOneIsLogged) {
    std::vector<float> seen;
    anim->addState({.name = "spin", .duration = 0.2f, .loop = true, .evaluate = [&](float t) {
                        seen.push_back(t);
                        // The sample is stored before the throw, so the size is 3 only once and
                        // later calls go through. That is why exactly one error is expected below,
                        // and the state keeps playing after it.
                        if (seen.size() == 3) throw std::runtime_error("bad curve");
                    }});
    anim->play("spin");
    h.stepSeconds(0.5);
    EXPECT_EQ(anim->currentStateName(), "spin");
    // The second sample is the yardstick because the first is at the start, and nothing could be
    // smaller than 0. A later value below it means the time went round.
    EXPECT_TRUE(std::any_of(seen.begin() + 1, seen.end(), [&](float t) { return t < seen[1]; })) << "wrapped";
    // A looping state never reports 1, unlike the closing call of a state that ends.
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](float t) { return t >= 0 && t < 1; }));
    EXPECT_TRUE(h.log().contains("animator state 'spin' of 'Tile' failed: bad curve"));
    EXPECT_EQ(h.log().count(LogLevel::Error), 1);
}

TEST_F(AnimatorTest, BeingEnabledAgainRestartsInTheDefaultStateKeepingFlags) {
    anim->setBool("unused", true);
    // Leaves the default state first, or finding idle afterwards would not show a restart.
    anim->play("fusion");
    anim->gameObject().setActive(false);
    anim->gameObject().setActive(true);
    EXPECT_EQ(anim->currentStateName(), "idle");
    EXPECT_TRUE(anim->getBool("unused"));
}

TEST(AnimatorFlags, FlagSwitchesBetweenItsTwoStatesAndPlayedStatesReturn) {
    Harness h;
    Animator* a = nullptr;
    SceneManager::registerScene("AnimatorFlags", [&](Scene&) {
        a = &GameObject::create("Panel").addComponent<Animator>();
        a->addFlagStates("show", {.name = "Shown", .duration = 0.5f, .effect = AnimEffect::FadeIn},
                         {.name = "Hidden", .duration = 0.5f, .effect = AnimEffect::FadeOut});
        a->addState({.name = "Pum", .duration = 0.2f, .effect = AnimEffect::ScalePulse});
        a->addTransition({.from = "Pum", .to = "Shown", .atEnd = true});
    });
    ASSERT_TRUE(h.loadScene("AnimatorFlags"));
    // The flag starts out false, so the animator begins in the second of the two states.
    EXPECT_EQ(a->currentStateName(), "Hidden");
    a->setBool("show", true);
    h.step();
    EXPECT_EQ(a->currentStateName(), "Shown");
    // Show is still true here, and Pum has its own way back to Shown at its end. At 0.1 s the 0.2
    // s clip is still running, and at 0.3 s it is over.
    a->play("Pum");
    h.stepSeconds(0.1);
    EXPECT_EQ(a->currentStateName(), "Pum") << "the flag does not cut a played state short";
    h.stepSeconds(0.2);
    EXPECT_EQ(a->currentStateName(), "Shown");
    a->setBool("show", false);
    h.step();
    EXPECT_EQ(a->currentStateName(), "Hidden");
    EXPECT_FALSE(h.log().contains("has no flag")) << "flags named by transitions are known";
    // The letters are swapped on purpose: no transition names this flag, so setting it has to be
    // logged.
    a->setBool("shwo", true);
    EXPECT_TRUE(h.log().contains("has no flag named 'shwo'"));
}

TEST(AnimatorTime, ScaledByDefaultUnscaledOnRequest) {
    Harness h;
    Animator *scaled = nullptr, *unscaled = nullptr;
    SceneManager::registerScene("AnimatorTime", [&](Scene&) {
        // Both animators get the same looping state, so the one flag set below is their only
        // difference.
        for (Animator** slot : {&scaled, &unscaled}) {
            *slot = &GameObject::create("A").addComponent<Animator>();
            (*slot)->addState({.name = "run", .duration = 1, .loop = true});
        }
        unscaled->unscaledTime = true;
    });
    ASSERT_TRUE(h.loadScene("AnimatorTime"));
    Time::setTimeScale(0);
    h.step(30);
    EXPECT_FLOAT_EQ(scaled->normalizedTime(), 0.0f);
    // Thirty frames of 1/60 s are 0.5 s, half of the 1 s clip, even though scaled time stands
    // still.
    EXPECT_NEAR(unscaled->normalizedTime(), 0.5f, 1e-3f);
    // The time scale is set through a static call, not on this harness, so it is put back to 1 for
    // whatever runs next.
    Time::setTimeScale(1);
}

}  // namespace
