/*
 * Handles what obstacles touch and how the swinging pair moves. A collision with a tagged player
 * block is passed to the PlayerController on that block's parent, while the kill zone hides a
 * pooled obstacle by its marked root.
 */
#include "games/dovrak/obstacles.hpp"

#include <cmath>

#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/physics3d/physics3d.hpp"
#include "games/dovrak/player.hpp"

namespace sextet::dovrak {

void SpikeController::onCollisionEnter(Collision& collision) {
    GameObject& other = collision.gameObject();
    int index = 0;
    if (other.compareTag("PlayerLeft")) index = -1;
    else if (other.compareTag("PlayerRight")) index = 1;
    else return;
    Transform* parent = other.transform().parent();
    if (!parent) return;
    if (auto* player = parent->gameObject().getComponent<PlayerController>()) player->Dead(index);
}

void DestroySpikes::onTriggerEnter(Collider& other) {
    GameObject& go = other.gameObject();
    // Starts at the collider's own object and climbs, so a hit by one part hides the whole
    // obstacle.
    for (Transform* t = &go.transform(); t; t = t->parent()) {
        if (t->gameObject().getComponent<PooledObstacle>()) {
            t->gameObject().setActive(false);
            return;
        }
    }
    Object::destroy(go);
}

// Drawn anew at every activation, so a reused copy starts at a different point of its swing.
void BlockController::onEnable() { theta = Random::range(0.0f, 3.14f); }

void BlockController::start() {
    Transform& self = transform();
    leftTransform = &gameObject();
    if (self.childCount() > 0) rightTransform = &self.getChild(0)->gameObject();
    if (!rightTransform) return;
    const float lx = self.position().x;
    const float rx = rightTransform->transform().position().x;
    meanX = (lx + rx) * 0.5f;
    radius = std::fabs(rx - lx) * 0.5f;
}

void BlockController::fixedUpdate() {
    if (!leftTransform || !rightTransform) return;
    theta += Time::deltaTime() * kSwingRate;
    // At theta 0 the left block is at meanX - radius and the right at meanX + radius; half a turn
    // later they have swapped sides.
    const float swing = radius * std::cos(theta);
    Transform& l = leftTransform->transform();
    l.setPosition({meanX - swing, l.position().y, 0});
    Transform& r = rightTransform->transform();
    // The right block is a child of the left one and is carried along by the move above, so it has
    // to be placed second.
    r.setPosition({meanX + swing, r.position().y, 0});
}

}  // namespace sextet::dovrak
