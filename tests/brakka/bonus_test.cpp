// Bonuses: pick-ups and what starts them, the timers counting down one at a time, the
// clear-all sweep, the shrinking name, and what the turret and balls make of the flags.
#include "engine/physics3d/physics3d.hpp"
#include "games/brakka/bonuses.hpp"
#include "games/brakka/rules/field.hpp"
#include "tests/brakka/brakka_fixture.hpp"

namespace sextet::brakka::test {
namespace {

using Bonus = BrakkaTest;

BonusManager& bonuses() { return *BonusManager::INSTANCE(); }

TEST_F(Bonus, APickUpTouchingTheTurretStartsItsEffect) {
    struct Case {
        int kind;
        bool* flag;
        const char* text;
    };
    const Case cases[] = {{0, &BonusManager::bonusVector, "DOUBLE\n SHOT"},
                          {1, &BonusManager::bonusDamageBall, "QUAD\n DAMAGE"},
                          {2, &BonusManager::bonusSlow, "SLOW"},
                          {3, &BonusManager::bonusSpeedBall, "SPEED"},
                          {4, &BonusManager::bonusDestroyAllBox, "BOOM"}};
    for (const auto& c : cases) {
        // SetUp() makes a new harness and resets the shared flags, so a flag raised for one kind
        // cannot satisfy the check for the next.
        SetUp();
        boot();
        play();
        quietRun();
        GameObject& go = placeBonus({1.05f, 0.5f, 2});
        // The loop waits on ref because go is a plain reference and must not be used once the
        // pick-up is gone.
        Ref<GameObject> ref(go);
        h().step();
        // The kind is written after the first step, so it replaces whatever the pick-up's first
        // frame left there.
        go.getComponent<BonusScript>()->whichBonus = c.kind;
        ASSERT_TRUE(h().stepUntil([&] { return !ref; }, 120)) << c.kind;
        EXPECT_TRUE(*c.flag) << c.kind;
        EXPECT_EQ(bonuses().textMesh->text, c.text);
        EXPECT_TRUE(BonusManager::bonusTextShow);
    }
}

TEST_F(Bonus, APickUpTouchingABoxIsLost) {
    boot();
    play();
    quietRun();
    // With no turret on the lane, nothing but the box is left to take the pick-up, so its loss can
    // be put down to the box.
    for (auto* go : GameObject::findGameObjectsWithTag(tags::Player)) Object::destroy(go);
    placeBox({0.5f, 0.5f, 8}, 1000);
    Ref<GameObject> ref(placeBonus({0.5f, 0.5f, 8.6f}));   // against the box's far face
    h().step(5);
    EXPECT_FALSE(ref);
    GameManager::boxSpeed = 0;
    EXPECT_FALSE(BonusManager::bonusVector || BonusManager::bonusDamageBall || BonusManager::bonusSlow ||
                 BonusManager::bonusSpeedBall || BonusManager::bonusDestroyAllBox);
}

TEST_F(Bonus, APickUpSlidesWithTheBoxesAndStandsWhenTheRunIsOver) {
    boot();
    play();
    quietRun();
    Ref<GameObject> bonus(placeBonus({2.5f, 0.5f, 12}));
    h().step(2);
    // placeBonus() launches the pick-up at z -10, so a match with boxSpeed shows that the launch
    // speed is dropped and the lane's speed is followed.
    EXPECT_FLOAT_EQ(bonus->getComponent<Rigidbody>()->velocity().z, -GameManager::boxSpeed);
    // The flag is raised directly, without setBonusSlow(), because what is tested is how the
    // pick-up reads the flag and slowOn.
    BonusManager::bonusSlow = true;
    h().step(2);
    EXPECT_FLOAT_EQ(bonus->getComponent<Rigidbody>()->velocity().z, -BonusManager::slowOn);
    GameManager::isGameOver = true;
    h().step(2);
    EXPECT_EQ(bonus->getComponent<Rigidbody>()->velocity(), Vec3(0));
}

TEST_F(Bonus, DoubleShotAndQuadTogetherLastAboutTenSeconds) {
    boot();
    play();
    quietRun();
    bonuses().setBonusVector();
    bonuses().setBonusDamageBall();
    h().stepSeconds(4.0);
    EXPECT_TRUE(BonusManager::bonusVector);
    EXPECT_FLOAT_EQ(bonuses().timeActiveBonusQuad, 5) << "quad waits while double shot counts";
    ASSERT_TRUE(h().stepUntil([] { return !BonusManager::bonusVector; }, 600));
    // One full timer is 5 s. The 2/60 allows for the frames that boot() and play() stepped before
    // the bonuses were set.
    EXPECT_NEAR(Time::time(), 5.0 + 2.0 / 60, 0.1);
    EXPECT_TRUE(BonusManager::bonusDamageBall);
    EXPECT_FLOAT_EQ(bonuses().timeActiveBonusVector, 5) << "refilled at its end";
    ASSERT_TRUE(h().stepUntil([] { return !BonusManager::bonusDamageBall; }, 600));
    // The two 5 s timers run end to end, 5 + 5 = 10. Had they counted side by side, quad would
    // have ended together with double shot.
    EXPECT_NEAR(Time::time(), 10.0 + 2.0 / 60, 0.15);
}

TEST_F(Bonus, StartingAnActiveEffectDoesNotRefillIt) {
    boot();
    play();
    quietRun();
    bonuses().setBonusSlow();
    h().stepSeconds(3);
    bonuses().setBonusSlow();
    // Three of the five seconds are used, so 5 - 3 = 2 remain. A refill by the second call would
    // read close to 5.
    EXPECT_NEAR(bonuses().timeActiveBonusSlow, 2, 0.05);
}

TEST_F(Bonus, ClearAllWaitsForARunningEffectWhileNewBoxesBreakAtOncePayingFullValue) {
    SavedProgress::Instance().powerLevel = 100;   // D = 33: boxes of 1 to 32
    SavedProgress::Instance().saveUser();
    boot();
    play();
    quietRun();
    bonuses().setBonusSlow();
    bonuses().setBonusDestroyAllBox();
    // Ten frames are enough to tell: at 2 units a frame a sweep under way would have moved 20
    // units by now.
    h().step(10);
    GameObject* sweeper = GameObject::find("DestroyBox");
    ASSERT_NE(sweeper, nullptr);
    EXPECT_EQ(sweeper->transform().position(), BonusManager::kSweeperRest) << "slow counts first";
    GameManager::scoreUp = 0;
    // The value the box will draw, from a copy of the value generator.
    Rng probe = BoxScript::rand;
    // Difficulty, row count and range are read before the box is made. The prediction holds as
    // long as the box starts from these same inputs and nothing else draws from BoxScript::rand in
    // between.
    const std::int64_t d = SavedProgress::Instance().getCurrentDifficulty();
    const std::int64_t rows = SpawnBox::countOfSpawnedLines;
    const std::int64_t value =
        boxValue(probe.range(1, valueDrawLimit(startRange(BoxScript::range, d, rows, 1))), rows, d);
    // A value of 1 could not tell paying the whole value from paying a single point.
    ASSERT_GT(value, 1);
    GameObject& box = instantiate(spawner().box, {2.5f, 0.5f, 14}, identityQuat());
    Ref<GameObject> ref(box);
    h().step();
    EXPECT_FALSE(ref) << "a new box breaks in its first frame";
    EXPECT_EQ(GameManager::scoreUp, value) << "paying its whole value";
    ASSERT_TRUE(h().stepUntil([] { return !BonusManager::bonusSlow; }, 600));
    // Then the sweep: 2 units a frame from -8 to 20.
    int frames = 0;
    // The cap of 100 frames turns a sweep that never ends into a failed count instead of a hang.
    while (BonusManager::bonusDestroyAllBox && frames < 100) {
        h().step();
        ++frames;
    }
    // From -8 to 20 is 28 units, which at 2 a frame takes 14 frames, and the flag drops in the
    // last of them.
    EXPECT_EQ(frames, 14);
    EXPECT_EQ(sweeper->transform().position(), BonusManager::kSweeperRest);
}

TEST_F(Bonus, TheSweeperTakesPickUpsAndBoxesItTouches) {
    boot();
    play();
    quietRun();
    for (auto* go : GameObject::findGameObjectsWithTag(tags::Player)) Object::destroy(go);
    Ref<GameObject> bonus(placeBonus({0.5f, 0.5f, 6}));
    // With the lane's speed at zero the pick-up stays near z 6, so it is the sweeper that comes to
    // it.
    GameManager::boxSpeed = 0;
    h().step();
    bonuses().setBonusDestroyAllBox();
    // Starting from -8 the sweeper reaches z 6 after about (6 + 8) / 2 = 7 frames, and 16 frames
    // outlast the whole 14-frame sweep.
    h().step(16);
    EXPECT_FALSE(bonus);
}

TEST_F(Bonus, ARunEndingWithTwoSecondsOfQuadLeavesTwoSecondsForTheNextQuad) {
    boot();
    play();
    quietRun();
    bonuses().setBonusDamageBall();
    h().stepSeconds(3);
    GameManager::isGameOver = true;
    h().step(2);
    EXPECT_FALSE(BonusManager::bonusDamageBall) << "flags clear when the run is over";
    // The end of the run clears the flag but leaves the timer where it stood, at 5 - 3 = 2.
    EXPECT_NEAR(bonuses().timeActiveBonusQuad, 2, 0.05);
    manager().restart();
    h().step(2);
    // The restarted run has laid boxes of its own, so the lane has to be emptied again.
    quietRun();
    // The second quad is timed from here because the clock already holds the seconds of the first
    // run.
    const float started = Time::time();
    bonuses().setBonusDamageBall();
    ASSERT_TRUE(h().stepUntil([] { return !BonusManager::bonusDamageBall; }, 600));
    EXPECT_NEAR(Time::time() - started, 2, 0.1);
    // Running out is what refills the timer, so a third quad would last the full 5 s again.
    EXPECT_FLOAT_EQ(bonuses().timeActiveBonusQuad, 5);
}

TEST_F(Bonus, TheSlowValueIsFixedWhenTheSceneStarts) {
    // This must come after SetUp(), which resets the shared values, and before boot(), where
    // slowOn is worked out from it.
    GameManager::boxSpeed = 4;   // left there by an earlier run
    boot();
    EXPECT_FLOAT_EQ(BonusManager::slowOn, 3);
    play();
    quietRun();
    bonuses().setBonusSlow();
    BoxScript& box = placeBox({2.5f, 0.5f, 14}, 1000);
    h().step(2);
    EXPECT_FLOAT_EQ(box.getComponent<Rigidbody>()->velocity().z, -3);
    // A run has started since boot(), and slowOn still has the value it took from the speed of 4.
    EXPECT_FLOAT_EQ(BonusManager::slowOn, 3);
}

TEST_F(Bonus, TheNameShrinksAwayAndASecondEffectGoesOnFromItsSize) {
    boot();
    play();
    quietRun();
    bonuses().setBonusSlow();
    h().stepSeconds(0.5);
    GameObject* text = h().findAny("bonusText");
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->activeSelf());
    const float size = text->transform().localScale().x;
    EXPECT_LT(size, 0.8f);
    bonuses().setBonusSpeedBall();
    h().step();
    // A name started afresh would be back near scale 1, above the size measured before the second
    // bonus.
    EXPECT_LT(text->transform().localScale().x, size) << "no fresh start at full size";
    EXPECT_EQ(bonuses().textMesh->text, "SPEED");
    ASSERT_TRUE(h().stepUntil([] { return !BonusManager::bonusTextShow; }, 200));
    // The 1.73 s run from the first bonus. Had the second one restarted the shrinking at 0.5 s,
    // the name would have lasted until about 2.23 s, far outside the margin.
    EXPECT_NEAR(Time::time(), 1.73 + 2.0 / 60, 0.1);
    EXPECT_FALSE(text->activeSelf());
    EXPECT_EQ(text->transform().localScale(), Vec3(1));
}

// A bonus taken just before a box reaches the turret: its name leaves with the run, so it
// never lies over the game-over moment's lines.
TEST_F(Bonus, TheNameGoesWhenTheRunEnds) {
    struct Case {
        void (BonusManager::*take)();
        int framesBefore;   // since it was taken
    };
    // One frame in, the name is almost whole; twenty frames in, a third of a second, it has
    // clearly shrunk. The later case gives the check for a restored scale something to restore.
    const Case cases[] = {{&BonusManager::setBonusSlow, 1},
                          {&BonusManager::setBonusSlow, 20},
                          {&BonusManager::setBonusVector, 5},
                          {&BonusManager::setBonusDestroyAllBox, 5}};
    for (const auto& c : cases) {
        SetUp();
        boot();
        play();
        quietRun();
        (bonuses().*c.take)();
        h().step(c.framesBefore);
        GameObject* text = h().findAny("bonusText");
        ASSERT_NE(text, nullptr);
        // The name has to be showing here, or finding it hidden after the run ends would prove
        // nothing.
        ASSERT_TRUE(text->activeSelf());
        GameManager::isGameOver = true;
        // A single frame must both bring up the game-over moment and take the name away, so the
        // two are never seen together.
        h().step();
        ASSERT_TRUE(manager().gameOverMoment && manager().gameOverMoment->activeInHierarchy());
        EXPECT_FALSE(text->activeSelf()) << c.framesBefore;
        EXPECT_FALSE(BonusManager::bonusTextShow);
        EXPECT_EQ(text->transform().localScale(), Vec3(1)) << "whole for the next one";
    }
}

TEST_F(Bonus, LowGraphicsShowNoName) {
    User::Instance().graphicSettings = GraphicSettings::Low;
    User::Instance().saveUser();
    boot();
    play();
    bonuses().setBonusSlow();
    h().step(200);
    // findAny() returns the text object even while it is inactive, which lets its state be read.
    EXPECT_FALSE(h().findAny("bonusText")->activeSelf());
    // With the name shown, the flag would have dropped after about 1.73 s. Here 200 frames, some
    // 3.3 s, pass and it is still up.
    EXPECT_TRUE(BonusManager::bonusTextShow);
}

TEST_F(Bonus, WhatTheTurretAndBallsMakeOfTheFlags) {
    SavedProgress::Instance().countShotPlayer = 3;
    SavedProgress::Instance().powerLevel = 5;
    boot();
    play();
    quietRun();
    h().step(60);
    const int before = ballCount();
    BonusManager::bonusVector = true;
    ASSERT_TRUE(h().stepUntil([&] { return ballCount() > before; }, 60));
    // Three barrels with two balls each make 6. The wait stops in the first frame the count rises,
    // so a second volley is not mixed in.
    EXPECT_EQ(ballCount() - before, 6) << "double shot: both directions from every muzzle";
    bool left = false, right = false;
    for (auto& o : SceneManager::activeScene().objects()) {
        if (!o->activeInHierarchy() || !o->getComponent<BallScript>()) continue;
        const float vx = o->getComponent<Rigidbody>()->velocity().x;
        // The threshold of 1 on either side keeps balls that fly nearly straight from counting as
        // sideways shots.
        left = left || vx < -1;
        right = right || vx > 1;
    }
    EXPECT_TRUE(left && right);
    BonusManager::bonusVector = false;
    BonusManager::bonusSpeedBall = true;
    h().step(30);
    // The maximum is taken because balls fired before the flag went up may still be flying at the
    // ordinary speed, 16 / 1.6 = 10.
    float fastest = 0;
    for (auto& o : SceneManager::activeScene().objects())
        if (o->activeInHierarchy() && o->getComponent<BallScript>()) fastest = std::max(fastest, glm::length(o->getComponent<Rigidbody>()->velocity()));
    EXPECT_FLOAT_EQ(fastest, 16) << "speed: balls fly 1.6 times as fast";
    BonusManager::bonusSpeedBall = false;
    BonusManager::bonusDamageBall = true;
    // Half a second lets balls fired under quad damage take the place of the earlier ones before
    // the box is put down.
    h().step(30);
    GameManager::scoreUp = 0;
    BoxScript& box = placeBox({1.05f, 0.5f, 4}, 100);
    Ref<BoxScript> ref(box);
    // The reference is tested first because the box could be gone by the time its value is read.
    ASSERT_TRUE(h().stepUntil([&] { return ref && ref->pointNumber < 100; }, 120));
    // With power 5 a hit takes 4 x 5 = 20 off the box and pays 5, so scoreUp / 5 is the number of
    // hits. Two hits in one frame would give 40 off and 10 paid.
    EXPECT_EQ(100 - ref->pointNumber, 20 * (GameManager::scoreUp / 5)) << "4 x power off, power paid";
}

}  // namespace
}  // namespace sextet::brakka::test
