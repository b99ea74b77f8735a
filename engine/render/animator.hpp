#pragma once
// A small state machine of named timed states, driven by boolean flags and triggers, with a
// built-in look per state (a scale pop or pulse, a fade) so panels and labels visibly animate.
// It advances once per frame after update() (in lateUpdate), in scaled time unless
// `unscaledTime`. Being enabled again restarts it in its default state; flags are kept.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"

namespace sextet {

enum class AnimEffect {
    None,        // writes the defaults back: base scale, full opacity
    ScalePulse,  // grows by `amount` and settles back over the state's duration
    PopIn,       // scales up from nothing with a slight overshoot
    PopOut,      // shrinks to nothing
    FadeIn,      // opacity 0 -> 1
    FadeOut,     // opacity 1 -> 0, then stays hidden
};

struct AnimatorState {
    std::string name{};
    float duration = 1.0f;   // seconds of its clip at speed 1
    int clipCount = 1;       // 0 for a state without motion
    AnimEffect effect = AnimEffect::None;
    float amount = 0.15f;    // ScalePulse: how far the scale swings
    bool loop = false;
    // Runs every frame the state plays (after its effect) with the state's normalised time,
    // 0..1 (wrapped when looping); on leaving at its end it sees 1 once. Any motion or curve
    // a closed effect cannot express.
    std::function<void(float t)> evaluate{};
};

// Taken when every condition given holds; a transition without any condition waits for the
// end of its state. An empty `from` means any state (checked first); such a transition never
// restarts the state it leads to unless a trigger fires it.
struct AnimatorTransition {
    std::string from{};
    std::string to{};
    std::string trigger{};   // consumed when the transition is taken
    std::string flag{};
    bool flagValue = true;
    bool atEnd = false;
};

class Animator : public Component {
public:
    float speed = 1.0f;
    bool unscaledTime = false;

    Animator& addState(AnimatorState s);   // the first state added is the default one
    Animator& addTransition(AnimatorTransition t);
    void setDefaultState(std::string_view name);
    // A state entered whenever `trigger` fires, returning to `returnTo` when it ends.
    Animator& addTriggeredState(const std::string& trigger, AnimatorState s, const std::string& returnTo);
    // Two states switched by a flag: `whenTrue` while it is set, `whenFalse` otherwise.
    Animator& addFlagStates(const std::string& flag, AnimatorState whenTrue, AnimatorState whenFalse);

    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool isTriggerSet(std::string_view name) const;

    // Jumps to `state` at once, from `normalizedTime` of its clip. Unknown names log a warning.
    void play(std::string_view state, int layer = 0, float normalizedTime = 0);
    const std::string& currentStateName() const;
    bool isInState(std::string_view name) const { return currentStateName() == name; }
    float normalizedTime() const;        // clips played in the current state (1 = once)
    float currentStateLength() const;    // seconds one clip of the current state lasts
    // Clips playing on `layer`: 0 while the animator is disabled or inactive, and on layers
    // other than 0 (there is one layer).
    int currentClipCount(int layer = 0) const;
    int layerCount() const { return 1; }
    const std::vector<AnimatorState>& states() const { return states_; }

    // Visual state written by the effects, for widgets that read it instead of the transform.
    float effectScale() const { return scale_; }
    float effectAlpha() const { return alpha_; }

protected:
    void awake() override;
    void onEnable() override;
    void lateUpdate() override;

private:
    int findState(std::string_view name) const;
    void enter(int index, float normalizedTime);
    bool conditionsHold(const AnimatorTransition& t) const;
    bool evaluateTransitions();
    void applyEffect();
    float stateTime() const;   // normalised time of the current state, clamped (wrapped when looping)
    void runEvaluate();
    void writeScale(float factor);
    void writeAlpha(float alpha);
    bool knownParameter(std::string_view name) const;
    void warnUnknown(std::string_view kind, std::string_view name);

    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    std::vector<std::pair<std::string, bool>> flags_;
    std::vector<std::string> triggers_;   // set and not yet consumed
    std::vector<std::string> warned_;
    int default_ = 0;
    int current_ = -1;
    float time_ = 0;                      // seconds in the current state, at speed 1
    bool started_ = false;
    Vec3 baseScale_{1, 1, 1};
    bool scaling_ = false;                // the transform holds an effect's scale
    float scale_ = 1, alpha_ = 1;
};

}  // namespace sextet
