#include "games/brakka/box_feedback.hpp"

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
}

void BoxFeedback::markCrossed() {
    crossed_ = true;
    blinkClock_ = 0;
}

void BoxFeedback::update() {
    if (tags::isBox(gameObject().tag())) DangerStrip::noteBox(transform().position().z - halfDepth);
    if (crossed_) blink();
}

void BoxFeedback::blink() {
    blinkClock_ += Time::unscaledDeltaTime();
    if (!body || !box) return;
    const bool lit = std::fmod(blinkClock_, kBlinkSeconds) < kBlinkSeconds * 0.5f;
    const std::shared_ptr<Material>& want = lit && flash ? flash : box->bandMaterial();
    if (want && body->sharedMaterial() != want) body->setSharedMaterial(want);
}

}  // namespace sextet::brakka
