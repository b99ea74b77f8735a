/*
 * Refits the camera on waking and in each late update, so a changed aspect is picked up.
 */
#include "games/tollamo/field_camera.hpp"

#include <algorithm>

#include "engine/render/camera/camera.hpp"

namespace sextet::tollamo {

void FieldCamera::fit() {
    Camera* cam = getComponent<Camera>();
    if (!cam) return;
    // At aspect 0.5 the width needs 4.2 / 0.5 = 8.4, which beats 7.4.
    cam->orthographicSize = std::max(halfHeight, halfWidth / std::max(cam->aspect(), 0.01f));
}

}  // namespace sextet::tollamo
