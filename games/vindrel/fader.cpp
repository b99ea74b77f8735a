/*
 * Drives one opacity ramp: FadeTo records start, goal and length, and update writes the
 * interpolated alpha to the object's Graphic until the remaining time runs out.
 */
#include "games/vindrel/fader.hpp"

#include "engine/core/time.hpp"
#include "engine/math/math.hpp"
#include "engine/ui/graphic.hpp"

namespace sextet::vindrel {

float bl_Fader::alpha() const {
    const auto* g = getComponent<ui::Graphic>();
    return g ? g->color.a : to_;
}

void bl_Fader::write(float a) {
    if (auto* g = getComponent<ui::Graphic>()) g->color.a = a;
}

void bl_Fader::SetAlpha(float a) {
    remaining_ = 0;
    to_ = a;
    write(a);
}

void bl_Fader::FadeTo(float a, float seconds) {
    if (seconds <= 0) {
        SetAlpha(a);
        return;
    }
    // Read before to_ changes: without a Graphic, alpha() answers with to_, so the old goal
    // becomes the start.
    from_ = alpha();
    to_ = a;
    duration_ = remaining_ = seconds;
}

void bl_Fader::update() {
    if (remaining_ <= 0) return;
    remaining_ -= Time::unscaledDeltaTime();
    const float t = remaining_ <= 0 ? 1.0f : 1.0f - remaining_ / duration_;
    write(Mathf::lerp(from_, to_, t));
}

bl_Fader& faderOf(GameObject& go) {
    if (auto* f = go.getComponent<bl_Fader>()) return *f;
    return go.addComponent<bl_Fader>();
}

}  // namespace sextet::vindrel
