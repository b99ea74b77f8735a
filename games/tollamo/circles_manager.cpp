/*
 * Puts hit circles into the field from a pool and lists the ones in play. start prepares the pool
 * and spawns the first batch. SpawnCircles takes pooled objects, positions and shows them, and
 * adds them to circles; RemoveCircle unlists a circle and hands its object back for reuse.
 */
#include "games/tollamo/circles_manager.hpp"

#include <algorithm>

#include "games/tollamo/hit_circle.hpp"
#include "games/tollamo/level_manager.hpp"
#include "games/tollamo/rules/play.hpp"

namespace sextet::tollamo {

void CirclesManager::start() {
    const LevelManager* lm = LevelManager::instance();
    // A missing LevelManager counts as level 1, so the first-play number is spawned.
    const int level = lm ? lm->level : 1;
    preparePool();
    SpawnCircles(level == 1 ? CirclesToSpawnInFirstPlay : CirclesToSpawnEachRound);
}

// A round's circles, hidden in the field, and room to list them.
void CirclesManager::preparePool() {
    // Does nothing once the pool is set up, so both start and SpawnCircles can call it.
    if (!hitCircleTemplate || pool_.initialised()) return;
    // Sized for the larger batch: 6 each round and 10 in the first play make 10 copies.
    const int count = std::max(CirclesToSpawnEachRound, CirclesToSpawnInFirstPlay);
    pool_.init(hitCircleTemplate, count);
    Transform* parent = circleParent ? &circleParent->transform() : nullptr;
    for (const Ref<GameObject>& copy : pool_.objects())
        if (copy) copy->transform().setParent(parent, false);
    circles.reserve(static_cast<std::size_t>(count));
    takenScratch_.reserve(static_cast<std::size_t>(count));
}

Vec3 CirclesManager::RandomInbound() {
    FieldBounds b;
    if (leftBound) b.left = leftBound->transform().position().x;
    if (rightBound) b.right = rightBound->transform().position().x;
    if (topBound) b.top = topBound->transform().position().y;
    if (bottomBound) b.bottom = bottomBound->transform().position().y;
    // Rebuilt from circles on each call, so circles placed earlier in the same batch already count
    // as taken.
    takenScratch_.clear();
    for (const HitCircle* c : circles) takenScratch_.push_back(c->transform().position());
    return randomInbound(b, bound_spawnOffset, minSpawnDistanceFromOthers, takenScratch_,
                         [](float lo, float hi) { return Random::range(lo, hi); });
}

void CirclesManager::beginShownAgain() {
    for (HitCircle* c : circles) c->beginIfShownAgain();
}

void CirclesManager::SpawnCircles(int number) {
    if (!hitCircleTemplate) return;
    preparePool();
    Transform* parent = circleParent ? &circleParent->transform() : nullptr;
    for (int i = 0; i < number; ++i) {
        GameObject* go = pool_.get();
        // When the pool has nothing to give, the batch ends short of number.
        if (!go) break;
        if (go->transform().parent() != parent) go->transform().setParent(parent, false);
        // Placed before it is listed, so its own old position does not count as taken.
        go->transform().setPosition(RandomInbound());
        go->setActive(true);
        if (auto* c = go->getComponent<HitCircle>()) circles.push_back(c);
    }
    if (LevelManager* lm = LevelManager::instance()) lm->OverrideTotalCircleValues();
}

void CirclesManager::RemoveCircle(HitCircle& circle) {
    if (LevelManager* lm = LevelManager::instance()) lm->OverrideTotalCircleValues();
    forget(circle);
    pool_.release(circle.gameObject());
}

// Other methods dereference the entries of circles unchecked, so a circle must leave the list
// before it is destroyed.
void CirclesManager::forget(HitCircle& circle) { std::erase(circles, &circle); }

}  // namespace sextet::tollamo
