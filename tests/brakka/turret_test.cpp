// The turret and its balls in the scene: barrels, dragging and its limits, hits and scoring,
// where balls end, and choices the templates do not know.
#include "engine/camera/camera.hpp"
#include "tests/brakka/brakka_fixture.hpp"

namespace sextet::brakka::test {
namespace {

using Turret = BrakkaTest;

// The screen point whose world x, at the turret's depth, is `x` (the drag's own projection).
Vec2 screenAt(float x) {
    // Depth here is the distance from the camera to the plane z = 0. At one fixed depth the world
    // x grows linearly with the pixel x, so two samples, at pixels 0 and 100, are enough to invert
    // the mapping. If they gave x = -1 and x = -0.5, then x = 1 would lie at 2 / 0.5 * 100 = pixel
    // 400.
    Camera* cam = Camera::main();
    const float depth = 0 - cam->transform().position().z;
    const Vec3 left = cam->screenToWorldPoint({0, 0, depth});
    const Vec3 right = cam->screenToWorldPoint({100, 0, depth});
    return {(x - left.x) / (right.x - left.x) * 100, 400};
}

TEST_F(Turret, EveryBarrelFiresABall) {
    for (int barrels = 1; barrels <= 5; ++barrels) {
        SetUp();
        SavedProgress::Instance().countShotPlayer = barrels;
        boot();
        play();
        holdRows();
        clearLane();
        // The first shot leaves at once; the next one is 0.4 s away.
        EXPECT_EQ(ballCount(), barrels) << barrels;
        Player* p = player();
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(p->spawnBallplace);
        EXPECT_EQ(p->spawnBallplace->name(), "Gun_" + std::to_string(barrels));
        EXPECT_TRUE(p->spawnBallplace->activeInHierarchy());
        EXPECT_FALSE(p->transform().find(barrels == 1 ? "Gun/Gun_2" : "Gun/Gun_1")->gameObject().activeSelf())
            << "only the chosen gun shows";
    }
}

TEST_F(Turret, TheShotIntervalFollowsTheSpeedLevel) {
    SavedProgress::Instance().speedLevel = 11;   // 0.275 s
    boot();
    play();
    holdRows();
    clearLane();
    EXPECT_NEAR(player()->timeSpawnBall, 0.275f, 1e-5);
    const int first = ballCount();
    h().stepSeconds(1.0);
    // Balls fly 10 units a second and end past z = 15, so within a second all are counted.
    EXPECT_EQ(ballCount() - first, 3);
}

TEST_F(Turret, DraggingMovesOneAndAHalfTimesTheFingerAndClamps) {
    boot();
    play();
    holdRows();
    clearLane();
    Player* p = player();
    ASSERT_NE(p, nullptr);
    const float x0 = p->transform().position().x;
    // The turret eases after the finger; a moment later it stands where the drag put it.
    h().drag(screenAt(1.0f), screenAt(1.4f), 4);
    h().stepSeconds(0.5);
    EXPECT_NEAR(p->transform().position().x, x0 + 0.6f, 1e-3);
    struct Case {
        float to, x;
    };
    const Case cases[] = {{-20, -0.5f}, {20, 2.65f}};
    for (const auto& c : cases) {
        h().drag(screenAt(1.0f), screenAt(c.to), 4);
        h().stepSeconds(0.5);
        EXPECT_FLOAT_EQ(p->transform().position().x, c.x) << c.to;
        EXPECT_FLOAT_EQ(p->transform().position().y, 0.2f);
    }
    p->endRightMove += 1;   // a widening
    h().drag(screenAt(1.0f), screenAt(20), 4);
    h().stepSeconds(0.5);
    EXPECT_FLOAT_EQ(p->transform().position().x, 3.65f);
}

// A jump of the pointer is followed over a short time, the same at any frame rate: the turret
// does not leap across the lane in one frame (a stream would spray across it).
TEST_F(Turret, TheTurretFollowsAJumpSmoothlyAtAnyFrameRate) {
    std::vector<float> after;
    for (double fps : {30.0, 60.0, 120.0}) {
        const double frame = 1.0 / fps;
        atFrameRate(fps);
        boot();
        play();
        quietRun();
        Player* p = player();
        ASSERT_NE(p, nullptr);
        const float x0 = p->transform().position().x;
        h().press(screenAt(1.0f));
        h().step();
        h().move(screenAt(0.0f));   // 1.5 units to the left at once
        h().step();
        const float first = p->transform().position().x;
        EXPECT_LT(first, x0) << frame;
        EXPECT_GT(first, x0 - 1.5f + 0.3f) << "no leap in one frame at " << frame;
        h().step(static_cast<int>(std::lround(0.1 / frame)) - 1);   // 0.1 s after the jump
        after.push_back(p->transform().position().x - x0);
        h().stepSeconds(0.5);
        EXPECT_NEAR(p->transform().position().x, x0 - 1.5f, 1e-3) << frame;
        h().release(screenAt(0.0f));
        h().step();
    }
    for (float a : after) EXPECT_NEAR(a, after[1], 0.02f) << "the same way at any frame rate";
}

TEST_F(Turret, ABoxOfThreeHitWithPowerFiveScoresThree) {
    SavedProgress::Instance().powerLevel = 5;
    boot();
    play();
    holdRows();
    clearLane();
    h().step(30);   // the balls of the first shots fly off
    GameManager::scoreUp = 0;
    BoxScript& box = placeBox({1.05f, 0.5f, 3}, 3);
    Ref<BoxScript> ref(box);
    ASSERT_TRUE(h().stepUntil([&] { return !ref || ref->pointNumber < 3; }, 120));
    EXPECT_EQ(GameManager::scoreUp, 3);
    EXPECT_EQ(ref ? ref->pointNumber : -2, -2);
    h().step();
    EXPECT_FALSE(ref) << "it breaks in the next frame";
}

TEST_F(Turret, ScoresTimesTheMultiplier) {
    User::Instance().bonusPoint = 3;
    User::Instance().saveUser();
    boot();
    play();
    holdRows();
    clearLane();
    h().step(30);
    GameManager::scoreUp = 0;
    BoxScript& box = placeBox({1.05f, 0.5f, 3}, 2);
    Ref<BoxScript> ref(box);
    ASSERT_TRUE(h().stepUntil([&] { return !ref; }, 200));
    EXPECT_EQ(GameManager::scoreUp, 6);
}

TEST_F(Turret, ABoxReachingTheTurretsLineEndsTheRunInAnyColumn) {
    for (float column : {-0.5f, 2.5f}) {
        SetUp();
        boot();
        play();
        holdRows();
        clearLane();
        placeBox({column, 0.5f, 2}, 1000);
        ASSERT_TRUE(h().stepUntil([] { return GameManager::isGameOver; }, 120)) << column;
        h().step(2);
        EXPECT_EQ(player(), nullptr);
        EXPECT_EQ(ballCount(), 0) << "balls vanish when the run ends";
    }
}

TEST_F(Turret, BallsEndPastTheFarEnd) {
    boot();
    play();
    holdRows();
    clearLane();
    h().step(1);
    ASSERT_GT(ballCount(), 0);
    float farthest = 0;
    for (int i = 0; i < 120; ++i) {
        h().step();
        // Balls already marked for destruction are skipped, since they can still be in the scene's
        // list.
        for (auto& o : SceneManager::activeScene().objects())
            if (!o->isDestroying() && o->activeInHierarchy() && o->getComponent<BallScript>()) farthest = std::max(farthest, o->transform().position().z);
    }
    // At 10 units a second a ball moves about 0.167 in a frame of 1/60 s, so it can overshoot 15
    // by that much before it is ended.
    EXPECT_LE(farthest, 15.2f);
}

TEST_F(Turret, UnknownChoicesFallBackToTheFirstEntries) {
    SavedProgress::Instance().namePlayer = "Player_99";
    SavedProgress::Instance().nameBall = "Ball_9";
    SavedProgress::Instance().saveUser();
    boot();
    play();
    ASSERT_NE(player(), nullptr) << "the run still gets a turret";
    EXPECT_EQ(player()->name(), "Player_00");
    EXPECT_TRUE(h().log().contains("Player_99"));
    EXPECT_GT(ballCount(), 0);
    for (auto& o : SceneManager::activeScene().objects()) {
        if (o->getComponent<BallScript>()) {
            EXPECT_EQ(o->name().rfind("Brakka/Ball_0", 0), 0u) << o->name();
        }
    }
    EXPECT_EQ(SavedProgress::Instance().namePlayer, "Player_99") << "the progress keeps what it read";
}

}  // namespace
}  // namespace sextet::brakka::test
