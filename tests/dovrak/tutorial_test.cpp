// The three held gestures of the tutorial, its stored flag, and the first drop after it.
#include "engine/ui/selectable.hpp"
#include "games/dovrak/rules/obstacle.hpp"
#include "tests/dovrak/dovrak_fixture.hpp"

namespace sextet::dovrak::test {
namespace {

using Level = TutorialController::Level;

// Adds to the shared fixture quick access to the tutorial and its label, and a gesture helper.
// Both lookups run again on each call, so they still find the right objects after the scene is
// replaced.
class DovrakTutorial : public DovrakTest {
protected:
    TutorialController& tutorial() { return *h().findComponent<TutorialController>(); }
    ui::Text& label() { return *h().find("Canvas/ScoreLabel")->getComponent<ui::Text>(); }
    // Presses one finger per x in the same frame, so {100, 900} counts as holding both sides.
    // Numbering restarts at 0 for the releases so that each lift matches its press. The two
    // closing frames let the lift and the label change land before the caller checks them.
    void hold(std::initializer_list<float> xs, double seconds) {
        int finger = 0;
        for (float x : xs) h().press({x, 400}, finger++);
        h().stepSeconds(seconds);
        finger = 0;
        for (float x : xs) h().release({x, 400}, finger++);
        h().step(2);
    }
};

TEST_F(DovrakTutorial, EachStepWaitsForItsGestureHeldOverASecond) {
    boot(true);
    h().step();
    ASSERT_TRUE(TutorialController::isRunning);
    EXPECT_EQ(generator().state, ObstacleGenerator::State::tutorial);
    EXPECT_EQ(label().text, "Hold the left side, or Left / A, to move left") << "no finger yet: the desktop words";

    // 0.9 s on the left, then a second finger on the right: the count starts again.
    h().press({100, 400}, 0);
    // 0.9 s stays short of the one second a step needs, so the level must not change yet.
    h().stepSeconds(0.9);
    EXPECT_EQ(tutorial().currentLevel, Level::left);
    EXPECT_NEAR(tutorial().touchTime, 0.9f, 0.05f);
    h().press({900, 400}, 1);
    h().step(3);
    EXPECT_EQ(tutorial().currentLevel, Level::left);
    // The timer is compared exactly with zero: while both sides are down it does not grow, rather
    // than restarting once and counting on.
    EXPECT_EQ(tutorial().touchTime, 0.0f);
    EXPECT_EQ(label().text, "Tap and hold left side of screen to move left") << "a finger touched: the touch words";
    h().release({900, 400}, 1);
    h().stepSeconds(0.5);
    EXPECT_EQ(tutorial().currentLevel, Level::left) << "0.9 + 0.5 s in two holds is not one hold";
    // Finger 0 has stayed down since the second finger lifted, so 0.5 + 0.6 = 1.1 s is one
    // unbroken hold and passes the step.
    h().stepSeconds(0.6);
    EXPECT_EQ(tutorial().currentLevel, Level::right);
    h().release({100, 400}, 0);
    h().step(2);
    EXPECT_EQ(label().text, "Tap and hold right side of screen to move right");

    hold({900}, 1.1);
    EXPECT_EQ(tutorial().currentLevel, Level::both);
    EXPECT_EQ(label().text, "Tap and hold both sides of screen to split");
    EXPECT_EQ(generator().spikesGenerated, 0) << "nothing falls during the tutorial";
    EXPECT_EQ(Prefs::getInt("tutorial", 1), 1);

    hold({100, 900}, 1.1);
    EXPECT_FALSE(TutorialController::isRunning);
    EXPECT_EQ(label().text, "0");
    // The fallback here is 1, so a 0 can only come from a value the tutorial stored.
    EXPECT_EQ(Prefs::getInt("tutorial", 1), 0);
}

TEST_F(DovrakTutorial, FirstDropComesAfterTheTutorialAndNextVisitSkipsIt) {
    boot(true);
    removePlayer();   // nothing may end the run while the drops are watched
    hold({100}, 1.1);
    hold({900}, 1.1);
    int frames = 0;
    // Pressed by hand instead of through hold(), which would run on past the end of the tutorial
    // and make the start of the measured delay late.
    h().press({100, 400}, 0);
    h().press({900, 400}, 1);
    while (TutorialController::isRunning && frames++ < 200) h().step();
    // The loop also stops at its cap of 200 frames, about 3.3 s, so the end of the tutorial has to
    // be confirmed before its time is used.
    ASSERT_FALSE(TutorialController::isRunning);
    const double ended = Time::time();
    auto drops = watchDrops(1);
    ASSERT_EQ(drops.size(), 1u);
    // The 1e-4 absorbs rounding in the summed frame times. The upper bound adds two frames of 1/60
    // s, since a drop can only appear on a frame boundary.
    EXPECT_GE(drops[0].time - ended, kFirstDropDelay - 1e-4);
    EXPECT_LE(drops[0].time - ended, kFirstDropDelay + 2.0 / 60.0 + 1e-4);
    h().release({100, 400}, 0);
    h().release({900, 400}, 1);

    // The stored flag means the next visit drops 1.8 s after entry.
    revisit();
    EXPECT_FALSE(TutorialController::isRunning);
    const double entry = Time::time();
    drops = watchDrops(1);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_GE(drops[0].time - entry, kFirstDropDelay - 1e-4);
    EXPECT_LE(drops[0].time - entry, kFirstDropDelay + 2.0 / 60.0 + 1e-4);
}

TEST_F(DovrakTutorial, SettingsToggleBringsTheTutorialBack) {
    boot(false);
    EXPECT_FALSE(TutorialController::isRunning);
    killPlayer();
    h().stepSeconds(0.5);   // the panel pops in
    tapWidget("ButtonSettings");
    EXPECT_FALSE(h().findAny("ScorePanel")->activeSelf());
    auto* toggle = h().findAny("ToggleTutorial")->getComponent<ui::Toggle>();
    EXPECT_FALSE(toggle->isOn()) << "the toggle shows the stored switch";
    EXPECT_TRUE(h().findAny("ToggleMusic")->getComponent<ui::Toggle>()->isOn());
    tapWidget("ToggleTutorial");
    EXPECT_TRUE(toggle->isOn());
    // The fallback is 0 this time, so reading 1 proves that the tap wrote the switch and did not
    // only flip the widget.
    EXPECT_EQ(Prefs::getInt("tutorial", 0), 1);
    tapWidget("ButtonBack");
    tapWidget("ButtonPlay");
    h().step();
    EXPECT_TRUE(TutorialController::isRunning) << "the replay starts with the tutorial";
    EXPECT_EQ(generator().state, ObstacleGenerator::State::tutorial);
}

}  // namespace
}  // namespace sextet::dovrak::test
