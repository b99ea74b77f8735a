#include "games/brakka/ball_script.hpp"

#include <cmath>

#include "engine/core/scene.hpp"
#include "engine/physics3d/physics3d.hpp"
#include "games/brakka/ball_pool.hpp"
#include "games/brakka/bonus_manager.hpp"
#include "games/brakka/box_feedback.hpp"
#include "games/brakka/box_script.hpp"
#include "games/brakka/brakka_sounds.hpp"
#include "games/brakka/game_manager.hpp"
#include "games/brakka/rules/saturating.hpp"
#include "games/brakka/rules/turret.hpp"
#include "games/brakka/tags.hpp"
#include "games/brakka/saved_progress.hpp"
#include "shell/user.hpp"

namespace sextet::brakka {

const std::string BallScript::Shop_Brakka = "Shop_Brakka";

namespace {

// The rays see boxes only: other balls, markers and pick-ups never stop them.
const QueryFilter kBoxes{layers::bit(layers::Box), false};

BoxScript* boxOf(GameObject& go) { return tags::isBox(go.tag()) ? go.getComponent<BoxScript>() : nullptr; }

void addScore(std::int64_t points) { GameManager::scoreUp = saturatingAdd(GameManager::scoreUp, points); }

// The box lights up and swells, and the hit sounds by what is left of it.
void feelHit(BoxScript& box) {
    if (auto* feedback = box.getComponent<BoxFeedback>()) feedback->hit();
    BrakkaSounds::impact(box.pointNumber, SavedProgress::Instance().powerLevel);
}

}  // namespace

// A pooled ball starts a new flight each time it is shown.
void BallScript::onEnable() {
    // The shop measures the flight from here, so a reused ball must not keep the point of its last
    // launch.
    temp = transform().position();
    sceneName = SceneManager::activeSceneName();
}

bool BallScript::spent() const { return gameObject().isDestroying() || !gameObject().activeInHierarchy(); }

void BallScript::fixedUpdate() {
    if (spent()) return;
    const Vec3 p = transform().position();
    RaycastHit hit;
    const bool found = Physics::raycast(p, {0, 0, 1}, kForwardReach, hit, kBoxes) ||
                       Physics::raycast(p, {-1, 0, 0}, kSideReach, hit, kBoxes) ||
                       Physics::raycast(p, {1, 0, 0}, kSideReach, hit, kBoxes);
    if (!found) return;
    BoxScript* box = boxOf(hit.gameObject());
    if (!box) return;
    BallPool::retire(gameObject());
    if (box->pointNumber < 0) return;
    const HitResult r = rayHit(box->pointNumber, SavedProgress::Instance().powerLevel,
                               BonusManager::getBonusDamageBall(), User::Instance().bonusPoint);
    addScore(r.score);
    box->pointNumber = r.value;
    box->color();
    feelHit(*box);
}

void BallScript::onTriggerEnter(Collider& other) {
    // A ball that already hit by its rays is spent, whatever it still overlaps.
    if (spent()) return;
    BoxScript* box = boxOf(other.gameObject());
    if (!box) return;
    BallPool::retire(gameObject());
    const HitResult r = triggerHit(box->pointNumber, SavedProgress::Instance().powerLevel, User::Instance().bonusPoint);
    addScore(r.score);
    box->pointNumber = r.value;
    feelHit(*box);
}

void BallScript::update() {
    const Vec3 p = transform().position();
    const bool inShop = sceneName == Shop_Brakka;
    bool gone = p.z > kEndOfLane || (GameManager::isGameOver && !inShop);
    if (inShop) gone = gone || std::abs(p.x - temp.x) > distanceToDestroy || std::abs(p.z - temp.z) > distanceToDestroy;
    if (gone) BallPool::retire(gameObject());
}

}  // namespace sextet::brakka
