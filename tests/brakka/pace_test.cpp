// What moves by itself in Brakka covers the same ground in the same game time at 30, 60 and
// 144 frames a second (the design's steps a frame are those of 60 fps): the sweeping and
// bobbing boxes, the clear-all sweep, the turret's shots and the pick-ups' spin.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics3d/physics3d.hpp"
#include "games/brakka/bonuses.hpp"
#include "tests/brakka/brakka_fixture.hpp"

namespace sextet::brakka::test {
namespace {

constexpr double kRates[] = {30, 60, 144};

class Pace : public BrakkaTest {
protected:
    void runAt(double fps, std::int64_t speedLevel = 1) {
        atFrameRate(fps);
        SavedProgress::Instance().speedLevel = speedLevel;
        boot();
        play();
        holdRows();
        clearLane();
        // The turret stays out of the way: no box can end the run.
        for (GameObject* go : GameObject::findGameObjectsWithTag(tags::Player))
            for (auto* c : go->getComponentsInChildren<BoxCollider>(true)) c->setEnabled(false);
    }
};

// 0.015 units a frame sideways, 0.015 of the way a frame up and down, at 60 fps: 0.9 units a
// second, and 6 - 6 x 0.985^60 of the way from 0.5 toward 6.5 in the first second.
TEST_F(Pace, SweepingAndBobbingBoxesMoveByTheSecond) {
    for (double fps : kRates) {
        SCOPED_TRACE(fps);
        runAt(fps);
        BoxScript& sweeper = placeBox({2.5f, 0.5f, 14}, 50, tags::Moving_Box);
        BoxScript& bobber = placeBox({1.5f, 0.5f, 14}, 50, tags::DownUp_Box);
        GameManager::boxSpeed = 0;   // they stay where the test watches
        const float x0 = sweeper.transform().position().x;
        const float y0 = bobber.transform().position().y;
        h().stepSeconds(1.0);
        EXPECT_NEAR(sweeper.transform().position().x, x0 - 0.9f, 1e-3f);
        EXPECT_NEAR(bobber.transform().position().y, 6.5f - (6.5f - y0) * std::pow(0.985f, 60.0f), 1e-3f);
    }
}

// 2 units a frame from -8 to 20 at 60 fps: fourteen frames, 0.233 s, at every rate (within
// the frame that sees it arrive).
TEST_F(Pace, TheClearAllSweepTakesTheSameTime) {
    for (double fps : kRates) {
        SCOPED_TRACE(fps);
        runAt(fps);
        BonusManager::INSTANCE()->setBonusDestroyAllBox();
        const float start = Time::time();
        ASSERT_TRUE(h().stepUntil([] { return !BonusManager::bonusDestroyAllBox; }, 200));
        EXPECT_GE(Time::time() - start, 14.0 / 60 - 1e-4);
        EXPECT_LT(Time::time() - start, 14.0 / 60 + 1 / fps + 1e-4);
    }
}

// -3 degrees a frame at 60 fps: a quarter turn in half a second.
TEST_F(Pace, PickUpsSpinByTheSecond) {
    for (double fps : kRates) {
        SCOPED_TRACE(fps);
        runAt(fps);
        GameObject& bonus = placeBonus({1.5f, 0.5f, 14});
        h().step();
        RotateBonus* spin = bonus.getComponentInChildren<RotateBonus>();
        ASSERT_NE(spin, nullptr);
        const Quat before = spin->transform().localRotation();
        h().stepSeconds(0.5);
        EXPECT_NEAR(angleBetween(before, spin->transform().localRotation()), 90.0f, 0.05f);
    }
}

// A second of play gives as many shots as intervals fit in it, whatever the frame rate; the
// interval 0 of the top levels is 60 shots a second, as a shot every frame at 60 fps was.
TEST_F(Pace, TheTurretFiresByTheSecond) {
    const struct {
        std::int64_t speedLevel;
        int shots;
    } levels[] = {{1, 2}, {21, 6}, {22, 18}, {29, 60}};   // 0.4 s, 0.15 s, 0.0532 s, every 1/60 s
    for (double fps : kRates) {
        for (const auto& level : levels) {
            SCOPED_TRACE(::testing::Message() << fps << " fps, level " << level.speedLevel);
            runAt(fps, level.speedLevel);
            const int first = ballCount();
            h().stepSeconds(1.0);
            // Balls fly 10 units a second and end past z = 15: a second's shots are all in flight.
            EXPECT_EQ(ballCount() - first, level.shots);
        }
    }
}

// Shots due within one frame leave together, each as far along as it has flown since it was
// due: at 30 fps the top level's two balls of a frame are a sixth of a unit apart.
TEST_F(Pace, ShotsDueInOneFrameFlyAsFarAsTheirLateness) {
    runAt(30, 29);
    h().step(3);
    std::vector<float> z;
    for (auto& o : SceneManager::activeScene().objects())
        if (o->activeInHierarchy() && o->getComponent<BallScript>()) z.push_back(o->transform().position().z);
    std::sort(z.begin(), z.end());
    ASSERT_GE(z.size(), 2u);
    EXPECT_NEAR(z[1] - z[0], 10.0f / 60, 1e-3f);   // this frame's pair, not yet moved by physics
}

}  // namespace
}  // namespace sextet::brakka::test
