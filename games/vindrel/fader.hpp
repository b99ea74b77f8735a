#pragma once
// Fades a widget's opacity towards a target over real seconds, so fades run on at their own
// pace in slow motion and while the game is paused.
#include "engine/core/component.hpp"

namespace sextet::vindrel {

class Fader final : public Component {
public:
    // Starts from the current opacity; 0 seconds jumps at once.
    void FadeTo(float alpha, float seconds);
    void SetAlpha(float alpha);
    float alpha() const;
    bool fading() const { return remaining_ > 0; }

protected:
    void update() override;

private:
    void write(float alpha);
    float from_ = 1, to_ = 1, duration_ = 0, remaining_ = 0;
};

// The fader of an object (added when it has none).
Fader& faderOf(GameObject& go);

}  // namespace sextet::vindrel
