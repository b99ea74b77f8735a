/*
 * Gives the overlays their shared groundwork: a design space mapped to screen pixels, taps made
 * from raw mouse state, the fading toast and score formatting. The layout is worked out afresh
 * from the screen size at each request, so nothing has to be told of a resize. TapTracker needs
 * one frame() call per frame before its taps are queried.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/screen.hpp"
#include "engine/input/input.hpp"
#include "engine/render/draw2d.hpp"
#include "engine/services/detail/overlays.hpp"

namespace sextet::detail {

OverlayLayout OverlayLayout::current() {
    // At least one pixel each way keeps the scale above zero; Toast::box() divides by it.
    const Vec2 screen(static_cast<float>(std::max(1, Screen::width())), static_cast<float>(std::max(1, Screen::height())));
    // The smaller ratio wins so the whole design fits: 1080 x 2400 gives min(1, 1.25) = 1, with
    // the spare height split above and below.
    return {std::min(screen.x / 1080.0f, screen.y / 1920.0f), screen * 0.5f, screen};
}

Rect OverlayLayout::at(float x, float y, float w, float h) const {
    return {centre.x + (x - w * 0.5f) * scale, centre.y + (y - h * 0.5f) * scale, w * scale, h * scale};
}

void TapTracker::frame() {
    // The press outlives its release by one frame, because a tap is reported only while both flags
    // are set.
    if (released_) pressed_ = false;
    released_ = false;
    if (Input::getMouseButtonDown(0)) {
        pressed_ = true;
        pressAt = Input::mousePosition();
    }
    if (Input::getMouseButtonUp(0) && pressed_) {
        released_ = true;
        releaseAt = Input::mousePosition();
    } else if (!Input::getMouseButton(0)) {
        // The button is up and no tap ended here, so a press whose release was missed is
        // forgotten.
        pressed_ = false;
    }
}

bool TapTracker::tapped(const Rect& r) const { return tappedAnywhere() && r.contains(pressAt) && r.contains(releaseAt); }

void Toast::show(std::string text, bool atTop, double seconds, float inset) {
    text_ = std::move(text);
    atTop_ = atTop;
    inset_ = std::clamp(inset, 0.0f, 0.5f);
    left_ = length_ = std::max(0.1, seconds);
}

Rect Toast::box() const {
    const auto l = OverlayLayout::current();
    constexpr float kHeight = 120;
    // A wide margin from the screen's edge, a narrow one under a bar the inset clears.
    const float margin = inset_ > 0 ? 10.0f : 30.0f;
    const float half = l.screen.y * 0.5f / l.scale;   // design units from the centre to the edge
    // On a 1080 x 1920 screen with inset 0.1 this is 192 + 10 + 60 = 262, which puts a top note's
    // centre at 960 - 262 = 698.
    const float fromEdge = inset_ * 2.0f * half + margin + kHeight * 0.5f;
    return l.at(0, (atTop_ ? 1.0f : -1.0f) * (half - fromEdge), 760, kHeight);
}

void Toast::draw() const {
    const auto l = OverlayLayout::current();
    // Fades out over its last half second.
    const float alpha = static_cast<float>(std::clamp(left_ / 0.5, 0.0, 1.0));
    const Rect box = this->box();
    Draw2D::roundedRect(box, l.px(60), Color(0.1f, 0.12f, 0.18f, 0.92f * alpha), kOverlayLayer + 10);
    Draw2D::text(text_, box, l.px(44), Color(1, 1, 1, alpha), TextAlign::Center, TextVAlign::Middle, true,
                 kOverlayLayer + 11);
}

std::string groupDigits(std::int64_t value) {
    const bool negative = value < 0;
    std::string digits = std::to_string(value);
    // Removing the sign from the text avoids negating the value, which would overflow for the
    // smallest integer.
    if (negative) digits.erase(0, 1);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: 12345 gets one before the
        // 3.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

}  // namespace sextet::detail
