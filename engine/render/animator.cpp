/*
 * Runs a state machine over named timed states and turns the current state into a scale and an
 * alpha. A late update adds the frame's time to the current state and then tries the transitions:
 * a taken one applies its new state inside enter(), otherwise applyEffect() refreshes the current
 * state. States are referred to by index and none is ever removed, so stored indices stay valid;
 * -1 means no state has been entered. baseScale_ and scaling_ keep the object's own scale apart
 * from the effect's.
 */
#include "engine/render/animator.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/gameobject.hpp"
#include "engine/core/guarded_call.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/render/fadable.hpp"

namespace sextet {
namespace {

bool scales(AnimEffect e) {
    return e == AnimEffect::ScalePulse || e == AnimEffect::PopIn || e == AnimEffect::PopOut;
}
bool fades(AnimEffect e) { return e == AnimEffect::FadeIn || e == AnimEffect::FadeOut; }

// Rises from 0 past 1, peaks near 1.1 at about t = 0.58 and comes back to 1, which gives PopIn its
// overshoot.
float easeOutBack(float t) {
    const float c1 = 1.70158f, c3 = c1 + 1;
    float u = t - 1;
    return 1 + c3 * u * u * u + c1 * u * u;
}

// currentStateName() returns a reference, so the case without a state needs a string that outlives
// the call.
const std::string kNoState;

}  // namespace

Animator& Animator::addState(AnimatorState s) {
    // A state with a known name is replaced in its own slot, so default_, current_ and the
    // transitions naming it still lead to it.
    if (int i = findState(s.name); i >= 0) states_[static_cast<std::size_t>(i)] = std::move(s);
    else states_.push_back(std::move(s));
    // An animator enabled while it had no states could not enter one then, so it starts here with
    // the first state added.
    if (current_ < 0 && started_) enter(default_, 0);
    return *this;
}

Animator& Animator::addTransition(AnimatorTransition t) {
    transitions_.push_back(std::move(t));
    return *this;
}

void Animator::setDefaultState(std::string_view name) {
    if (int i = findState(name); i >= 0) default_ = i;
    else warnUnknown("state", name);
}

Animator& Animator::addTriggeredState(const std::string& trigger, AnimatorState s, const std::string& returnTo) {
    // The name is copied before the state is moved away, because both transitions still need it.
    std::string name = s.name;
    addState(std::move(s));
    addTransition({.from = "", .to = name, .trigger = trigger});
    addTransition({.from = name, .to = returnTo, .atEnd = true});
    return *this;
}

Animator& Animator::addFlagStates(const std::string& flag, AnimatorState whenTrue, AnimatorState whenFalse) {
    std::string on = whenTrue.name, off = whenFalse.name;
    addState(std::move(whenFalse));
    addState(std::move(whenTrue));
    addTransition({.from = off, .to = on, .flag = flag, .flagValue = true});
    addTransition({.from = on, .to = off, .flag = flag, .flagValue = false});
    // A value set earlier with setBool() is kept; otherwise the flag starts false, which matches
    // whenFalse.
    if (std::none_of(flags_.begin(), flags_.end(), [&](auto& f) { return f.first == flag; }))
        flags_.emplace_back(flag, false);
    return *this;
}

void Animator::setBool(std::string_view name, bool value) {
    // An unknown flag is warned about but still stored, so a transition added later finds its
    // value.
    if (!knownParameter(name)) warnUnknown("flag", name);
    for (auto& [k, v] : flags_)
        if (k == name) {
            v = value;
            return;
        }
    flags_.emplace_back(std::string(name), value);
}

bool Animator::getBool(std::string_view name) const {
    for (auto& [k, v] : flags_)
        if (k == name) return v;
    return false;
}

void Animator::setTrigger(std::string_view name) {
    if (!knownParameter(name)) warnUnknown("trigger", name);
    // A trigger is held once: setting it twice before it is consumed fires one transition, not
    // two.
    if (!isTriggerSet(name)) triggers_.emplace_back(name);
}

void Animator::resetTrigger(std::string_view name) { std::erase(triggers_, std::string(name)); }

bool Animator::isTriggerSet(std::string_view name) const {
    return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

void Animator::play(std::string_view state, int /*layer*/, float normalizedTime) {
    int i = findState(state);
    if (i < 0) {
        Log::warning("animator of '", name(), "' has no state '", state, "'");
        return;
    }
    enter(i, normalizedTime);
}

const std::string& Animator::currentStateName() const {
    return current_ >= 0 ? states_[static_cast<std::size_t>(current_)].name : kNoState;
}

// Not clamped or wrapped: 3 seconds into a 2 second clip gives 1.5. A state without duration reads
// 1, so transitions waiting for its end can be taken at the next evaluation.
float Animator::normalizedTime() const {
    if (current_ < 0) return 0;
    float d = states_[static_cast<std::size_t>(current_)].duration;
    return d > 0 ? time_ / d : 1.0f;
}

float Animator::currentStateLength() const {
    if (current_ < 0) return 0;
    float d = states_[static_cast<std::size_t>(current_)].duration;
    // A 2 second clip at speed -2 lasts 1 second; at speed 0 the plain duration is returned
    // instead of dividing by zero.
    return speed != 0 ? d / std::fabs(speed) : d;
}

int Animator::currentClipCount(int layer) const {
    if (layer != 0 || current_ < 0 || !isActiveAndEnabled()) return 0;
    return states_[static_cast<std::size_t>(current_)].clipCount;
}

void Animator::awake() {
    baseScale_ = transform().localScale();
    triggers_.reserve(4);   // room for the triggers a frame sets, so setting one in play allocates nothing
}

void Animator::onEnable() {
    // The first time, a state already chosen with play() (by a builder or another awake())
    // stands; every later enable restarts from the default state.
    bool keep = !started_ && current_ >= 0;
    started_ = true;
    if (!keep && !states_.empty()) enter(std::min(default_, static_cast<int>(states_.size()) - 1), 0);
}

void Animator::lateUpdate() {
    if (current_ < 0) return;
    float dt = (unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * speed;
    time_ += dt;
    // A taken transition has already applied the new state through enter(), so the effect is not
    // applied a second time.
    if (!evaluateTransitions()) applyEffect();
}

int Animator::findState(std::string_view n) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == n) return static_cast<int>(i);
    return -1;
}

void Animator::enter(int index, float normalizedTime) {
    if (index < 0 || index >= static_cast<int>(states_.size())) return;
    const AnimatorState& s = states_[static_cast<std::size_t>(index)];
    // While an effect's scale is on the transform, reading it back would corrupt the base: a base
    // of 2 shrunk by 0.5 reads 1, and the object would stay at half size.
    if (scales(s.effect) && !scaling_) baseScale_ = transform().localScale();
    current_ = index;
    // The start position is a fraction of the clip, so 0.5 of a 2 second state starts at 1 second;
    // negative positions start at 0.
    time_ = std::max(0.0f, normalizedTime) * s.duration;
    applyEffect();
}

bool Animator::conditionsHold(const AnimatorTransition& t) const {
    bool any = false;
    if (!t.trigger.empty()) {
        if (!isTriggerSet(t.trigger)) return false;
        any = true;
    }
    if (!t.flag.empty()) {
        if (getBool(t.flag) != t.flagValue) return false;
        any = true;
    }
    // The end test uses the unwrapped time, so a looping state passes it from the end of its first
    // round onwards.
    if (t.atEnd || !any) {
        if (normalizedTime() < 1.0f) return false;
    }
    return true;
}

bool Animator::evaluateTransitions() {
    const std::string& cur = currentStateName();
    // Pass 0 looks at transitions from any state and pass 1 at those from the current state;
    // within a pass, the order of adding decides. At most one is taken per call, and other
    // triggers stay set for later frames.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& t : transitions_) {
            bool anyState = t.from.empty();
            if (anyState != (pass == 0) || (!anyState && t.from != cur)) continue;
            // Without this, a flag that stays set would enter the same state again each frame and
            // hold it at time 0.
            if (anyState && t.to == cur && t.trigger.empty()) continue;
            if (!conditionsHold(t)) continue;
            int target = findState(t.to);
            if (target < 0) {
                warnUnknown("state", t.to);
                continue;
            }
            if (!t.trigger.empty()) resetTrigger(t.trigger);
            runEvaluate();   // the state being left sees where it stopped (1 at its end)
            enter(target, 0);
            return true;
        }
    return false;
}

