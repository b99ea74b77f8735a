/*
 * Gives a shown obstacle variant its pickup item, at most once per showing. onEnable only raises a
 * flag; the item is placed by whichever comes first, the holder calling PlaceItemIfDue right after
 * it shows the variant, or the variant's own update. The item hangs under the variant, so it
 * travels with the holder.
 */
#include "games/vindrel/obstacle.hpp"

#include "engine/core/random.hpp"
#include "engine/physics3d/physics3d.hpp"
#include "games/vindrel/game_manager.hpp"
#include "games/vindrel/obstacle_dynamic.hpp"
#include "games/vindrel/obstacle_root.hpp"
#include "games/vindrel/obstacles_manager.hpp"

namespace sextet::vindrel {

void Obstacle::awake() {
    if (Transform* parent = transform().parent()) m_Root = parent->gameObject().getComponentInParent<ObstacleRoot>();
    dynamic_ = getComponent<ObstacleDynamic>();
}

void Obstacle::onEnable() { needsItem_ = true; }

void Obstacle::update() { PlaceItemIfDue(); }

void Obstacle::PlaceItemIfDue() {
    if (!needsItem_) return;
    // Lowered before the mode check and the search, so a showing that finds no free spot goes
    // without an item instead of searching again every frame.
    needsItem_ = false;
    auto* gm = GameManager::instance();
    if (gm && gm->m_GameMode == GameMode::PickUp) placeItem();
}

void Obstacle::placeItem() {
    ObstacleRoot* root = m_Root.get();
    if (!root) return;
    auto* om = ObstaclesManager::instance();
    // An item left from an earlier showing goes back to the pool first.
    if (cacheObject && cacheObject->transform().parent() == &transform()) {
        // The parent check matters because the item pool is a ring: this item may since have been
        // handed to another variant and must not be taken from it.
        cacheObject->setActive(false);
        if (om && om->ItemParent) cacheObject->transform().setParent(&om->ItemParent->transform(), false);
    }
    cacheObject = nullptr;
    const WallLimits limits{root->HorizontalLimit, root->VerticalLimit};
    const Vec3 half(kItemClearance);
    const auto spot = vindrel::placeItem(
        limits, transform().position().z, [](int a, int b) { return Random::range(a, b); },
        [](float a, float b) { return Random::range(a, b); },
        [&](const Vec3& p) {
            // Covers where moving parts will go; the box check below sees only where colliders
            // stand now.
            if (dynamic_ && dynamic_->sweepReaches(p, Vec3(kSweepClearance))) return false;
            return !Physics::checkBox(p, half);
        });
    if (!spot) return;
    InstancePosition = *spot;
    const bool pooled = om && om->UsePoolMethod;
    if (pooled) {
        GameObject* item = om->GetItem();
        if (!item) return;
        item->transform().setParent(&transform(), true);
        item->transform().setPosition(*spot);
        item->setActive(true);
        cacheObject = item;
    } else if (root->ItemTemplate) {
        cacheObject = &instantiate(root->ItemTemplate, *spot, identityQuat(), &transform());
    }
}

}  // namespace sextet::vindrel
