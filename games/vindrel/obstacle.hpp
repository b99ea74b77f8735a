#pragma once
// One variant of an obstacle holder.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/math/math.hpp"
#include "games/vindrel/rules/obstacle.hpp"

namespace sextet::vindrel {

class ObstacleDynamic;
class ObstacleRoot;

// One variant of a holder. Places an item on a free wall spot each time it is shown.
class Obstacle final : public Component, public ObstacleRule {
public:
    Ref<ObstacleRoot> m_Root;
    Vec3 InstancePosition{0, 0, 0};
    Ref<GameObject> cacheObject;

    // Places the item of this showing if it has none yet (in PickUp mode); the first frame
    // it is active does so at the latest.
    void PlaceItemIfDue();

protected:
    void awake() override;
    void onEnable() override;
    void update() override;

private:
    void placeItem();
    bool needsItem_ = false;
    Ref<ObstacleDynamic> dynamic_;   // the variant's moving parts, if any
};

}  // namespace sextet::vindrel
