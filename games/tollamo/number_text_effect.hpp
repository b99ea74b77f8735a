#pragma once
// Counts a Number up on a label (a fifteenth of it first, the whole last), with an optional
// "+" prefix and fades on the plus label, and pulses a label's size.
#include "engine/core/core.hpp"
#include "engine/ui/ui.hpp"
#include "games/common/scene_singleton.hpp"
#include "games/tollamo/rules/number.hpp"

namespace sextet::tollamo {

class NumberTextEffect final : public SceneSingleton<NumberTextEffect> {
public:
    static constexpr float kStepSeconds = 0.035f;
    static constexpr float kFadeSeconds = 0.3f;
    static constexpr float kPlusHoldSeconds = 0.5f;
    static constexpr float kEnlargeSize = 1.1f;
    static constexpr float kEnlargeHalfPulse = 0.25f;
    static constexpr float kEnlargeSeconds = 2.0f;

    Ref<ui::Text> plusTextEffect;   // the "+" label beside the points
    Color plusTextColor;

    Routine EffectRoutine(Ref<ui::Text> txt, Number number, bool addPlusAndFade);
    void DoTextEffect(Ref<ui::Text> txt, const Number& number, bool addPlusAndFade);
    Routine EnlargeRoutine(Ref<ui::Text> txt, float enlargeSize);
    void FadeText(float time, Ref<ui::Text> text, Color baseColor, bool inOut);
    Routine FadeRoutine(float time, Ref<ui::Text> text, Color baseColor, bool inOut);

protected:
    void start() override;
};

}  // namespace sextet::tollamo
