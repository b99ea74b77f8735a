/*
 * Runs label animations as coroutines that are started side by side and not awaited, so the
 * count-up, fade and pulse of one effect overlap. DoTextEffect starts the count-up, which launches
 * a fade-in on the plus label for a "+" amount, or a pulse on the target label otherwise. The
 * routines test a label again before using it after a wait, as it may be gone by then.
 */
#include "games/tollamo/number_text_effect.hpp"

#include <array>

namespace sextet::tollamo {

void NumberTextEffect::start() {
    if (!plusTextEffect) return;
    // The fades work from this stored colour, since the label's own alpha changes while they run.
    plusTextColor = plusTextEffect->color;
    plusTextEffect->text.clear();
}

void NumberTextEffect::DoTextEffect(Ref<ui::Text> txt, const Number& number, bool addPlusAndFade) {
    startRoutine(EffectRoutine(std::move(txt), number, addPlusAndFade));
}

void NumberTextEffect::FadeText(float time, Ref<ui::Text> text, Color baseColor, bool inOut) {
    startRoutine(FadeRoutine(time, std::move(text), baseColor, inOut));
}

// `number` is taken by value: the count-up shows the amount as it was when it started.
Routine NumberTextEffect::EffectRoutine(Ref<ui::Text> txt, Number number, bool addPlusAndFade) {
    if (!addPlusAndFade) startRoutine(EnlargeRoutine(txt, kEnlargeSize));
    if (plusTextEffect) {
        plusTextEffect->color = plusTextColor;
        if (addPlusAndFade) FadeText(kFadeSeconds, plusTextEffect, plusTextColor, false);
    }
    std::array<Number, kCountUpSteps> steps;
    for (int k = 1; k <= kCountUpSteps; ++k) steps[static_cast<size_t>(k - 1)] = countUpStep(number, k);
    // 1.5k starts as 0.10k (1.5 / 15) and ends as 1.50k; fifteen steps of 0.035 s take about half
    // a second.
    for (int k = kCountUpSteps; k >= 1; --k) {
        if (!txt) co_return;
        std::string& s = txt->text;
        s.clear();
        if (addPlusAndFade) s.push_back('+');
        s.append(steps[static_cast<size_t>(k - 1)].numberString());
        co_await WaitSeconds{kStepSeconds};
    }
    if (addPlusAndFade) {
        co_await WaitSeconds{kPlusHoldSeconds};
        if (plusTextEffect) FadeText(kFadeSeconds, plusTextEffect, plusTextColor, true);
    }
}

Routine NumberTextEffect::FadeRoutine(float time, Ref<ui::Text> text, Color baseColor, bool inOut) {
    Color target = baseColor;
    target.a = 0;
    float t = 0;
    while (text) {
        t += Time::deltaTime() / time;
        // inOut true fades out and false fades in; only alpha differs between the two colours.
        text->color = inOut ? lerp(baseColor, target, t) : lerp(target, baseColor, t);
        if (t >= 1) co_return;
        co_await WaitNextFrame{};
    }
}

Routine NumberTextEffect::EnlargeRoutine(Ref<ui::Text> txt, float enlargeSize) {
    if (!txt) co_return;
    Transform& tr = txt->transform();
    tr.setLocalScale({1, 1, 1});
    float timer = kEnlargeSeconds;
    const Vec3 small{1, 1, 1};
    const Vec3 large{enlargeSize, enlargeSize, 1};
    for (;;) {
        for (int half = 0; half < 2; ++half) {
            for (float f = 0; f < 1;) {
                co_await WaitNextFrame{};
                if (!txt) co_return;
                timer -= Time::deltaTime();
                f += Time::deltaTime() / kEnlargeHalfPulse;
                tr.setLocalScale(half == 0 ? lerp(small, large, f) : lerp(large, small, f));
            }
        }
        // Tested only after a full swell and shrink, so the label is not left enlarged; 2 s covers
        // about four pulses of 0.5 s.
        if (timer <= 0) co_return;
    }
}

}  // namespace sextet::tollamo
