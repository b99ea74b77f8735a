/*
 * Works out how many pixels a canvas unit takes on the current screen, and keeps the canvas
 * registered with the widget system while it is enabled.
 */
#include "engine/ui/canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/screen.hpp"
#include "engine/ui/detail/ui_system.hpp"

namespace sextet::ui {

// For a 1080x1920 reference on a 1440x1920 screen, kx is 1.33 and ky is 1: Expand gives 1, Shrink
// 1.33, and an even match about 1.15. Unusable sizes or factors fall back to 1, so size() can
// divide by the result.
float Canvas::scale() const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return constantScaleFactor > 0 ? constantScaleFactor : 1.0f;
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    if (w <= 0 || h <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    const float kx = w / referenceResolution.x;
    const float ky = h / referenceResolution.y;
    switch (screenMatchMode) {
    case ScreenMatchMode::Expand: return std::min(kx, ky);
    case ScreenMatchMode::Shrink: return std::max(kx, ky);
    case ScreenMatchMode::MatchWidthOrHeight: break;
    }
    // Blending in log space keeps a 2x wider and a 2x taller screen symmetric around 1.
    const float match = Mathf::clamp01(matchWidthOrHeight);
    return std::exp2(Mathf::lerpUnclamped(std::log2(kx), std::log2(ky), match));
}

Vec2 Canvas::size() const {
    const float k = scale();
    return {static_cast<float>(Screen::width()) / k, static_cast<float>(Screen::height()) / k};
}

void Canvas::onEnable() { Engine::get().system<detail::UiSystem>().addCanvas(*this); }

// Looks the system up without requiring it, because it may already be gone when a canvas is
// disabled.
void Canvas::onDisable() {
    if (auto* s = Engine::get().findSystem<detail::UiSystem>()) s->removeCanvas(*this);
}

}  // namespace sextet::ui
