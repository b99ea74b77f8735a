/*
 * Sizes the orthographic view to hold a minimum area, then covers what that view shows around the
 * frame. FieldCamera refits in every lateUpdate, so a changed aspect is picked up. FieldMargins
 * reads the main camera's size, lays two world strips beside the frame and turns the screen gaps
 * above and below it into canvas heights.
 */
#include "games/tollamo/field_camera.hpp"

#include <algorithm>

#include "engine/camera/camera.hpp"
#include "engine/render/render.hpp"

namespace sextet::tollamo {

void FieldCamera::fit() {
    Camera* cam = getComponent<Camera>();
    if (!cam) return;
    // The larger need wins: at aspect 0.5 the width needs 4.2 / 0.5 = 8.4, so the view grows past
    // 7.4; at 0.6 it needs 7 and 7.4 stays. The 0.01 floor prevents a division by zero.
    cam->orthographicSize = std::max(halfHeight, halfWidth / std::max(cam->aspect(), 0.01f));
}

void FieldMargins::place(GameObject& strip, float x0, float y0, float x1, float y1) {
    SpriteRenderer* s = strip.getComponent<SpriteRenderer>();
    if (!s) return;
    Transform& t = strip.transform();
    t.setPosition({(x0 + x1) / 2, (y0 + y1) / 2, t.position().z});
    s->size = {std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Resized only when the view or the screen changes.
void FieldMargins::lateUpdate() {
    const Camera* cam = Camera::main();
    if (!cam || !left || !right) return;
    const Vec4 view{cam->orthographicSize, cam->aspect(), static_cast<float>(Screen::width()),
                    static_cast<float>(Screen::height())};
    if (view == laidOut_) return;
    laidOut_ = view;
    const Vec3 at = cam->transform().position();
    const float halfH = cam->orthographicSize, halfW = halfH * cam->aspect();
    const float viewLeft = at.x - halfW - 1, viewRight = at.x + halfW + 1;
    const float viewBottom = at.y - halfH - 1, viewTop = at.y + halfH + 1;
    const float l = frame.xMin(), r = frame.xMax();
    place(*left, viewLeft, viewBottom, l + tuck, viewTop);
    place(*right, r - tuck, viewBottom, viewRight, viewTop);
    // The gaps in canvas units: from the panel's edge to the frame's, as the screen shows them.
    auto screenY = [&](float worldY) { return cam->worldToScreenPoint({0, worldY, 0}).y; };
    if (topBar && topGap && topBar->sizeDelta.y > 0) {
        // Pixels per canvas unit: at 1.5, a gap of 30 pixels becomes 20 units.
        const float perUnit = topBar->screenRect().height / topBar->sizeDelta.y;
        topGap->sizeDelta.y = std::max(0.0f, (topBar->screenRect().yMin() - screenY(frame.yMax())) / perUnit);
    }
    if (collectRow && bottomGap && collectRow->sizeDelta.y > 0) {
        const float perUnit = collectRow->screenRect().height / collectRow->sizeDelta.y;
        bottomGap->sizeDelta.y = std::max(0.0f, (screenY(frame.yMin()) - collectRow->screenRect().yMax()) / perUnit);
    }
}

}  // namespace sextet::tollamo
