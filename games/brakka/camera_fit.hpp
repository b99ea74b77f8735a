#pragma once
// Keeps the lane in view on any window shape: the vertical field of view is the one that
// shows a fixed horizontal angle, held between a floor (wide windows) and a ceiling.
#include "engine/core/component.hpp"
#include "engine/math/math.hpp"

namespace sextet::brakka {

class LaneCameraFit final : public Component {
public:
    float horizontalHalfAngle = 18;   // degrees each side of the view axis
    float minFieldOfView = 40;
    float maxFieldOfView = 64;
    // The game's lens: as the widenings move it back, it tips up by as much as the turret's
    // line sinks in its view, so the turret stays low on screen and the far rows stay in it.
    bool holdTurretLow = false;
    float basePitch = 45;              // degrees down, on the four-column lane
    Vec3 baseLens{0, 0, 0};            // where the lens stands on the four-column lane

    // The vertical field of view for a screen of that width / height.
    static float fieldOfViewFor(float aspect, float halfAngle, float minFov, float maxFov);
    // Degrees below the horizon at which a lens at `lens` sees the turret's line.
    static float turretLineAngle(const Vec3& lens);
    // The pitch that keeps the line where it is seen from the four-column place.
    static float pitchFor(const Vec3& lens, const Vec3& baseLens, float basePitch);

protected:
    void start() override { apply(); }
    void lateUpdate() override { apply(); }

private:
    void apply();
};

}  // namespace sextet::brakka
