#include <algorithm>
#include <string>

#include "engine/input/input.hpp"
#include "engine/render/draw2d.hpp"
#include "engine/services/detail/overlays.hpp"

namespace sextet::detail {
namespace {

constexpr int kRowsShown = 10;
constexpr float kRowHeight = 112;
const Color kInk(0.96f, 0.97f, 1.0f, 1.0f);
const Color kMuted(0.68f, 0.72f, 0.82f, 1.0f);
const Color kGold(1.0f, 0.82f, 0.28f, 1.0f);

void drawRow(const OverlayLayout& l, int rank, const LeaderboardEntry& e, float y) {
    const int layer = kOverlayLayer + 2;
    if (rank % 2 == 1)
        Draw2D::roundedRect(l.at(0, y, 860, kRowHeight - 8), l.px(24), Color(1, 1, 1, 0.05f), kOverlayLayer + 1);
    const Color rankColour = rank == 1 ? kGold : kMuted;
    Draw2D::text(std::to_string(rank), l.at(-370, y, 100, kRowHeight), l.px(48), rankColour, TextAlign::Center,
                 TextVAlign::Middle, true, layer);
    Draw2D::text(e.player, l.at(-120, y + 16, 400, 60), l.px(44), kInk, TextAlign::Left, TextVAlign::Middle, false, layer);
    Draw2D::text(e.date, l.at(-120, y - 26, 400, 40), l.px(28), kMuted, TextAlign::Left, TextVAlign::Middle, false, layer);
    Draw2D::text(groupDigits(e.score), l.at(250, y, 340, kRowHeight), l.px(50), kInk, TextAlign::Right,
                 TextVAlign::Middle, true, layer);
}

}  // namespace

void LeaderboardOverlay::open(std::string title, std::vector<LeaderboardEntry> entries) {
    title_ = std::move(title);
    entries_ = std::move(entries);
    taps_ = {};
    visible_ = true;
}

void LeaderboardOverlay::frame() {
    taps_.frame();
    // On the press: the system then takes the key, so its release reaches nobody.
    const bool key = Input::getKeyDown(Key::Escape) || Input::getKeyDown(Key::Return) || Input::getKeyDown(Key::Space);
    if (taps_.tappedAnywhere() || key) close();
}

void LeaderboardOverlay::draw() const {
    const auto l = OverlayLayout::current();
    Draw2D::roundedRect({0, 0, l.screen.x, l.screen.y}, 0, Color(0, 0, 0, 0.65f), kOverlayLayer);
    // Fully opaque: even a little alpha lets the menu's bright text read through the card.
    Draw2D::roundedRect(l.at(0, 0, 960, 1560), l.px(48), Color(0.12f, 0.14f, 0.21f, 1.0f), kOverlayLayer);
    Draw2D::text("LEADERBOARD", l.at(0, 700, 900, 60), l.px(36), kGold, TextAlign::Center, TextVAlign::Middle, true,
                 kOverlayLayer + 2);
    Draw2D::text(title_, l.at(0, 620, 900, 100), l.px(60), kInk, TextAlign::Center, TextVAlign::Middle, true,
                 kOverlayLayer + 2);
    if (entries_.empty()) {
        Draw2D::text("No scores yet - play to post one!", l.at(0, 200, 900, 100), l.px(46), kMuted, TextAlign::Center,
                     TextVAlign::Middle, false, kOverlayLayer + 2);
    }
    const int rows = std::min(kRowsShown, static_cast<int>(entries_.size()));
    for (int i = 0; i < rows; ++i)
        drawRow(l, i + 1, entries_[static_cast<std::size_t>(i)], 500 - kRowHeight * static_cast<float>(i));
    Draw2D::text("Tap or press Enter to close", l.at(0, -700, 900, 70), l.px(38), kMuted, TextAlign::Center,
                 TextVAlign::Middle, false, kOverlayLayer + 2);
}

}  // namespace sextet::detail
