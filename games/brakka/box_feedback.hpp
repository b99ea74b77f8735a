#pragma once
// What a box shows beyond its value and band: each hit lights it for a moment and makes it
// swell a little, the box that reached the turret's line blinks while the run is over, and
// every box tells the danger strip how near it is.
#include <memory>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"

namespace sextet::brakka {

class BoxScript;

class BoxFeedback final : public Component {
public:
    Ref<BoxScript> box;
    Ref<MeshRenderer> body;
    std::shared_ptr<Material> flash;   // the bright material it blinks to
    float halfDepth = 0.47f;
    Vec3 bodyScale{1, 1, 1};            // the body's size at rest

    static constexpr float kBlinkSeconds = 0.16f;   // one on-off of the crossing box
    static constexpr float kFlashSeconds = 0.06f;   // a hit's light
    static constexpr float kPopSeconds = 0.14f;     // a hit's swell, back to rest
    static constexpr float kPopGrowth = 0.14f;      // at its largest, of the body's size

    // A ball hit it.
    void hit();

    // The box that ended the run.
    void markCrossed();
    bool crossed() const { return crossed_; }

protected:
    void onEnable() override;
    void update() override;

private:
    void blink();
    void settleHit(float dt);
    bool crossed_ = false;
    float blinkClock_ = 0;
    float flashLeft_ = 0, popLeft_ = 0;
};

}  // namespace sextet::brakka
