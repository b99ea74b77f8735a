#include "bench/window/steady_play.hpp"

#include <array>

#include "engine/core/screen.hpp"

namespace sextet::bench {
namespace {

using K = Gesture::Kind;

constexpr Gesture press(Key k, int frames = 1) { return {K::Key, frames, k, {}, {}, 0}; }
constexpr Gesture wait(int frames) { return {K::Wait, frames, Key::Count, {}, {}, 0}; }
constexpr Gesture touch(Vec2 from, Vec2 to, int frames) { return {K::Touch, frames, Key::Count, from, to, 0}; }
constexpr Gesture tap(Vec2 at) { return touch(at, at, 2); }
constexpr Gesture hold(Vec2 at, int frames) { return touch(at, at, frames); }
constexpr Gesture scroll(float notches) { return {K::Scroll, 1, Key::Count, {}, {}, notches}; }

struct Script {
    const char* scene;
    std::span<const Gesture> opening, loop;
};

// The menu: the first-start privacy panel closed, then the carousel turned by keys, wheel and
// drags (none of which plays the chosen game).
constexpr Gesture kMenuOpening[] = {wait(10), press(Key::Escape), wait(20)};
constexpr Gesture kMenuLoop[] = {press(Key::Down), wait(30), press(Key::Down), wait(30), press(Key::Up), wait(30),
                                 scroll(-1), wait(30), scroll(1), wait(30),
                                 touch({0.5f, 0.45f}, {0.5f, 0.65f}, 12), wait(40),
                                 touch({0.5f, 0.55f}, {0.5f, 0.35f}, 12), wait(40)};

// Brakka: a round started and restarted whenever it ends, the turret swept by keys and drags.
constexpr Gesture kBrakkaOpening[] = {wait(10), press(Key::Space), wait(10)};
constexpr Gesture kBrakkaLoop[] = {press(Key::Left, 30), press(Key::Right, 45), press(Key::A, 15),
                                   touch({0.3f, 0.25f}, {0.7f, 0.25f}, 30), touch({0.7f, 0.25f}, {0.4f, 0.25f}, 20),
                                   press(Key::D, 15), press(Key::Space), wait(20)};

// The shop: both carousels and both modes browsed, nothing bought.
constexpr Gesture kShopLoop[] = {press(Key::Right), wait(25), press(Key::Right), wait(25), press(Key::Down), wait(25),
                                 press(Key::Left), wait(25), press(Key::Up), wait(25), press(Key::Tab), wait(30),
                                 press(Key::Right), wait(25), press(Key::Tab), wait(30)};

// Tollamo: circles tapped by keys and clicks, points collected, upgrades browsed and bought.
constexpr Gesture kTollamoLoop[] = {press(Key::Space), wait(8), press(Key::Space), wait(8), press(Key::Tab),
                                    press(Key::Space), wait(8), tap({0.5f, 0.6f}), wait(8), tap({0.3f, 0.7f}),
                                    wait(8), press(Key::C), wait(10), press(Key::Right), wait(10), press(Key::B),
                                    wait(10), press(Key::Left), wait(10), press(Key::B), wait(20)};

// Vindrel: a run started, then slides both ways by keys and held fingers. Flips end this
// scripted run against a block within seconds, and a crash with its results card is the end
// of a run, not steady play (the game's flip tests cover flips).
constexpr Gesture kVindrelOpening[] = {wait(10), press(Key::Space), wait(10)};
constexpr Gesture kVindrelLoop[] = {press(Key::A, 30), wait(20), press(Key::D, 30), wait(20),
                                    hold({0.25f, 0.15f}, 30), wait(20), hold({0.75f, 0.15f}, 30), wait(20)};

// Dovrak: steered by keys and held halves, split now and then.
constexpr Gesture kDovrakLoop[] = {press(Key::Left, 25), press(Key::Right, 25), press(Key::Space), wait(10),
                                   hold({0.25f, 0.4f}, 25), hold({0.75f, 0.4f}, 25), press(Key::Space), wait(10)};

// Numora: the tiles slid every way by keys and swipes, a move undone.
constexpr Gesture kNumoraLoop[] = {press(Key::Left), wait(15), press(Key::Up), wait(15), press(Key::Right), wait(15),
                                   press(Key::Down), wait(15), touch({0.7f, 0.45f}, {0.3f, 0.45f}, 8), wait(15),
                                   touch({0.5f, 0.3f}, {0.5f, 0.6f}, 8), wait(15), press(Key::Backspace), wait(15)};

// Lintaro: the how-to-play card closed, then the outline moved and pieces turned by keys and
// clicks (the level stays).
constexpr Gesture kLintaroOpening[] = {wait(10), press(Key::Return), wait(10)};
constexpr Gesture kLintaroLoop[] = {press(Key::Right), wait(6), press(Key::Space), wait(10), press(Key::Down), wait(6),
                                    press(Key::Space), wait(10), press(Key::Left), wait(6), press(Key::Space), wait(10),
                                    press(Key::Up), wait(6), press(Key::Space), wait(10), tap({0.5f, 0.5f}), wait(10)};

constexpr Gesture kIdle[] = {wait(60)};

const std::array kScripts = {
    Script{"MainMenu", kMenuOpening, kMenuLoop},
    Script{"Game_Brakka", kBrakkaOpening, kBrakkaLoop},
    Script{"Shop_Brakka", {}, kShopLoop},
    Script{"Game_Tollamo", {}, kTollamoLoop},
    Script{"Game_Vindrel", kVindrelOpening, kVindrelLoop},
    Script{"Vindrel", kVindrelOpening, kVindrelLoop},
    Script{"Game_Dovrak", {}, kDovrakLoop},
    Script{"Game_Numora", {}, kNumoraLoop},
    Script{"Game_Lintaro", kLintaroOpening, kLintaroLoop},
};

Vec2 onScreen(Vec2 fraction) {
    return {fraction.x * static_cast<float>(Screen::width()), fraction.y * static_cast<float>(Screen::height())};
}

}  // namespace

SteadyPlay::SteadyPlay(const std::string& scene) : loop_(kIdle) {
    for (const Script& s : kScripts)
        if (scene == s.scene) {
            opening_ = s.opening;
            loop_ = s.loop;
        }
}

const Gesture& SteadyPlay::current() const {
    return at_ < opening_.size() ? opening_[at_] : loop_[(at_ - opening_.size()) % loop_.size()];
}

void SteadyPlay::beforeFrame() {
    const Gesture& g = current();
    const float along = static_cast<float>(frame_) / static_cast<float>(g.frames);
    switch (g.kind) {
        case K::Key:
            if (frame_ == 0) InputEvents::keyDown(g.key);
            else if (frame_ == g.frames) InputEvents::keyUp(g.key);
            break;
        case K::Touch:
            if (frame_ == 0) InputEvents::touchDown(0, onScreen(g.from));
            else if (frame_ < g.frames) InputEvents::touchMove(0, onScreen(g.from + (g.to - g.from) * along));
            else InputEvents::touchUp(0, onScreen(g.to));
            break;
        case K::Scroll:
            if (frame_ == 0) InputEvents::scroll(g.notches);
            break;
        case K::Wait: break;
    }
    if (++frame_ > g.frames || (g.kind == K::Wait && frame_ == g.frames)) {
        frame_ = 0;
        ++at_;
    }
}

void SteadyPlay::stop() {
    const Gesture& g = current();
    if (frame_ > 0 && g.kind == K::Key) InputEvents::keyUp(g.key);
    if (frame_ > 0 && g.kind == K::Touch) InputEvents::touchUp(0, onScreen(g.to));
    frame_ = 0;
}

}  // namespace sextet::bench
