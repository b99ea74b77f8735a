#pragma once
// What obstacles do besides falling: kill the player on contact, vanish in the kill zone,
// and (the swinging pair) swing.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace sextet::dovrak {

// On each part of an obstacle that can touch the player.
class SpikeController final : public Component {
protected:
    void onCollisionEnter(Collision& collision) override;
};

// Below the screen. Obstacles that reach it go back to their pool hidden, so a long run keeps
// a handful of copies; anything else that falls in is destroyed.
class DestroySpikes final : public Component {
protected:
    void onTriggerEnter(Collider& other) override;
};

// Marks the root of a pooled obstacle, the object the kill zone hides.
class PooledObstacle final : public Component {};

class BlockController final : public Component {
public:
    float theta = 0;   // radians
    Ref<GameObject> leftTransform;    // this object
    Ref<GameObject> rightTransform;   // its first child
    float meanX = 0;
    float radius = 0;
    static constexpr float kSwingRate = 0.7f;   // radians per second

protected:
    void onEnable() override;
    void start() override;
    void fixedUpdate() override;
};

}  // namespace sextet::dovrak
