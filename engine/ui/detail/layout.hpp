#pragma once
// Rectangle arithmetic shared by layout, hit-testing and drawing.
#include "engine/math/math.hpp"

namespace sextet::ui {
class Canvas;
class RectTransform;
}

namespace sextet::ui::detail {

// A laid-out rectangle in screen pixels and the pixels per canvas unit inside it.
struct Frame {
    Rect rect;
    Vec2 scale{1, 1};
};

// The whole screen, with the canvas's scale (1 without a canvas).
Frame screenFrame(const Canvas* canvas);
// A child's frame inside its parent's; a missing RectTransform fills the parent.
Frame childFrame(const Frame& parent, const RectTransform* rt, Vec2 localScale);

struct DrawContext {
    Rect rect;
    Vec2 scale{1, 1};
    float alpha = 1;
    int layer = 0;
    float unitScale() const { return scale.x < scale.y ? scale.x : scale.y; }
};

}  // namespace sextet::ui::detail
