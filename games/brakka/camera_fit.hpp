#pragma once
// Keeps the lane in view on any window shape: the vertical field of view is the one that
// shows a fixed horizontal angle, held between a floor (wide windows) and a ceiling.
#include "engine/core/component.hpp"

namespace sextet::brakka {

class LaneCameraFit final : public Component {
public:
    float horizontalHalfAngle = 18;   // degrees each side of the view axis
    float minFieldOfView = 40;
    float maxFieldOfView = 64;

    // The vertical field of view for a screen of that width / height.
    static float fieldOfViewFor(float aspect, float halfAngle, float minFov, float maxFov);

protected:
    void start() override { apply(); }
    void lateUpdate() override { apply(); }

private:
    void apply();
};

}  // namespace sextet::brakka
