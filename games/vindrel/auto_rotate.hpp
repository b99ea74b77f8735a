#pragma once
// A decorative part that turns on.
#include "engine/core/component.hpp"
#include "engine/math/math.hpp"

namespace sextet::vindrel {

// Turns a decorative part about its forward axis. Shown again (a pooled item), it starts
// over from the pose it was built with.
class AutoRotate final : public Component {
public:
    float Speed = 10.0f;   // degrees per second

protected:
    void awake() override { built_ = transform().localRotation(); }
    void onEnable() override { transform().setLocalRotation(built_); }
    void lateUpdate() override;

private:
    Quat built_{1, 0, 0, 0};
};

}  // namespace sextet::vindrel
