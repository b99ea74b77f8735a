/*
 * Plays a rewarded advert as a full-screen overlay. open() takes the advert and clears the state
 * of the one before; frame() then handles taps, adds up the watched time and tells AdvertDriver
 * about the reward, a visit to the link and the close. draw() changes nothing: it paints the reel
 * and the controls from the same times and flags. Taps and drawing share the button rectangles, so
 * a button is hit where it is seen.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.hpp"
#include "engine/render/draw2d.hpp"
#include "engine/services/detail/advert_driver.hpp"
#include "engine/services/detail/overlays.hpp"
#include "engine/services/share.hpp"

namespace sextet::detail {
namespace {

// Three neighbouring layers: backdrop and video panel, then shapes, then text. The progress bar's
// fill uses the text layer to lie over its track.
constexpr int kBack = kOverlayLayer;
constexpr int kShapes = kOverlayLayer + 1;
constexpr int kText = kOverlayLayer + 2;

const Color kInk(0.96f, 0.97f, 1.0f, 1.0f);
const Color kMuted(0.7f, 0.74f, 0.85f, 1.0f);

// One full turn of the colours per whole step of h, with each channel between 0.2 and 0.9. For h =
// 0 the result is a soft red, about (0.90, 0.38, 0.38).
Color hue(float h, float alpha = 1.0f) {
    // A soft rainbow: three phase-shifted cosines.
    auto c = [h](float shift) { return 0.55f + 0.35f * std::cos(6.2831853f * (h + shift)); };
    return {c(0.0f), c(0.33f), c(0.67f), alpha};
}

}  // namespace

// Every counter must restart here: with rewarded_ left true from the last advert, frame() would
// skip the reward and go straight to the end card.
void AdvertOverlay::open(std::shared_ptr<RewardedVideoAd> ad, Options options) {
    ad_ = std::move(ad);
    options_ = std::move(options);
    taps_ = {};
    watched_ = 0;
    sinceReward_ = 0;
    rewarded_ = false;
}

// The close control sits top right, where players look for it.
Rect AdvertOverlay::closeRect() const { return OverlayLayout::current().at(440, 850, 130, 130); }
Rect AdvertOverlay::learnMoreRect() const { return OverlayLayout::current().at(0, -700, 640, 150); }

void AdvertOverlay::frame(double dt) {
    taps_.frame();
    // Tested before the time is added, so a close tap in the very frame that would complete the
    // watch time ends the advert without a reward. The return matters because close() has let go
    // of ad_.
    if (taps_.tapped(closeRect())) {
        close();
        return;
    }
    // Does not end the frame: the advert stays open and its time goes on counting. The driver is
    // told even when no link is configured.
    if (taps_.tapped(learnMoreRect())) {
        Log::debug("advert: learn more tapped");
        if (!options_.clickUrl.empty()) openURL(options_.clickUrl);
        AdvertDriver::leftApplication(ad_);
    }
    watched_ += dt;
    // The flag limits the reward to one per open(), however long the end card stays up.
    if (!rewarded_ && watched_ >= options_.watchSeconds) {
        rewarded_ = true;
        AdvertDriver::rewarded(ad_, options_.reward);
    }
    // The rewarding frame already counts towards the end card. With 5 s to watch, a 2 s card and
    // steps of 0.5 s, the reward comes in frame 10 and the close in frame 13; a card of 0 s closes
    // in the rewarding frame.
    if (rewarded_) {
        sinceReward_ += dt;
        if (sinceReward_ >= options_.endCardSeconds) close();
    }
}

// The driver gets the advert before the overlay drops its own hold on it.
void AdvertOverlay::close() {
    AdvertDriver::closed(ad_);
    ad_.reset();
}

void AdvertOverlay::draw() const {
    const auto l = OverlayLayout::current();
    Draw2D::roundedRect({0, 0, l.screen.x, l.screen.y}, 0, Color(0.05f, 0.06f, 0.1f, 1), kBack);
    drawVideo(l);
    drawControls(l);
}

// The "video": no files ship, so a procedural reel of drifting colour and a tagline.
void AdvertOverlay::drawVideo(const OverlayLayout& l) const {
    const float t = static_cast<float>(watched_);
    const Rect frame = l.at(0, 40, 980, 1100);
    Draw2D::roundedRect(frame, l.px(48), hue(t * 0.05f, 1.0f) * Color(0.35f, 0.35f, 0.45f, 1), kBack);
    for (int i = 0; i < 7; ++i) {
        const float k = static_cast<float>(i);
        // Each disc has its own speed, starting angle and reach, so the seven drift apart; the
        // factor 1.3 below bends their paths away from plain ellipses.
        const float angle = t * (0.6f + 0.15f * k) + k * 0.9f;
        const Vec2 p = l.at(std::cos(angle) * (150 + 40 * k), 40 + std::sin(angle * 1.3f) * (170 + 30 * k), 0, 0).center();
        const float r = l.px(60 + 14 * k);
        Draw2DCommand disc;   // clipped to the frame, as a video would be
        disc.kind = Draw2DCommand::Kind::Disc;
        disc.rect = {p.x - r, p.y - r, 2 * r, 2 * r};
        disc.radius = r;
        disc.color = hue(t * 0.1f + k * 0.14f, 0.85f);
        disc.clip = frame;
        disc.layer = kShapes;
        Draw2D::push(std::move(disc));
    }
    const float pulse = 1.0f + 0.06f * std::sin(t * 4.0f);
    Draw2D::text("SEXTET", l.at(0, 120, 900, 200), l.px(150 * pulse), kInk, TextAlign::Center, TextVAlign::Middle,
                 true, kText);
    Draw2D::text("Six games. One pocket.", l.at(0, -30, 900, 100), l.px(56), kInk, TextAlign::Center,
                 TextVAlign::Middle, false, kText);
    // How far through the advert the player is.
    const float done = static_cast<float>(std::clamp(watched_ / std::max(0.01, options_.watchSeconds), 0.0, 1.0));
    const Rect bar = l.at(0, -470, 900, 18);
    Draw2D::roundedRect(bar, l.px(9), Color(1, 1, 1, 0.2f), kShapes);
    // After 3 of 5 s the fill is 0.6 of the track. The lower limit of 0.01 on the divisor avoids
    // dividing by zero when the watch time is 0.
    Draw2D::roundedRect({bar.x, bar.y, bar.width * done, bar.height}, l.px(9), Color(1.0f, 0.8f, 0.2f, 1), kText);
}

void AdvertOverlay::drawControls(const OverlayLayout& l) const {
    const std::string tag = options_.testAdvert ? "Test advert" : "Advert";
    Draw2D::text(tag, l.at(-250, 870, 500, 70), l.px(40), kMuted, TextAlign::Left, TextVAlign::Middle, true, kText);
    Draw2D::text(options_.personalised ? "Personalised" : "Non-personalised", l.at(-250, 815, 500, 50), l.px(30),
                 kMuted, TextAlign::Left, TextVAlign::Middle, false, kText);

    // Rounded up, so 0.8 s left reads as 1 s, and held at 1 or more so that the countdown does not
    // show 0 before the reward is given.
    const int left = static_cast<int>(std::ceil(options_.watchSeconds - watched_));
    const std::string status = rewarded_ ? "Reward earned!" : "Reward in " + std::to_string(std::max(1, left)) + " s";
    Draw2D::text(status, l.at(0, 700, 900, 90), l.px(58), rewarded_ ? Color(1.0f, 0.85f, 0.3f, 1) : kInk,
                 TextAlign::Center, TextVAlign::Middle, true, kText);

    const Rect close = closeRect();
    Draw2D::roundedRect(close, close.width * 0.5f, Color(0, 0, 0, 0.55f), kShapes);
    Draw2D::text("X", close, l.px(60), kInk, TextAlign::Center, TextVAlign::Middle, true, kText);

    const Rect cta = learnMoreRect();
    Draw2D::roundedRect(cta, l.px(75), Color(0.2f, 0.7f, 0.45f, 1), kShapes);
    Draw2D::text("Learn more", cta, l.px(56), kInk, TextAlign::Center, TextVAlign::Middle, true, kText);
    if (!rewarded_)
        Draw2D::text("Closing now gives no reward", l.at(0, -840, 900, 60), l.px(34), kMuted, TextAlign::Center,
                     TextVAlign::Middle, false, kText);
}

}  // namespace sextet::detail
