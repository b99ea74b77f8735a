/*
 * Shows a box's state through its body material and scale. A hit starts two timers that update
 * runs down, one for the light and one for the swell; once the box is marked crossed, blinking
 * takes over and both timers stand still. Enabling clears the timers and restores the resting
 * scale for a reused box.
 */
#include "games/brakka/box_feedback.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/gameobject.hpp"
#include "engine/core/time.hpp"
#include "games/brakka/box_script.hpp"
#include "games/brakka/danger_strip.hpp"
#include "games/brakka/tags.hpp"

namespace sextet::brakka {

void BoxFeedback::onEnable() {
    crossed_ = false;
    blinkClock_ = 0;
    flashLeft_ = popLeft_ = 0;
    if (body) body->transform().setLocalScale(bodyScale);
}

void BoxFeedback::hit() {
    flashLeft_ = kFlashSeconds;
    popLeft_ = kPopSeconds;
    if (body && flash && !crossed_) body->setSharedMaterial(flash);
}

void BoxFeedback::markCrossed() {
    crossed_ = true;
    blinkClock_ = 0;
}

void BoxFeedback::update() {
    if (tags::isBox(gameObject().tag())) DangerStrip::noteBox(transform().position().z - halfDepth);
    if (crossed_) blink();
    else if (flashLeft_ > 0 || popLeft_ > 0) settleHit(Time::deltaTime());
}

// The light goes off at once after its moment; the swell eases back.
void BoxFeedback::settleHit(float dt) {
    if (!body) return;
    if (flashLeft_ > 0) {
        flashLeft_ -= dt;
        if (flashLeft_ <= 0 && box && box->bandMaterial()) body->setSharedMaterial(box->bandMaterial());
    }
    if (popLeft_ > 0) {
        popLeft_ = std::max(0.0f, popLeft_ - dt);
        const float k = popLeft_ / kPopSeconds;
        // Squaring the share left makes the swell drop quickly and then settle: with 0.07 of 0.14
        // seconds left, k is 0.5 and the scale is 1.035 times rest.
        body->transform().setLocalScale(bodyScale * (1 + kPopGrowth * k * k));
    }
}

void BoxFeedback::blink() {
    // Unscaled time keeps the blink going when game time is stopped.
    blinkClock_ += Time::unscaledDeltaTime();
    if (!body || !box) return;
    const bool lit = std::fmod(blinkClock_, kBlinkSeconds) < kBlinkSeconds * 0.5f;
    const std::shared_ptr<Material>& want = lit && flash ? flash : box->bandMaterial();
    if (want && body->sharedMaterial() != want) body->setSharedMaterial(want);
}

}  // namespace sextet::brakka
