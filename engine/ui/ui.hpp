#pragma once
// Screen widgets: canvases, anchored rectangles, text, images, buttons, toggles, sliders and
// canvas groups, plus short builders for scenes:
//
//     GameObject& canvas = ui::makeCanvas("Canvas");
//     GameObject& panel = ui::makePanel(canvas, "panelSettings", {{0.1f, 0.3f}, {0.9f, 0.7f}});
//     ui::Text& title = ui::makeText(panel, "Title", "Settings", 72);
//     ui::place(title.gameObject(), ui::kTop, {0, -40}, {800, 120});
//     ui::Button& close = ui::makeButton(panel, "ButtonExit", "Close", [&] { panel.setActive(false); });
//     ui::place(close.gameObject(), ui::kBottom, {0, 60}, {420, 140});
//
// Layouts are authored in canvas units for a 1080x1920 portrait screen; the canvas scales them
// to the window. The primary pointer goes to the topmost widget under it at the start of each
// frame (before fixedUpdate and update); Input::pointerOverWidget() then tells scene code
// that a widget took the press. Raw touches still reach every component.
#include <functional>
#include <string>

#include "engine/core/gameobject.hpp"
#include "engine/math/math.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectable.hpp"

namespace sextet::ui {

// The look the builders give widgets; scenes may reuse it for their own.
namespace theme {
inline constexpr Color panel{0.11f, 0.13f, 0.22f, 0.94f};
inline constexpr Color backdrop{0.02f, 0.03f, 0.08f, 0.6f};
inline constexpr Color accent{0.18f, 0.56f, 1.0f, 1};
inline constexpr Color positive{0.22f, 0.78f, 0.44f, 1};
inline constexpr Color text{1, 1, 1, 1};
inline constexpr Color track{1, 1, 1, 0.22f};
inline constexpr Color switchOff{0.45f, 0.48f, 0.56f, 1};
inline constexpr float cornerRadius = 40;
inline constexpr float labelSize = 56;
}  // namespace theme

// Points of the parent rectangle, for anchors and pivots.
inline constexpr Vec2 kCenter{0.5f, 0.5f};
inline constexpr Vec2 kTop{0.5f, 1};
inline constexpr Vec2 kBottom{0.5f, 0};
inline constexpr Vec2 kLeft{0, 0.5f};
inline constexpr Vec2 kRight{1, 0.5f};
inline constexpr Vec2 kTopLeft{0, 1};
inline constexpr Vec2 kTopRight{1, 1};
inline constexpr Vec2 kBottomLeft{0, 0};
inline constexpr Vec2 kBottomRight{1, 0};

// A span of the parent rectangle, 0..1 from its lower-left corner; the default fills it.
struct Anchors {
    Vec2 min{0, 0};
    Vec2 max{1, 1};
};

// A root canvas covering the window, scaled from 1080x1920; higher sortingOrder draws on top.
GameObject& makeCanvas(const std::string& name = "Canvas", int sortingOrder = 0);
// A rounded panel filling the anchored span of its parent (square corners when it fills it all); it blocks taps.
GameObject& makePanel(GameObject& parent, const std::string& name, Anchors anchors = {}, Color color = theme::panel);
// A centred label filling its parent; set align/valign or place() it for other layouts.
Text& makeText(GameObject& parent, const std::string& name, const std::string& text, float size = 48,
               Color color = theme::text);
// A text placed at a point of its parent (anchor and pivot there), offset by `position` and
// `box` canvas units large: makeText followed by place.
Text& makeLabel(GameObject& parent, const std::string& name, const std::string& text, float size, Color color,
                Vec2 anchor, Vec2 position, Vec2 box, bool bold = false);
// A plain image of a fixed size at the parent's centre; it lets taps through (raycastTarget off).
Image& makeImage(GameObject& parent, const std::string& name, Color color, Vec2 size = {100, 100});
// A rounded button with a bold label child named "Text", 520x150 at the parent's centre.
Button& makeButton(GameObject& parent, const std::string& name, const std::string& label,
                   std::function<void()> onClick = {});
// A horizontal slider (children "Background", "Fill", "Handle"), 640x100 at the parent's centre.
Slider& makeSlider(GameObject& parent, const std::string& name, float minValue, float maxValue, float value,
                   std::function<void(float)> onValueChanged = {});
// A labelled on/off switch (children "Label", "Background" with "Checkmark" and "Knob"), 720x110.
Toggle& makeToggle(GameObject& parent, const std::string& name, const std::string& label, bool isOn,
                   std::function<void(bool)> onValueChanged = {});
// Places an object at a point of its parent: anchors and pivot at `anchor`, then an offset and a size.
RectTransform& place(GameObject& go, Vec2 anchor, Vec2 position, Vec2 size);

}  // namespace sextet::ui
