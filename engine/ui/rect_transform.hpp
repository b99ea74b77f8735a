#pragma once
// The 2D layout of a widget inside its parent's rectangle, in canvas units (the canvas scaler
// turns them into pixels). The object's Transform only contributes its local scale, about
// the pivot, so animators can pulse widgets; its position and rotation are not used.
// Objects under a canvas without a RectTransform fill their parent.
#include <memory>

#include "engine/core/component.hpp"
#include "engine/math/math.hpp"

namespace sextet::ui {

class Canvas;
namespace detail {
struct Parts;
struct PartsAccess;
}

class RectTransform final : public Component {
public:
    RectTransform();
    ~RectTransform() override;

    // Corners of the parent rectangle the widget's corners follow, 0..1 from the lower left.
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    // Offset of the pivot from the anchors' reference point, canvas units, y up.
    Vec2 anchoredPosition{0, 0};
    // Size beyond the span of the anchors (the whole size when both anchors meet), canvas units.
    Vec2 sizeDelta{100, 100};
    // The point of the widget that anchoredPosition places and scaling keeps fixed, 0..1.
    Vec2 pivot{0.5f, 0.5f};

    void setAnchors(Vec2 min, Vec2 max);
    // Anchors and pivot on one point of the parent (e.g. {0.5, 1} = top centre), then a
    // position from that point and a fixed size.
    void place(Vec2 anchor, Vec2 position, Vec2 size);
    // Fills the parent, less the given margins in canvas units.
    void stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // The rectangle in screen pixels, laid out with the current screen size.
    Rect screenRect() const;
    Vec2 screenCenter() const { return screenRect().center(); }
    // The canvas whose scaler applies (the topmost one above), or null.
    Canvas* canvas() const;

private:
    friend struct detail::PartsAccess;
    std::unique_ptr<detail::Parts> parts_;   // this object's widget components, cached
};

// The object's RectTransform, added first if it has none.
RectTransform& rectOf(GameObject& go);

}  // namespace sextet::ui
