/*
 * Carries an obstacle down the tunnel from being shown to being retired. Each time the holder is
 * enabled it hides its variants and asks the ObstaclesManager which id to show; update then moves
 * it and watches its distance from the camera. Retiring a pooled holder only hides it, so the next
 * activation runs the same selection again.
 */
#include "games/vindrel/obstacle_root.hpp"

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/camera/camera.hpp"
#include "engine/render/particles.hpp"
#include "games/vindrel/game_manager.hpp"
#include "games/vindrel/obstacle.hpp"
#include "games/vindrel/obstacles_manager.hpp"

namespace sextet::vindrel {

void ObstacleRoot::awake() {
    self = this;
    for (Obstacle* o : gameObject().getComponentsInChildren<Obstacle>(true)) AllObstacles.emplace_back(o);
    if (AllObstacles.empty()) Log::error("Vindrel: obstacle holder \"", name(), "\" has no variants; it travels empty");
    variants_.reserve(AllObstacles.size());
}

void ObstacleRoot::onEnable() {
    for (auto& o : AllObstacles)
        if (o) o->gameObject().setActive(false);
    if (PickupEffect) PickupEffect->setActive(false);
    PassPlayer = false;
    ActiveObstacle = nullptr;
    // Copies built for the pool are shown once while they are made; only a spawn selects.
    auto* om = ObstaclesManager::instance();
    // With no manager or after game over the holder stays empty, with no active obstacle.
    if (!om || om->isGameOver) return;
    selectVariant();
}

void ObstacleRoot::selectVariant() {
    auto* om = ObstaclesManager::instance();
    variants_.clear();
    for (auto& o : AllObstacles)
        if (o) variants_.push_back(o.get());
    const int id = om->SelectNext(variants_);
    for (Obstacle* o : variants_) {
        // Variants may share an id and then show together; the last of them in the list ends up as
        // ActiveObstacle and as the manager's last obstacle.
        if (o->ID != id) continue;
        o->gameObject().setActive(true);
        ActiveObstacle = o;
        om->SetLastObstacle(o);
        // In the frame it is shown, once its parts stand: its item then shows (and turns)
        // from the same frame as the holder, whatever the frame rate.
        o->PlaceItemIfDue();
    }
}

void ObstacleRoot::update() {
    auto* om = ObstaclesManager::instance();
    const float speed = om ? om->currentSpeed() : 0.0f;
    Transform& t = transform();
    t.translate(-t.forward() * (speed * Time::deltaTime() * ObstaclesManager::kTravelFactor), true);
    const Camera* cam = Camera::main();
    distance = t.position().z - (cam ? cam->transform().position().z : 0.0f);
    // PassPlayer latches once the holder is nearer than 10 units to the camera in z; it retires
    // below 1, which can happen in the same frame after a long step.
    if (distance < kPassDistance) PassPlayer = true;
    if (PassPlayer && distance < kRetireDistance) {
        auto* gm = GameManager::instance();
        // In Free mode the points come from the holder getting past, so they are given here, just
        // before it retires.
        if (gm && om && gm->m_GameMode == GameMode::Free) gm->SetProgressivePoint(om->ProgressivePointsPerObstacles);
        Destroy();
    }
}

void ObstacleRoot::OnPickUp(Transform& item) {
    if (!PickupEffect) return;
    // Moved before it is activated, so the effect starts at the item and not where it last played.
    PickupEffect->transform().setPosition(item.position());
    PickupEffect->setActive(true);
    if (auto* p = PickupEffect->getComponent<ParticleSystem>()) p->play();
}

void ObstacleRoot::DoExplosion(const Vec3& at) {
    if (!explosion) return;
    // Made without a parent, so it outlives a holder that retires before the explosion has run
    // out.
    GameObject& boom = instantiate(explosion, at, identityQuat());
    Object::destroy(boom, kExplosionLife);
}

void ObstacleRoot::Destroy() {
    if (pooled) gameObject().setActive(false);
    else Object::destroy(gameObject());
}

}  // namespace sextet::vindrel