void Animator::applyEffect() {
    const AnimatorState& s = states_[static_cast<std::size_t>(current_)];
    const float t = stateTime();
    switch (s.effect) {
    case AnimEffect::None: writeScale(1); writeAlpha(1); break;
    case AnimEffect::ScalePulse: writeScale(1 + s.amount * std::sin(Mathf::PI * t)); break;
    // Rounding can bring the curve slightly below 0 at the start, which would mirror the object,
    // hence the lower bound.
    case AnimEffect::PopIn: writeScale(t >= 1 ? 1.0f : std::max(0.0f, easeOutBack(t))); break;
    case AnimEffect::PopOut: writeScale(1 - t * t); break;
    case AnimEffect::FadeIn: writeAlpha(t); break;
    case AnimEffect::FadeOut: writeAlpha(1 - t); break;
    }
    // An effect drives scale or alpha, never both, so the other one is put back to 1; otherwise a
    // fade entered after PopOut would stay at scale 0.
    if (!scales(s.effect) && s.effect != AnimEffect::None) writeScale(1);
    if (!fades(s.effect) && s.effect != AnimEffect::None) writeAlpha(1);
    runEvaluate();
}

float Animator::stateTime() const {
    const AnimatorState& s = states_[static_cast<std::size_t>(current_)];
    float t = normalizedTime();
    // A looping state at 2.25 gives 0.25, and running backwards at -0.25 it gives 0.75; without
    // looping these clamp to 1 and 0.
    if (s.loop) t -= std::floor(t);
    return std::clamp(t, 0.0f, 1.0f);
}

