/*
 * Runs the game scene without a window for the tests and puts it into known states. SetUp()
 * replaces the harness, resets the values that tests share and registers the scenes; boot() then
 * loads the game, and play() starts a run in it. The placing and clearing helpers work through the
 * spawner found in the loaded scene, so they need boot() first: manager() and spawner()
 * dereference what they find without a null test.
 */
#include "tests/brakka/brakka_fixture.hpp"

#include <chrono>

#include "engine/physics3d/physics3d.hpp"
#include "engine/services/leaderboard.hpp"
#include "engine/storage/storage.hpp"
#include "engine/ui/ui.hpp"
#include "shell/menu/menu.hpp"

namespace sextet::brakka::test {

void BrakkaTest::SetUp() {
    harness_.reset();   // one harness at a time, also when a case boots afresh
    harness_ = std::make_unique<sextet::test::Harness>(sextet::test::HarnessOptions{.frameTime = frameTime_});
    Leaderboard::resetForTests();
    // These values are static and outlive a harness, so without the resets one test's run would
    // leak into the next.
    GameManager::resetShared();
    BonusManager::clearFlags();
    BonusManager::bonusTextShow = false;
    BoxScript::range = 0;
    // A fixed seed makes the boxes draw the same values in each run of a test.
    BoxScript::seed(3);
    SpawnBox::countOfSpawnedLines = 1;
    SpawnBox::sizeLine = 4;
    menu::registerMainMenuScene();
    register_brakka_scenes();
}

void BrakkaTest::TearDown() { harness_.reset(); }

void BrakkaTest::boot() {
    // A failed ASSERT leaves boot() alone; the calling test carries on after it.
    ASSERT_TRUE(h().loadScene("Game_Brakka"));
    h().step();
}

GameManager& BrakkaTest::manager() { return *h().findComponent<GameManager>(); }
SpawnBox& BrakkaTest::spawner() { return *h().findComponent<SpawnBox>(); }

Player* BrakkaTest::player() {
    GameObject* go = GameObject::findWithTag(tags::Player);
    return go ? go->getComponent<Player>() : nullptr;
}

void BrakkaTest::play() {
    manager().restart();
    h().step(2);
}

int BrakkaTest::count(std::string_view tag) const {
    return static_cast<int>(GameObject::findGameObjectsWithTag(tag).size());
}

int BrakkaTest::ballCount() const {
    int n = 0;
    // Hidden balls and balls about to be destroyed are still in the scene's list, so both are left
    // out of the count.
    for (auto& o : SceneManager::activeScene().objects())
        if (!o->isDestroying() && o->activeInHierarchy() && o->getComponent<BallScript>()) ++n;
    return n;
}

BoxScript& BrakkaTest::placeBox(Vec3 position, std::int64_t value, std::string_view tag) {
    GameObject& go = instantiate(spawner().box, position, identityQuat());
    go.setTag(std::string(tag));
    h().step();
    auto* box = go.getComponent<BoxScript>();
    // The value is written after the step because a box draws one of its own in its first frame.
    // color() then brings its look in line with the new value.
    box->pointNumber = value;
    box->color();
    return *box;
}

void BrakkaTest::clearLane() {
    for (std::string_view tag : {tags::Box, tags::Moving_Box, tags::DownUp_Box, tags::BonusP})
        for (GameObject* go : GameObject::findGameObjectsWithTag(tag)) Object::destroy(go);
}

GameObject& BrakkaTest::placeBonus(Vec3 at) {
    GameObject& go = instantiate(spawner().bonus, at, identityQuat());
    go.getComponent<Rigidbody>()->setVelocity({0, 0, -10});
    return go;
}

void BrakkaTest::holdRows() {
    for (auto* c : spawner().gameObject().getComponents<BoxCollider>()) c->setEnabled(false);
}

void BrakkaTest::tapWidget(const std::string& name) {
    GameObject* go = h().findAny(name);
    ASSERT_NE(go, nullptr) << name;
    ASSERT_TRUE(go->activeInHierarchy()) << name << " is not on screen";
    h().tap(ui::rectOf(*go).screenCenter());
}

void BrakkaTest::runningClock() {
    h().engine().setWallClock([] {
        // Being static, t carries on across tests, so the clock never goes back when a later test
        // installs it.
        static std::chrono::milliseconds t{0};
        t += std::chrono::milliseconds(37);
        return std::chrono::system_clock::time_point(std::chrono::hours(24 * 365 * 56) + t);
    });
}

}  // namespace sextet::brakka::test
