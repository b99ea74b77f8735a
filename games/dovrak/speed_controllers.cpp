#include "games/dovrak/speed_controllers.hpp"

#include "engine/core/time.hpp"
#include "engine/physics3d/physics3d.hpp"
#include "games/dovrak/rules/obstacle.hpp"
#include "games/dovrak/tutorial_controller.hpp"

namespace sextet::dovrak {

float SpeedController::Speed = kStartSpeed;

void SpeedController::onEnable() {
    listener_ = Events::GameOverEvent.connect([this] {
        Speed = kStartSpeed;
        isGameOver_ = true;
    });
}

void SpeedController::onDisable() { listener_.disconnect(); }

void SpeedController::fixedUpdate() {
    // The speed rises with play only: not while the tutorial holds the obstacles back, and
    // not on the game-over panel, so every new run starts at the start speed.
    if (isGameOver_ || TutorialController::isRunning) return;
    Speed += Time::deltaTime() * kGainPerSecond;
}

void SpikeSpeedController::onEnable() {
    listener_ = Events::GameOverEvent.connect([this] { isMoving = false; });
}

void SpikeSpeedController::onDisable() { listener_.disconnect(); }

void SpikeSpeedController::start() {
    if (!rigidBody) rigidBody = getComponent<Rigidbody>();
    if (rigidBody) rigidBody->setVelocity(Vec3(0));
}

void SpikeSpeedController::fixedUpdate() {
    if (!rigidBody) return;
    if (isMoving) {
        Speed = SpeedController::Speed;
        rigidBody->setVelocity(Vec3(0, -1, 0) * Speed);
    } else {
        rigidBody->setVelocity(Vec3(0));
    }
}

}  // namespace sextet::dovrak
