/*
 * Carries a test from nothing to a chosen moment of a run: a booted scene, a box under control, a
 * crash, the results screen. The waits step frames up to a limit, so a state that never comes ends
 * the wait instead of hanging the test. The helpers reach the scene through the harness, so boot
 * or a harness made by the test has to come first.
 */
#include "tests/vindrel/vindrel_fixture.hpp"

#include "engine/audio/audio.hpp"
#include "engine/core/screen.hpp"
#include "engine/physics3d/physics3d.hpp"
#include "engine/services/leaderboard.hpp"
#include "engine/services/share.hpp"
#include "engine/ui/rect_transform.hpp"

namespace sextet::vindrel::test {

void VindrelTest::SetUp() {
    register_vindrel_scenes();
    if (!SceneManager::isRegistered("MainMenu"))
        SceneManager::registerScene("MainMenu", [](Scene&) { GameObject::create("Menu"); });
    Audio::resetForTests();
    Leaderboard::resetForTests();
    ShareSheet::resetForTests();
}

void VindrelTest::TearDown() { harness_.reset(); }

void VindrelTest::boot(GameMode mode, const std::function<void()>& prepare) {
    // The old harness goes before the new one is built; assigning over it would have both alive at
    // once.
    harness_.reset();
    harness_ = std::make_unique<sextet::test::Harness>(sextet::test::HarnessOptions{.frameTime = frameTime_});
    stored::GameMode.set(static_cast<int>(mode));
    // Runs before the scene loads, so its first frame already sees the prepared values; it can
    // even replace the mode just stored.
    if (prepare) prepare();
    ASSERT_TRUE(harness_->loadScene("Game_Vindrel"));
    h().step();
}

void VindrelTest::waitForControl() {
    // A failed assertion leaves only this helper, and the calling test goes on.
    ASSERT_TRUE(h().stepUntil([&] { return player().CanControl; }, 300));
}

void VindrelTest::startQuiet() {
    om().StartObstacles = false;
    gm().StartGame();
    waitForControl();
}

void VindrelTest::startRun() {
    gm().StartGame();
    waitForControl();
}

void VindrelTest::killBox() {
    ObstacleRoot* root = om().SpawnOne();
    ASSERT_NE(root, nullptr);
    root->transform().setPosition(box().position());
    Physics::syncTransforms();
    // Whatever variant it shows, its first part is moved onto the box.
    for (auto& v : root->AllObstacles)
        if (v && v->gameObject().activeSelf()) {
            auto* part = v->getComponentInChildren<ObstacleCollision>();
            ASSERT_NE(part, nullptr);
            part->transform().setPosition(box().position());
            break;
        }
    ASSERT_TRUE(h().stepUntil([&] { return gm().isGameOver; }, 30));
}

bool VindrelTest::waitForResults(int maxFrames) {
    return h().stepUntil([&] { return screen().Results && screen().Results->activeSelf(); }, maxFrames);
}

void VindrelTest::tapWidget(const std::string& name) {
    GameObject* go = h().findAny(name);
    ASSERT_NE(go, nullptr) << name;
    ASSERT_TRUE(go->activeInHierarchy()) << name << " is not on screen";
    h().tap(ui::rectOf(*go).screenCenter());
}

Vec2 VindrelTest::at(float x, float y) const {
    // On a 540 x 960 screen (540, 480) becomes (270, 240).
    return {x * static_cast<float>(Screen::width()) / 1080.0f, y * static_cast<float>(Screen::height()) / 1920.0f};
}

}  // namespace sextet::vindrel::test
