#pragma once
// The falling speed shared by every obstacle, and the obstacles' fall by it.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "games/dovrak/events.hpp"

namespace sextet {
class Rigidbody;
}

namespace sextet::dovrak {

class SpeedController final : public Component {
public:
    // Shared by every obstacle and every visit; back to the start speed at each game over.
    static float Speed;
    static constexpr float kGainPerSecond = 1.0f / 7.0f;

protected:
    void onEnable() override;
    void onDisable() override;
    void fixedUpdate() override;

private:
    Connection listener_;
    bool isGameOver_ = false;
};

class SpikeSpeedController final : public Component {
public:
    float Speed = 6.5f;   // replaced by the shared speed on every physics step
    Ref<Rigidbody> rigidBody;
    bool isMoving = true;

protected:
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void fixedUpdate() override;

private:
    Connection listener_;
};

}  // namespace sextet::dovrak
