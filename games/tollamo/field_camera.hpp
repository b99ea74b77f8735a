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

// The background around the field where the screen shows it. The camera clears to the field's
// colour, so only these strips are drawn: beside the field, world strips reaching to the view's
// edges; above and below it, widgets that close the gaps between the field and the top bar
// and the collect row (kept with those panels, they cost a quarter of a world strip's shading).
class FieldMargins final : public Component {
public:
    Ref<GameObject> left, right;                  // world strips, each with a SpriteRenderer
    Ref<ui::RectTransform> topGap, bottomGap;     // widgets hanging from the top bar and standing on the collect row
    Ref<ui::RectTransform> topBar, collectRow;
    Rect frame;            // the field's outer edge, world units
    float tuck = 0.03f;    // how far a world strip reaches under the frame

protected:
    void lateUpdate() override;

private:
    void place(GameObject& strip, float x0, float y0, float x1, float y1);
    Vec4 laidOut_{0, 0, 0, 0};   // the view the strips were sized for
};

}  // namespace sextet::tollamo
