#pragma once
// Keeps the whole field in view: the orthographic size grows on screens narrower than 9:16;
// and paints the background the view shows around the field.
#include "engine/core/core.hpp"
#include "engine/ui/ui.hpp"

namespace sextet::tollamo {

class FieldCamera final : public Component {
public:
    float halfHeight = 7.4f;   // world units shown above and below the centre, at least
    float halfWidth = 4.2f;    // world units shown left and right of the centre, at least

protected:
    void awake() override { fit(); }
    void lateUpdate() override { fit(); }

private:
    void fit();
};

// The background around the field where the screen shows it: beside the field, and in the
// gaps between the field and the top bar and collect row above and below it. The camera
// clears to the field's colour, so only these strips are drawn, sized to the view.
class FieldMargins final : public Component {
public:
    Ref<GameObject> left, right, top, bottom;   // each with a SpriteRenderer
    Ref<ui::RectTransform> topBar, collectRow;   // the widgets that hide the world beyond the gaps
    Rect frame;            // the field's outer edge, world units
    float tuck = 0.03f;    // how far a strip reaches under the frame and the widgets

protected:
    void lateUpdate() override;

private:
    void place(GameObject& strip, float x0, float y0, float x1, float y1);
    Vec4 laidOut_{0, 0, 0, 0};   // the view the strips were sized for
};

}  // namespace sextet::tollamo
