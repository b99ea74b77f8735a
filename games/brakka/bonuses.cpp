/*
 * Drives pick-ups down the lane and settles what a contact does. Each use is set up by begin(),
 * run from start, update or a contact, whichever finds it due first. Updates then reapply the
 * current lane speed along the launch direction, and touching the turret hands the drawn kind to
 * BonusManager. Copies leave through FieldPool::retire, so pooled ones are hidden for reuse.
 */
#include "games/brakka/bonuses.hpp"

#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/math/pacing.hpp"
#include "engine/physics3d/physics3d.hpp"
#include "games/brakka/bonus_manager.hpp"
#include "games/brakka/field_pool.hpp"
#include "games/brakka/game_manager.hpp"
#include "games/brakka/tags.hpp"

namespace sextet::brakka {

// A pick-up taken again from the scene's pool starts over as a new one.
void BonusScript::onEnable() { beginDue_ = true; }

void BonusScript::start() { begin(); }

void BonusScript::begin() {
    beginDue_ = false;
    whichBonus = Random::range(0, kBonusKinds);
    speedBonus = GameManager::boxSpeed;
    // A zero launch velocity keeps the earlier direction, since update normalizes tempRb and a
    // zero vector has no direction.
    if (auto* body = getComponent<Rigidbody>(); body && body->velocity() != Vec3(0)) tempRb = -body->velocity();
}

void BonusScript::update() {
    if (beginDue_) begin();
    auto* body = getComponent<Rigidbody>();
    if (!body) return;
    if (GameManager::isGameOver) {
        body->setVelocity({0, 0, 0});
        return;
    }
    speedBonus = BonusManager::laneSpeed();
    body->setVelocity(-speedBonus * glm::normalize(tempRb));
    if (transform().position().z < kBehindTheTurret) FieldPool::retire(gameObject());
}

void BonusScript::onCollisionEnter(Collision& collision) {
    if (FieldPool::retired(gameObject())) return;
    // If a contact comes before the first update of a reuse, the kind must be drawn here or the
    // previous use's kind would count.
    if (beginDue_) begin();
    if (compareTag(tags::BonusP) && collision.gameObject().compareTag(tags::Player))
        if (BonusManager* manager = BonusManager::INSTANCE()) manager->start(static_cast<BonusKind>(whichBonus));
    FieldPool::retire(gameObject());
}

void RotateBonus::update() {
    transform().rotate({0, 0, stepOver(-3, Time::deltaTime())});
}

void DestroyBox::onCollisionEnter(Collision& collision) {
    GameObject& other = collision.gameObject();
    if (tags::isBox(other.tag()) || other.compareTag(tags::BonusP)) FieldPool::retire(other);
}

}  // namespace sextet::brakka
