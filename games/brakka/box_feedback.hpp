#pragma once
// What a box shows beyond its value and band: the box that reached the turret's line blinks
// while the run is over, and every box tells the danger strip how near it is.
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

    static constexpr float kBlinkSeconds = 0.16f;   // one on-off of the crossing box

    // The box that ended the run.
    void markCrossed();
    bool crossed() const { return crossed_; }

protected:
    void onEnable() override;
    void update() override;

private:
    void blink();
    bool crossed_ = false;
    float blinkClock_ = 0;
};

}  // namespace sextet::brakka
