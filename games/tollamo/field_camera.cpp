#include "games/tollamo/field_camera.hpp"

#include <algorithm>

#include "engine/render/camera/camera.hpp"
#include "engine/render/render.hpp"

namespace sextet::tollamo {

void FieldCamera::fit() {
    Camera* cam = getComponent<Camera>();
    if (!cam) return;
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
    if (!cam || !left || !right || !top || !bottom) return;
    const Vec4 view{cam->orthographicSize, cam->aspect(), static_cast<float>(Screen::width()),
                    static_cast<float>(Screen::height())};
    if (view == laidOut_) return;
    laidOut_ = view;
    const Vec3 at = cam->transform().position();
    const float halfH = cam->orthographicSize, halfW = halfH * cam->aspect();
    const float viewLeft = at.x - halfW - 1, viewRight = at.x + halfW + 1;
    const float viewBottom = at.y - halfH - 1, viewTop = at.y + halfH + 1;
    auto worldY = [&](float screenY) { return cam->screenToWorldPoint({0, screenY, 10}).y; };
    // The gaps end under the widgets; without them the strips reach the view's edge.
    const float gapTop = topBar ? std::min(viewTop, worldY(topBar->screenRect().yMin()) + tuck) : viewTop;
    const float gapBottom = collectRow ? std::max(viewBottom, worldY(collectRow->screenRect().yMax()) - tuck) : viewBottom;
    const float l = frame.xMin(), r = frame.xMax(), b = frame.yMin(), t = frame.yMax();
    place(*left, viewLeft, viewBottom, l + tuck, viewTop);
    place(*right, r - tuck, viewBottom, viewRight, viewTop);
    place(*top, l, t - tuck, r, std::max(t, gapTop));
    place(*bottom, l, std::min(b, gapBottom), r, b + tuck);
}

}  // namespace sextet::tollamo
