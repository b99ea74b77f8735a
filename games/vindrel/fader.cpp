/*
 * Sets or eases the alpha of the object's graphic; update() counts a fade down in unscaled time,
 * so slow motion does not stretch it.
 */
#include "games/vindrel/fader.hpp"

#include "engine/core/time.hpp"
#include "engine/math/math.hpp"
#include "engine/ui/graphic.hpp"

namespace sextet::vindrel {

float Fader::alpha() const {
    const auto* g = getComponent<ui::Graphic>();
    return g ? g->color.a : to_;
}

void Fader::write(float a) {
    if (auto* g = getComponent<ui::Graphic>()) g->color.a = a;
}

void Fader::SetAlpha(float a) {
    // Ends a running fade, which would otherwise overwrite this alpha on the next update.
    remaining_ = 0;
    to_ = a;
    write(a);
}

void Fader::FadeTo(float a, float seconds) {
    if (seconds <= 0) {
        SetAlpha(a);
        return;
    }
    from_ = alpha();
    to_ = a;
    duration_ = remaining_ = seconds;
}

void Fader::update() {
    if (remaining_ <= 0) return;
    remaining_ -= Time::unscaledDeltaTime();
    // With 0.5 s left of 2 s, t is 0.75; an overshoot becomes exactly 1.
    const float t = remaining_ <= 0 ? 1.0f : 1.0f - remaining_ / duration_;
    write(Mathf::lerp(from_, to_, t));
}

Fader& faderOf(GameObject& go) {
    if (auto* f = go.getComponent<Fader>()) return *f;
    return go.addComponent<Fader>();
}

}  // namespace sextet::vindrel
