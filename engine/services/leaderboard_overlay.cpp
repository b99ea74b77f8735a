/*
 * Runs and paints the modal leaderboard card, which shows the rows given to open() at once and
 * swaps in the server's board when it arrives. awaitServer() hands out the number of the current
 * opening, and serverAnswered() takes a view only with that same number. mode_ then decides both
 * what draw() paints and which input frame() reads, while weekly_ picks the tab. Positions are
 * layout units passed through OverlayLayout, with the card's centre as origin and y growing
 * upwards.
 */
#include <algorithm>
#include <string>

#include "engine/input/input.hpp"
#include "engine/render/draw2d.hpp"
#include "engine/services/detail/overlays.hpp"

namespace sextet::detail {
namespace {

constexpr int kRowsShown = 10;
constexpr float kRowHeight = 112;
constexpr float kOnlineRow = 70;   // eleven to sixteen lines share the card with the server
const Color kInk(0.96f, 0.97f, 1.0f, 1.0f);
const Color kMuted(0.68f, 0.72f, 0.82f, 1.0f);
const Color kGold(1.0f, 0.82f, 0.28f, 1.0f);
const Color kYou(0.32f, 0.55f, 0.95f, 0.35f);

// The columns meet without overlapping: rank spans x -420 to -320, name and date -320 to 80, score
// 80 to 420, all inside the 860 wide stripe. The stripe lies one layer below the text.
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

// The player's own row takes the blue tint instead of the stripe, never both. The caller passes
// the stripe by row index rather than by e.rank, so rows still alternate when ranks repeat or
// start in the middle of the board.
void drawOnlineRow(const OverlayLayout& l, const OnlineEntry& e, float y, bool stripe) {
    const int layer = kOverlayLayer + 2;
    if (e.you) Draw2D::roundedRect(l.at(0, y, 880, kOnlineRow - 6), l.px(20), kYou, kOverlayLayer + 1);
    else if (stripe) Draw2D::roundedRect(l.at(0, y, 880, kOnlineRow - 6), l.px(20), Color(1, 1, 1, 0.05f), kOverlayLayer + 1);
    Draw2D::text(std::to_string(e.rank), l.at(-360, y, 140, kOnlineRow), l.px(38), e.rank == 1 ? kGold : kMuted,
                 TextAlign::Center, TextVAlign::Middle, true, layer);
    Draw2D::text(e.name, l.at(-60, y, 460, kOnlineRow), l.px(38), kInk, TextAlign::Left, TextVAlign::Middle, e.you, layer);
    Draw2D::text(groupDigits(e.score), l.at(280, y, 300, kOnlineRow), l.px(40), kInk, TextAlign::Right,
                 TextVAlign::Middle, true, layer);
}

void note(const OverlayLayout& l, const std::string& text, float y, float size, const Color& c) {
    Draw2D::text(text, l.at(0, y, 900, 70), l.px(size), c, TextAlign::Center, TextVAlign::Middle, false, kOverlayLayer + 2);
}

}  // namespace

// Each opening starts on the local rows and the all-time tab. view_ may still hold an earlier
// board, but it is read only in Mode::Online, which serverAnswered() sets after storing a new one.
void LeaderboardOverlay::open(std::string title, std::vector<LeaderboardEntry> entries) {
    title_ = std::move(title);
    entries_ = std::move(entries);
    taps_ = {};
    visible_ = true;
    mode_ = Mode::Local;
    weekly_ = false;
    // Makes every token handed out for an earlier opening stale.
    ++opened_;
}

// Call after open(): the token is that opening's number. The local rows stay up under the loading
// note meanwhile.
std::uint64_t LeaderboardOverlay::awaitServer() {
    mode_ = Mode::Loading;
    return opened_;
}

void LeaderboardOverlay::serverAnswered(std::uint64_t token, std::optional<OnlineBoardView> view) {
    // The mode test also drops a second answer with the same token, since the first one has
    // already left Loading.
    if (token != opened_ || mode_ != Mode::Loading) return;   // closed and opened again since
    // Moving out of *view leaves the optional engaged, so the test on the next line still sees
    // that an answer came. Without a view the local rows remain, with the offline note.
    if (view) view_ = std::move(*view);
    mode_ = view ? Mode::Online : Mode::Offline;
}

// Shared by frame() and drawOnline(), so the area that takes taps is the one painted. The tabs
// span x -420 to -20 and 20 to 420.
Rect LeaderboardOverlay::tabRect(bool weekly) const { return OverlayLayout::current().at(weekly ? 220 : -220, 540, 400, 84); }

void LeaderboardOverlay::frame() {
    taps_.frame();
    if (mode_ == Mode::Online) {
        for (bool tab : {false, true})
            if (taps_.tapped(tabRect(tab))) {
                weekly_ = tab;
                // Leaves before tappedAnywhere(), which would take the same tap as a request to
                // close the card.
                return;
            }
        // With two tabs, left and right both mean the other one, so all three keys toggle. They
        // are read here, before the loop below consumes them.
        if (Input::getKeyDown(Key::Tab) || Input::getKeyDown(Key::Left) || Input::getKeyDown(Key::Right)) weekly_ = !weekly_;
    }
    // The overlay's keys reach nothing under it.
    for (Key k : {Key::Tab, Key::Left, Key::Right}) Input::consumeKey(k);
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
    if (mode_ == Mode::Online) drawOnline(l);
    else drawLocal(l);
    // Below the records around the player when the server's board is up.
    const float closeY = mode_ == Mode::Online ? -735.0f : -700.0f;
    Draw2D::text("Tap or press Enter to close", l.at(0, closeY, 900, 70), l.px(38), kMuted, TextAlign::Center,
                 TextVAlign::Middle, false, kOverlayLayer + 2);
}

// Serves Local, Loading and Offline alike; only the note under the title differs.
void LeaderboardOverlay::drawLocal(const OverlayLayout& l) const {
    Draw2D::text(title_, l.at(0, 620, 900, 100), l.px(60), kInk, TextAlign::Center, TextVAlign::Middle, true,
                 kOverlayLayer + 2);
    if (mode_ == Mode::Loading) note(l, "Loading...", 560, 36, kMuted);
    if (mode_ == Mode::Offline) note(l, kOfflineNote, 560, 36, kGold);
    if (entries_.empty()) note(l, "No scores yet - play to post one!", 200, 46, kMuted);
    // Ten rows at most: the first is centred at 500 and the tenth at 500 - 9 * 112 = -508, which
    // stays clear of the closing hint at -700.
    const int rows = std::min(kRowsShown, static_cast<int>(entries_.size()));
    for (int i = 0; i < rows; ++i)
        drawRow(l, i + 1, entries_[static_cast<std::size_t>(i)], 500 - kRowHeight * static_cast<float>(i));
}

void LeaderboardOverlay::drawOnline(const OverlayLayout& l) const {
    Draw2D::text(title_, l.at(0, 630, 900, 80), l.px(52), kInk, TextAlign::Center, TextVAlign::Middle, true, kOverlayLayer + 2);
    for (bool tab : {false, true}) {
        const Rect r = tabRect(tab);
        const bool on = tab == weekly_;
        Draw2D::roundedRect(r, l.px(30), on ? kGold : Color(1, 1, 1, 0.08f), kOverlayLayer + 1);
        Draw2D::text(tab ? "THIS WEEK" : "ALL TIME", r, l.px(36), on ? Color(0.12f, 0.14f, 0.21f, 1) : kMuted,
                     TextAlign::Center, TextVAlign::Middle, true, kOverlayLayer + 2);
    }
    // The view carries both standings, so switching tabs needs no further request.
    const OnlineStanding& s = weekly_ ? view_.weekly : view_.allTime;
    if (s.top.empty()) note(l, "No scores yet - play to post one!", 200, 46, kMuted);
    const int rows = std::min(kRowsShown, static_cast<int>(s.top.size()));
    // Counts only rows really drawn: a player twelfth in s.top is not on screen, so the rows
    // around them are still shown below.
    bool youInTop = false;
    for (int i = 0; i < rows; ++i) {
        const auto& e = s.top[static_cast<std::size_t>(i)];
        youInTop = youInTop || e.you;
        drawOnlineRow(l, e, 445 - kOnlineRow * static_cast<float>(i), i % 2 == 0);
    }
    // Without a rank there is no score line, and s.around is not drawn.
    if (!s.ranked) {
        note(l, "Post a score to get a rank", -300, 38, kMuted);
        return;
    }
    note(l, "YOUR RANK  #" + groupDigits(s.rank) + "   " + groupDigits(s.score), -290, 40, kGold);
    if (youInTop) return;   // the list shows the player already
    // Five rows run from -365 down to -645, so the last ends at about -680, just above the closing
    // hint, whose box starts at -700.
    for (std::size_t i = 0; i < s.around.size() && i < 5; ++i)
        drawOnlineRow(l, s.around[i], -365 - kOnlineRow * static_cast<float>(i), i % 2 == 0);
}

}  // namespace sextet::detail
