#pragma once
// Full-screen overlays the services put over the game: the advert player and the leaderboard
// list, plus a small toast. They draw above every widget and take the pointer while shown.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/math.hpp"
#include "engine/services/leaderboard.hpp"
#include "engine/services/rewarded_video.hpp"

namespace sextet::detail {

constexpr int kOverlayLayer = 1000;   // above the screen widgets

// A 1080 x 1920 design space fitted into the screen, centred.
struct OverlayLayout {
    float scale;
    Vec2 centre;
    Vec2 screen;
    static OverlayLayout current();
    // A design-space box of size w x h centred at (x, y) from the screen centre, y up.
    Rect at(float x, float y, float w, float h) const;
    float px(float design) const { return design * scale; }
};

// A control fires when the press and the release both land on it.
class TapTracker {
public:
    void frame();   // reads this frame's pointer
    bool tapped(const Rect& r) const;
    bool tappedAnywhere() const { return released_ && pressed_; }

private:
    bool pressed_ = false;   // a press began while the overlay was up
    bool released_ = false;
    Vec2 pressAt{0, 0};
    Vec2 releaseAt{0, 0};
};

class AdvertOverlay {
public:
    struct Options {
        double watchSeconds = 5;
        double endCardSeconds = 3;
        Reward reward;
        bool testAdvert = false;
        bool personalised = false;
        std::string clickUrl;
    };

    void open(std::shared_ptr<RewardedVideoAd> ad, Options options);
    bool visible() const { return ad_ != nullptr; }
    void frame(double dt);   // input and the countdown, main thread
    void draw() const;
    Rect closeRect() const;
    Rect learnMoreRect() const;

private:
    void close();
    void drawVideo(const OverlayLayout& l) const;
    void drawControls(const OverlayLayout& l) const;

    std::shared_ptr<RewardedVideoAd> ad_;
    Options options_;
    TapTracker taps_;
    double watched_ = 0;
    double sinceReward_ = 0;
    bool rewarded_ = false;
};

// The board list. Without a server it lists the local board; with one it waits for the
// server's all-time and weekly boards (tabs), and shows the local board, saying so, when the
// server cannot be reached.
class LeaderboardOverlay {
public:
    enum class Mode { Local, Loading, Online, Offline };
    static constexpr const char* kOfflineNote = "offline: showing your own scores";

    void open(std::string title, std::vector<LeaderboardEntry> entries);
    // Waits for the server; the token names this opening to serverAnswered.
    std::uint64_t awaitServer();
    void serverAnswered(std::uint64_t token, std::optional<OnlineBoardView> view);
    bool visible() const { return visible_; }
    Mode mode() const { return mode_; }
    bool weekly() const { return weekly_; }
    const OnlineBoardView& view() const { return view_; }
    Rect tabRect(bool weekly) const;
    void frame();
    void draw() const;
    void close() { visible_ = false; }

private:
    void drawLocal(const OverlayLayout& l) const;
    void drawOnline(const OverlayLayout& l) const;

    std::string title_;
    std::vector<LeaderboardEntry> entries_;
    OnlineBoardView view_;
    Mode mode_ = Mode::Local;
    bool weekly_ = false;
    std::uint64_t opened_ = 0;
    TapTracker taps_;
    bool visible_ = false;
};

// A short note (the sign-in welcome) that fades out; it never takes input.
class Toast {
public:
    // `inset`: how far in from its edge the note's near side sits, a fraction of the screen's
    // height (0: a small margin from the edge).
    void show(std::string text, bool atTop, double seconds = 2.5, float inset = 0);
    void frame(double dt) { left_ -= dt; }
    void draw() const;
    Rect box() const;   // where it draws, in screen pixels
    bool visible() const { return left_ > 0; }
    const std::string& text() const { return text_; }

private:
    std::string text_;
    bool atTop_ = false;
    float inset_ = 0;
    double left_ = 0;
    double length_ = 1;
};

// Groups digits of a score in threes: 1234567 -> "1,234,567".
std::string groupDigits(std::int64_t value);

}  // namespace sextet::detail
