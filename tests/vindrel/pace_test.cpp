// Vindrel's timing at the frame rates of real screens: the Free mode's score steps and the
// spawns keep their phase, the spinning cross turns by the second, and the moving parts slow
// once with the time scale.
#include <cmath>
#include <vector>

#include "games/vindrel/auto_rotate.hpp"
#include "games/vindrel/obstacle_dynamic.hpp"
#include "games/vindrel/obstacles_manager.hpp"
#include "tests/vindrel/vindrel_fixture.hpp"

namespace sextet::vindrel::test {
namespace {

constexpr double kRates[] = {30, 60, 144};

// A step 1 s after the start, then every 0.25 s from the last one's due time: 37 by 10.1 s,
// each on the first frame at or past its due time.
TEST_F(VindrelTest, FreeModeScoreStepsEveryQuarterSecondAtAnyFrameRate) {
    for (double fps : kRates) {
        SCOPED_TRACE(fps);
        bootAt(fps, GameMode::Free);
        om().StartObstacles = false;
        gm().StartGame();
        const double started = Time::time();
        std::vector<double> steps;
        int last = 0;
        while (Time::time() < started + 10.1) {
            h().step();
            if (gm().progressiveScore == last) continue;
            steps.push_back(Time::time() - started);
            last = gm().progressiveScore;
        }
        ASSERT_EQ(steps.size(), 37u);
        for (std::size_t k = 0; k < steps.size(); ++k) {
            const double due = 1.0 + 0.25 * static_cast<double>(k);
            EXPECT_GE(steps[k], due - 1e-4) << k;
            EXPECT_LT(steps[k], due + 1 / fps + 1e-4) << k;
        }
    }
}

// Each holder follows the last one by its wait plus the loop's 60 fps frame, counted from the
// last one's due time: the spawns stay within a frame of their schedule however long the run.
TEST_F(VindrelTest, SpawnsKeepTheirScheduleAtAnyFrameRate) {
    for (double fps : kRates) {
        SCOPED_TRACE(fps);
        bootAt(fps);
        gm().StartGame();
        box().gameObject().setActive(false);   // nothing ends the run
        int slot = om().CurrentPoolObject;
        double first = -1, due = 0;
        int spawns = 0;
        for (int frame = 0; spawns < 8 && frame < 30 * static_cast<int>(fps); ++frame) {
            h().step();
            if (om().CurrentPoolObject == slot) continue;
            slot = om().CurrentPoolObject;
            if (first < 0) first = Time::time();
            EXPECT_NEAR(Time::time() - first, due, 1 / fps + 1e-4) << "spawn " << spawns;
            due += om().nextWait() + 1.0 / 60;   // the wait the loop took after this spawn
            ++spawns;
        }
        EXPECT_EQ(spawns, 8);
    }
}

// A part set spinning by To x Lerp degrees a frame at 60 fps: 1.5 x 60 = 90 degrees a second
// at every rate, and a tenth of that in slow motion.
TEST(VindrelParts, TheSpinningCrossTurnsByTheSecond) {
    for (double fps : kRates) {
        for (float scale : {1.0f, 0.1f}) {
            SCOPED_TRACE(::testing::Message() << fps << " fps, time scale " << scale);
            sextet::test::Harness h(sextet::test::HarnessOptions{.frameTime = 1 / fps});
            GameObject& spin = GameObject::create("Spinner");
            GameObject& hub = GameObject::create("Hub", &spin.transform());
            spin.setActive(false);
            DynamicInfo turn;
            turn.Transform = &hub;
            turn.Rotation.Enable = true;
            turn.Rotation.AutoRotate = true;
            turn.Rotation.To = {0, 0, 1.5f};
            turn.Rotation.Lerp = 1.0f;
            spin.addComponent<ObstacleDynamic>().Objects.push_back(turn);
            spin.setActive(true);
            Time::setTimeScale(scale);
            h.step(static_cast<int>(std::lround(fps / 3)));   // a third of a real second
            EXPECT_NEAR(angleBetween(identityQuat(), hub.transform().localRotation()), 30.0f * scale, 0.05f);
        }
    }
}

// The sweeping bar covers the same ground in the same game time whatever the time scale: slow
// motion slows it once, through the game time, not twice.
TEST(VindrelParts, SlowMotionSlowsTheSweepingBarOnce) {
    std::vector<float> reached;
    for (float scale : {1.0f, 0.1f}) {
        sextet::test::Harness h;
        GameObject& sweep = GameObject::create("Sweeper");
        GameObject& bar = GameObject::create("Bar", &sweep.transform());
        sweep.setActive(false);
        DynamicInfo info;
        info.Transform = &bar;
        info.Position.Enable = true;
        info.Position.To = {4, 0, 0};
        info.Position.Lerp = 2.5f;
        sweep.addComponent<ObstacleDynamic>().Objects.push_back(info);
        sweep.setActive(true);
        Time::setTimeScale(scale);
        h.step(static_cast<int>(std::lround(30 / scale)));   // half a second of game time
        reached.push_back(bar.transform().localPosition().x);
    }
    EXPECT_GT(reached[0], 2.0f);
    EXPECT_NEAR(reached[1], reached[0], 0.1f);
}

}  // namespace
}  // namespace sextet::vindrel::test
