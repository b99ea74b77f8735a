/*
 * Puts the process-wide state back to its starting values before each test, boots the scene in a
 * harness of its own and gives tests ways to find, drop and remove things in it. The harness
 * exists only once boot has run, so the helpers that go through h() need that call first.
 * watchDrops compares the generator's counter and id with the values it saw a frame earlier; boot
 * and revisit set those values again, because a loaded scene brings a new generator.
 */
#include "tests/dovrak/dovrak_fixture.hpp"

#include "engine/audio/audio.hpp"
#include "engine/services/leaderboard.hpp"
#include "engine/ui/rect_transform.hpp"
#include "games/dovrak/rules/obstacle.hpp"
#include "games/dovrak/speed_controllers.hpp"

namespace sextet::dovrak::test {

void DovrakTest::SetUp() {
    register_dovrak_scenes();
    if (!SceneManager::isRegistered("MainMenu"))
        SceneManager::registerScene("MainMenu", [](Scene&) { GameObject::create("Menu"); });
    // Class-level state lives for the process; each test starts as a fresh app would.
    GameManager::score = 0;
    SpeedController::Speed = kStartSpeed;
    TutorialController::isRunning = false;
    Audio::resetForTests();
    Leaderboard::resetForTests();
}

void DovrakTest::TearDown() { harness_.reset(); }

void DovrakTest::boot(bool tutorial) {
    harness_.reset();   // one engine at a time, also when a table of cases boots again
    harness_ = std::make_unique<sextet::test::Harness>();
    Prefs::setInt("tutorial", tutorial ? 1 : 0);
    // A failed ASSERT leaves only this function, so the calling test carries on without the two
    // lines below having run.
    ASSERT_TRUE(harness_->loadScene("Game_Dovrak"));
    lastGenerated_ = 0;
    lastId_ = generator().spikeId;
}

void DovrakTest::revisit() {
    SceneManager::loadScene("Game_Dovrak");
    h().step();
    lastGenerated_ = 0;
    lastId_ = generator().spikeId;
}

ObstacleGenerator& DovrakTest::generator() { return *h().findComponent<ObstacleGenerator>(); }
GameManager& DovrakTest::manager() { return *h().findComponent<GameManager>(); }
InputManager& DovrakTest::input() { return *h().findComponent<InputManager>(); }

PlayerController* DovrakTest::player() {
    GameObject* go = h().find("Player");
    return go ? go->getComponent<PlayerController>() : nullptr;
}

std::vector<Drop> DovrakTest::watchDrops(int count, int maxFrames) {
    std::vector<Drop> drops;
    for (int i = 0; i < maxFrames && static_cast<int>(drops.size()) < count; ++i) {
        h().step();
        ObstacleGenerator& g = generator();
        // The id drawn before the wait is the one dropped when the count moves on.
        if (g.spikesGenerated != lastGenerated_) drops.push_back({Time::time(), lastId_});
        // Kept between calls, so a second watchDrops goes on where the first one stopped.
        lastGenerated_ = g.spikesGenerated;
        lastId_ = g.spikeId;
    }
    // Shorter than count when maxFrames runs out, so callers check the size before indexing.
    return drops;
}

void DovrakTest::removePlayer() {
    if (GameObject* p = h().find("Player")) Object::destroy(p);
    h().step();
}

void DovrakTest::holdSpeed(float speed) {
    if (GameObject* s = h().find("SpeedController")) Object::destroy(s);
    SpeedController::Speed = speed;
}

GameObject& DovrakTest::dropObstacle(int id, float y) {
    const auto& o = generator().obstacles;
    // The id is the index, so the order must match the kind constants; slot 0 is null and ids run
    // from 1 to 5.
    const Template* t[] = {nullptr, &o.spikeLeft, &o.spikeRight, &o.spikeBoth, &o.spikeCenter, &o.blocks};
    return instantiate(*t[id], {0, y, 0}, identityQuat());
}

void DovrakTest::removeGenerator() {
    // Keep the component (its templates) but switch it off before it drops anything.
    generator().setEnabled(false);
}

void DovrakTest::killPlayer() {
    dropObstacle(kSpikeCenter, -1.2f);
    // Stops on the frame gameOver turns true, or fails after 240 frames.
    ASSERT_TRUE(h().stepUntil([&] { return manager().gameOver; }, 240));
}

void DovrakTest::tapWidget(const std::string& name) {
    GameObject* go = h().findAny(name);
    ASSERT_NE(go, nullptr) << name;
    ASSERT_TRUE(go->activeInHierarchy()) << name << " is not on screen";
    h().tap(ui::rectOf(*go).screenCenter());
}

}  // namespace sextet::dovrak::test
