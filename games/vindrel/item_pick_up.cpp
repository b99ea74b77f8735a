/*
 * Turns the player's touch on an item into one point, tells the obstacle root above it, then
 * retires the item.
 */
#include "games/vindrel/item_pick_up.hpp"

#include <string>

#include "engine/physics3d/physics3d.hpp"
#include "games/vindrel/game_manager.hpp"
#include "games/vindrel/obstacle_root.hpp"

namespace sextet::vindrel {

namespace {
bool isPlayer(const Collider& c) { return c.gameObject().name().find("Player") != std::string::npos; }
}  // namespace

void ItemPickUp::onTriggerEnter(Collider& other) {
    if (!isPlayer(other) || !gameObject().activeInHierarchy()) return;
    if (auto* gm = GameManager::findOrCreate()) gm->setPoint(gm->point() + 1);
    // The root is looked for two parents up; without it the item still scores.
    Transform* variant = transform().parent();
    Transform* holder = variant ? variant->parent() : nullptr;
    if (holder)
        if (auto* root = holder->gameObject().getComponent<ObstacleRoot>()) root->OnPickUp(transform());
    // Pooled items are only switched off, ready for reuse.
    if (pooled) gameObject().setActive(false);
    else Object::destroy(gameObject());
}

}  // namespace sextet::vindrel