void Animator::runEvaluate() {
    const AnimatorState& s = states_[static_cast<std::size_t>(current_)];
    if (!s.evaluate) return;
    const float t = stateTime();
    guardedCall([&] { s.evaluate(t); }, "animator state '", s.name, "' of '", name(), "'");
}

void Animator::writeScale(float factor) {
    // With no effect scale applied the transform is left alone, so a scale set by other code
    // survives. After an effect, factor 1 passes this test once to write the base scale back.
    if (factor == 1 && !scaling_) {
        scale_ = 1;
        return;
    }
    scale_ = factor;
    transform().setLocalScale(baseScale_ * factor);
    scaling_ = factor != 1;
}

void Animator::writeAlpha(float alpha) {
    // Children are told only when the alpha changes, so a Fadable added in between keeps its own
    // alpha until the next change.
    if (alpha == alpha_) return;
    alpha_ = alpha;
    gameObject().forEachComponentInChildren<Component>([&](Component& c) {
        if (auto* f = dynamic_cast<Fadable*>(&c)) f->setFadeAlpha(alpha);
    }, true);
}

bool Animator::knownParameter(std::string_view n) const {
    for (const auto& t : transitions_)
        if (t.trigger == n || t.flag == n) return true;
    return false;
}

void Animator::warnUnknown(std::string_view kind, std::string_view n) {
    // The kind is part of the key, so a flag and a trigger of the same name each get their one
    // warning per animator.
    std::string key = std::string(kind) + ":" + std::string(n);
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
    warned_.push_back(key);
    Log::warning("animator of '", name(), "' has no ", kind, " named '", n, "'");
}

}  // namespace sextet
