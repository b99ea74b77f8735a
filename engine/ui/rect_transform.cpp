/*
 * Computes where widgets land on screen. Layout runs from the top down: screenFrame supplies the
 * starting rectangle and scale, and childFrame derives each level from the one above. Frames are
 * in pixels, while positions and size deltas are in canvas units and multiplied by the parent's
 * scale on the way. Nothing is cached here but the component lookup, so screenRect() reflects
 * current anchors, scales and screen size.
 */
#include "engine/ui/rect_transform.hpp"

#include <cmath>
#include <vector>

#include "engine/core/gameobject.hpp"
#include "engine/core/screen.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/detail/layout.hpp"
#include "engine/ui/detail/parts.hpp"

namespace sextet::ui {
namespace {

// A rectangle with a negative size (mirrored by scale) as the equivalent positive one.
Rect normalized(Rect r) {
    // For example, x = 100 with width = -40 becomes x = 60 with width = 40.
    if (r.width < 0) {
        r.x += r.width;
        r.width = -r.width;
    }
    if (r.height < 0) {
        r.y += r.height;
        r.height = -r.height;
    }
    return r;
}

Vec2 planarScale(const GameObject& go) {
    const Vec3& s = go.transform().localScale();
    return {s.x, s.y};
}

}  // namespace

namespace detail {

Frame screenFrame(const Canvas* canvas) {
    Frame f;
    f.rect = Rect{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    float k = canvas ? canvas->scale() : 1.0f;
    f.scale = {k, k};
    return f;
}

Frame childFrame(const Frame& parent, const RectTransform* rt, Vec2 localScale) {
    const Vec2 pPos{parent.rect.x, parent.rect.y};
    const Vec2 pSize{parent.rect.width, parent.rect.height};
    Vec2 aMin{0, 0}, aMax{1, 1}, pivot{0.5f, 0.5f}, offset{0, 0}, delta{0, 0};
    if (rt) {
        aMin = rt->anchorMin;
        aMax = rt->anchorMax;
        pivot = rt->pivot;
        offset = rt->anchoredPosition;
        delta = rt->sizeDelta;
    }
    const Vec2 lo = pPos + aMin * pSize;
    const Vec2 hi = pPos + aMax * pSize;
    const Vec2 size = (hi - lo) + delta * parent.scale;
    // The pivot point ignores localScale, so scaling happens around it. With a parent spanning
    // 0..1000 at scale 2, anchors and pivot at 0.5, offset 10 and delta 100, the pivot is at 520
    // and the widget spans 420..620; a local scale of 0.5 shrinks that to 470..570.
    const Vec2 pivotPoint = lo + (hi - lo) * pivot + offset * parent.scale;
    const Vec2 scaled = size * localScale;
    const Vec2 origin = pivotPoint - pivot * scaled;

    Frame f;
    f.rect = normalized(Rect{origin.x, origin.y, scaled.x, scaled.y});
    // The magnitude only: a mirrored widget still needs a positive scale for its font size and
    // corner radius.
    f.scale = parent.scale * Vec2(std::fabs(localScale.x), std::fabs(localScale.y));
    return f;
}

}  // namespace detail

RectTransform::RectTransform() : parts_(std::make_unique<detail::Parts>()) {}
// Defined here, where detail::Parts is a complete type, as unique_ptr needs in order to delete it.
RectTransform::~RectTransform() = default;

void RectTransform::setAnchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
}

void RectTransform::place(Vec2 anchor, Vec2 position, Vec2 size) {
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

void RectTransform::stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    // Insets of 20 left and 60 right in a 500-unit parent give delta -80 and offset -20: width 420
    // with its centre at 230, so 20..440.
    sizeDelta = {-(left + right), -(bottom + top)};
    anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
}

// Keeps overwriting on the way up, so the outermost canvas wins, enabled or not; null when there
// is none.
Canvas* RectTransform::canvas() const {
    Canvas* top = nullptr;
    static detail::Parts scratch;   // kept: no allocation for objects without a RectTransform
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Canvas* c = detail::partsOf(t->gameObject(), scratch).canvas) top = c;
    return top;
}

Rect RectTransform::screenRect() const {
    // Lay out from the topmost canvas down; nested canvases are plain nodes of their parent.
    static std::vector<const GameObject*> chain;   // kept between calls (main thread)
    chain.clear();
    Canvas* root = nullptr;
    static detail::Parts scratch;   // kept: no allocation for objects without a RectTransform
    for (const Transform* t = &transform(); t; t = t->parent()) {
        chain.push_back(&t->gameObject());
        if (Canvas* c = detail::partsOf(t->gameObject(), scratch).canvas) root = c;
    }
    const GameObject* rootCanvasObject = root ? &root->gameObject() : nullptr;
    detail::Frame frame = detail::screenFrame(root);
    // Without a canvas, layout starts at the topmost ancestor, inside the whole screen at scale 1.
    bool started = rootCanvasObject == nullptr;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!started) {
            // Objects above the root canvas are skipped, and so are the canvas's own anchors and
            // local scale.
            started = *it == rootCanvasObject;   // the canvas itself covers the screen
            continue;
        }
        frame = detail::childFrame(frame, detail::partsOf(**it, scratch).rect, planarScale(**it));
    }
    return frame.rect;
}

// Finds or adds. An addition changes the component list, so the next partsOf call rebuilds the
// cached parts by itself.
RectTransform& rectOf(GameObject& go) {
    static detail::Parts scratch;   // kept: no allocation for objects without a RectTransform
    if (RectTransform* rt = detail::partsOf(go, scratch).rect) return *rt;
    return go.addComponent<RectTransform>();
}

}  // namespace sextet::ui
