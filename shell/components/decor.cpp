#include "shell/components/decor.hpp"

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/math/pacing.hpp"
#include "engine/ui/graphic.hpp"

namespace sextet::shell {

// GlowText --------------------------------------------------------------------------------

void GlowText::update() {
    if (i > 220) up = false;
    else if (i < 50) up = true;
    i += up ? 1 : -1;

    if (auto* image = getComponent<ui::Image>()) image->color = kGlow;
    // At a time scale of 0.5 the step becomes 0.01 s, so the number of physics steps per real
    // second stays the same.
    Time::setFixedDeltaTime(Time::timeScale() * kStepAtScaleOne);
}

// RoundElement ----------------------------------------------------------------------------

namespace {
int drawDir() { return Random::range(-1, 2); }   // -1, 0 or 1
constexpr float kTimeSlack = 1e-4f;   // far below a frame, above the float clock's rounding
}

void RoundElement::start() {
    realRotation = 0;
    nextRot = 0;
    timeRot = 4;
    dir = drawDir();
}

void RoundElement::update() {
    const Quat target = euler(0, 0, realRotation * static_cast<float>(dir));
    transform().setRotation(quatLerp(transform().rotation(), target, blendOver(kBlend, Time::deltaTime())));
    const float now = Time::time();
    // Within a hair of the mark counts: the clock misses it by rounding.
    if (now + kTimeSlack >= nextRot) {
        // The next turn follows this one's mark, not the frame that saw it (from now when the
        // mark is a frame old or more: the first turn).
        nextRot = (now - nextRot < Time::deltaTime() ? nextRot : now) + timeRot;
        dir = drawDir();
        realRotation += 90;
        if (realRotation == 360) realRotation = 0;
    }
}

// Move ------------------------------------------------------------------------------------

bool Move::hasPath() const { return !points.empty() && orients.size() >= points.size(); }

void Move::start() {
    if (!hasPath()) {
        // Indexing past either array would read garbage; stand still instead.
        Log::error("Move on '", name(), "' needs points and at least as many orients (", points.size(), " points, ",
                   orients.size(), " orients); it stays where it is");
        setEnabled(false);
        return;
    }
    targetPos = points[0];
    targetOr = orients[0];
    indexp = 0;
    indexo = 0;
}

void Move::advance() {
    const int count = static_cast<int>(points.size());
    // Both indices wrap at the number of points, so surplus orients are never used and each point
    // keeps its own orientation.
    indexp = indexp + 1 < count ? indexp + 1 : 0;
    indexo = indexo + 1 < count ? indexo + 1 : 0;
    targetPos = points[static_cast<std::size_t>(indexp)];
    targetOr = orients[static_cast<std::size_t>(indexo)];
}

void Move::update() {
    if (!hasPath()) return;   // the arrays were emptied after start
    currentPosiition = transform().position();
    const Vec3 toTarget = targetPos - currentPosiition;
    if (glm::dot(toTarget, toTarget) < accuracy) advance();
    const float share = blendOver(kBlend, Time::deltaTime());
    transform().setPosition(lerp(currentPosiition, targetPos, share));
    transform().setRotation(quatLerp(transform().rotation(), euler(targetOr), share));
}

}  // namespace sextet::shell
