#pragma once
// The deadly parts of an obstacle.
#include "engine/core/component.hpp"

namespace sextet::vindrel {

// A part that ends the run when the box touches it.
class ObstacleCollision final : public Component {
protected:
    void onTriggerEnter(Collider& other) override;
};

}  // namespace sextet::vindrel
