/*
 * Passes the game-over event to the first child's animator as a trigger, and separately offsets an
 * object around its rest position while its own animator plays a named state.
 */
#include "games/dovrak/camera_controller.hpp"

#include "engine/render/animator.hpp"

namespace sextet::dovrak {

void CameraController::onEnable() {
    listener_ = Events::GameOverEvent.connect([this] { onGameOver(); });
}

void CameraController::onDisable() { listener_.disconnect(); }

void CameraController::onGameOver() {
    isGameOver = true;
    if (transform().childCount() == 0) return;
    if (auto* animator = transform().getChild(0)->gameObject().getComponent<Animator>()) animator->setTrigger("GameOver");
}

void CameraShake::start() { rest_ = transform().localPosition(); }

void CameraShake::lateUpdate() {
    auto* animator = getComponent<Animator>();
    if (!animator || !animator->isInState(state)) {
        transform().setLocalPosition(rest_);
        return;
    }
    // At normalized time 0.25 the fade is 0.75, so amplitude 0.18 gives an offset of at most
    // 0.135.
    const float fade = 1.0f - Mathf::clamp01(animator->normalizedTime());
    const Vec2 jitter = rng_.insideUnitCircle() * amplitude * fade;
    // Added to rest_, not to the current position, so the jitter does not accumulate.
    transform().setLocalPosition(rest_ + Vec3(jitter.x, jitter.y, 0));
}

}  // namespace sextet::dovrak
