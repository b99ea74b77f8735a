#include "bench/window/late_brakka.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/core.hpp"
#include "engine/physics3d/physics3d.hpp"
#include "games/brakka/ball_script.hpp"
#include "games/brakka/box_script.hpp"
#include "games/brakka/field_pool.hpp"
#include "games/brakka/game_manager.hpp"
#include "games/brakka/player.hpp"
#include "games/brakka/spawn_box.hpp"
#include "games/brakka/tags.hpp"
#include "games/brakka/saved_progress.hpp"

namespace sextet::bench {
namespace {

using namespace sextet::brakka;

constexpr const char* kLate = "Game_Brakka:late";

// A player who sweeps the turret across the lane and keeps it there; boxes that slip past its
// line leave the lane (the turret's own line is off, so the run goes on).
constexpr std::int64_t kPower = 20;
constexpr std::int64_t kMostHits = 4;
constexpr float kSink = 6.0f;

class LatePlay final : public Component {
public:
    float period = 3.0f;   // seconds for one sweep there and back

protected:
    void update() override {
        for (const auto& o : SceneManager::activeScene().objects()) {
            GameObject& go = *o;
            if (go.isDestroying()) continue;
            if (go.compareTag(tags::Player)) steer(go);
            else if (tags::isBox(go.tag())) tame(go);
        }
    }

    // Rows take a few hits a box, as they do for a player who keeps up with the lane; one
    // that still comes near the turret leaves.
    void tame(GameObject& box) {
        if (box.transform().position().z < kSink) {
            FieldPool::retire(box);
            return;
        }
        if (auto* script = box.getComponent<BoxScript>(); script && script->pointNumber > kMostHits * kPower) {
            script->pointNumber = kMostHits * kPower;
            script->color();
        }
    }

private:
    void steer(GameObject& turret) {
        const float columns = static_cast<float>(SpawnBox::sizeLine);
        const float phase = std::sin(Time::time() * 2 * Mathf::PI / period);
        Vec3 p = turret.transform().position();
        p.x = -0.5f + (columns - 1) * 0.5f * (phase + 1);
        turret.transform().setPosition(p);
        if (&turret == disarmed_.get()) return;
        disarmed_ = &turret;
        for (auto* c : turret.getComponentsInChildren<BoxCollider>(true)) c->setEnabled(false);
    }

    Ref<GameObject> disarmed_;   // the turret whose line is off
};

}  // namespace

bool isStaged(const std::string& name) { return name == kLate; }

std::string sceneOf(const std::string& name) { return isStaged(name) ? "Game_Brakka" : name; }

void prepareStaged(const std::string& name) {
    if (name != kLate) return;
    SavedProgress& p = SavedProgress::Instance();
    p.speedLevel = 21;   // a shot every 0.15 s
    p.powerLevel = kPower;
    p.countShotPlayer = 5;
    p.setGunType(4, TypeOwn::Chosen);
    p.setGunType(0, TypeOwn::Bought);
}

void stage(const std::string& name, const std::function<void()>& step) {
    if (name != kLate) return;
    step();   // the scene's first frame puts it in the menu
    auto* manager = SceneManager::activeScene().findComponents<GameManager>().front();
    manager->restart();
    step();
    step();
    // Seven columns as three widenings leave them, at the layered rows past the hundredth.
    SpawnBox* spawner = SceneManager::activeScene().findComponents<SpawnBox>().front();
    constexpr int kWidenings = 3;
    SpawnBox::sizeLine += kWidenings;
    SpawnBox::countOfSpawnedLines = 100;
    if (spawner->cam) spawner->cam->transform().setPosition(SpawnBox::kCameraStart + SpawnBox::kWidenCamera * 3.0f);
    for (auto& piece : spawner->background) {
        if (!piece) continue;
        Vec3 s = piece->transform().localScale();
        piece->transform().setLocalScale({SpawnBox::kFloorStart + SpawnBox::kWidenFloor * kWidenings, s.y, s.z});
    }
    if (spawner->rightWall) spawner->rightWall->transform().translate({kWidenings, 0, 0}, true);
    for (GameObject* go : GameObject::findGameObjectsWithTag(tags::Player))
        if (auto* player = go->getComponent<Player>()) player->endRightMove += kWidenings;
    GameObject::create("LatePlay").addComponent<LatePlay>();
    // Long enough for the lane to fill with rows and the pools to reach their peaks.
    for (int i = 0; i < 60 * 20; ++i) step();
    // SEXTET_BENCH_LATE_COUNTS=1 says what the state holds, for tuning it.
    if (std::getenv("SEXTET_BENCH_LATE_COUNTS")) {
        int boxes = 0, balls = 0;
        for (const auto& o : SceneManager::activeScene().objects()) {
            if (o->isDestroying() || !o->activeInHierarchy()) continue;
            boxes += tags::isBox(o->tag());
            balls += o->getComponent<BallScript>() != nullptr;
        }
        const SavedProgress& p = SavedProgress::Instance();
        std::fprintf(stderr, "late state: %d boxes, %d balls, row %d, %s; barrels %d, speed %d, power %d\n", boxes, balls,
                     SpawnBox::countOfSpawnedLines, GameManager::isGameOver ? "over" : "in play",
                     static_cast<int>(p.countShotPlayer), static_cast<int>(p.speedLevel), static_cast<int>(p.powerLevel));
    }
}

}  // namespace sextet::bench
