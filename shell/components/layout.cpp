/*
 * Fits a panel to the screen's safe area and sets the fixed offsets used around a banner. The safe
 * area is polled each frame and written as anchors only when it differs from the last one fitted.
 * The banner components act once, in start, and do not follow later changes.
 */
#include "shell/components/layout.hpp"

#include "engine/core/log.hpp"
#include "engine/core/screen.hpp"
#include "engine/ui/rect_transform.hpp"

namespace sextet::shell {

// SafeArea --------------------------------------------------------------------------------

void SafeArea::awake() {
    Panel = &ui::rectOf(gameObject());
    refresh();
}

void SafeArea::update() { refresh(); }

void SafeArea::refresh() {
    const Rect area = Screen::safeArea();
    if (area == LastSafeArea) return;
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    // A window not yet sized has nothing to divide by; LastSafeArea stays, so the next frame
    // with a real size fits the panel.
    if (w <= 0 || h <= 0 || !Panel) return;
    LastSafeArea = area;
    // Anchors are fractions of the screen: with a height of 2400, a safe area at y 100 and 2200
    // high gives 100 / 2400 = 0.042 and 2300 / 2400 = 0.958.
    Panel->anchorMin = {area.x / w, area.y / h};
    Panel->anchorMax = {(area.x + area.width) / w, (area.y + area.height) / h};
}

// Banner offsets --------------------------------------------------------------------------

void TransformUIToBanner::start() {
    if (!rTransform) {
        Log::error("TransformUIToBanner on '", name(), "' has no rTransform to move");
        return;
    }
    rTransform->anchoredPosition = kAboveBanner;
    Log::debug("TransformUIToBanner: '", rTransform->name(), "' moved above the banner");
}

namespace {
bool noAdvertManager() { return false; }
}  // namespace

// Shared by all instances and asked once in start, so an answer installed later moves nothing
// already started.
bool (*TransformLayoutBanner::advertManagerExists)() = noAdvertManager;

void TransformLayoutBanner::start() {
    if (advertManagerExists && advertManagerExists() && rTransform) rTransform->anchoredPosition = {0, 0};
}

}  // namespace sextet::shell
