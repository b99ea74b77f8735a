/*
 * Refits the camera at start and in every late update, so a change of window shape is followed at
 * once.
 */
#include "games/brakka/camera_fit.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/camera/camera.hpp"

namespace sextet::brakka {

float LaneCameraFit::fieldOfViewFor(float aspect, float halfAngle, float minFov, float maxFov) {
    if (!(aspect > 0)) return maxFov;
    // An aspect of 9/16 gives about 60 degrees; a square window gives 36, which the clamp raises
    // to 40.
    const float tanHalfVertical = std::tan(halfAngle * Mathf::Deg2Rad) / aspect;
    const float fov = 2 * std::atan(tanHalfVertical) * Mathf::Rad2Deg;
    return std::clamp(fov, minFov, maxFov);
}

void LaneCameraFit::apply() {
    if (auto* cam = getComponent<Camera>())
        cam->fieldOfView = fieldOfViewFor(cam->aspect(), horizontalHalfAngle, minFieldOfView, maxFieldOfView);
}

}  // namespace sextet::brakka
