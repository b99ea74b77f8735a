/*
 * Derives the camera's field of view from the window shape, and optionally its pitch from where
 * the lens stands. Both are recomputed from the base values on every apply, so nothing drifts.
 */
#include "games/brakka/camera_fit.hpp"

#include <algorithm>
#include <cmath>

#include "engine/camera/camera.hpp"

namespace sextet::brakka {

float LaneCameraFit::fieldOfViewFor(float aspect, float halfAngle, float minFov, float maxFov) {
    if (!(aspect > 0)) return maxFov;
    // At 18 degrees and an aspect of 0.5625 this gives about 60 degrees; at 0.5 it would be 66, so
    // the default ceiling holds it at 64.
    const float tanHalfVertical = std::tan(halfAngle * Mathf::Deg2Rad) / aspect;
    const float fov = 2 * std::atan(tanHalfVertical) * Mathf::Rad2Deg;
    return std::clamp(fov, minFov, maxFov);
}

float LaneCameraFit::turretLineAngle(const Vec3& lens) {
    constexpr float kTurretHeight = 0.2f;
    return std::atan2(lens.y - kTurretHeight, -lens.z) * Mathf::Rad2Deg;
}

float LaneCameraFit::pitchFor(const Vec3& lens, const Vec3& baseLens, float basePitch) {
    return basePitch - (turretLineAngle(baseLens) - turretLineAngle(lens));
}

void LaneCameraFit::apply() {
    if (auto* cam = getComponent<Camera>())
        cam->fieldOfView = fieldOfViewFor(cam->aspect(), horizontalHalfAngle, minFieldOfView, maxFieldOfView);
    if (holdTurretLow) transform().setEulerAngles({pitchFor(transform().position(), baseLens, basePitch), 0, 0});
}

}  // namespace sextet::brakka
