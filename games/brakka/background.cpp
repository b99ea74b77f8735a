/*
 * Scrolls two floor segments toward negative z and runs a material's colour round a loop of six.
 * MoveBackground gives both rigid bodies the same velocity each frame, sends a segment back up the
 * lane once it is past the limit, and stops both at game over. ColorBackground drives blend and
 * hold with one parameter, then finds its next pair from the colour it ended on.
 */
#include "games/brakka/background.hpp"

#include <cmath>

#include "engine/core/time.hpp"
#include "engine/math/pacing.hpp"
#include "engine/physics3d/physics3d.hpp"
#include "games/brakka/bonus_manager.hpp"
#include "games/brakka/game_manager.hpp"

namespace sextet::brakka {

namespace {
void setVelocity(const Ref<GameObject>& segment, Vec3 v) {
    if (!segment) return;
    if (auto* body = segment->getComponent<Rigidbody>()) body->setVelocity(v);
}

bool wrap(const Ref<GameObject>& segment) {
    if (!segment) return false;
    Transform& t = segment->transform();
    const Vec3 p = t.position();
    // A segment exactly at the limit stays. One at -25.2 goes to 35.9, a fixed place, so the
    // overshoot is not carried over.
    if (p.z >= MoveBackground::kWrapBelow) return false;
    t.setPosition({p.x, p.y, MoveBackground::kWrapTo});
    return true;
}
}  // namespace

void MoveBackground::start() { speedBackground = GameManager::boxSpeed; }

void MoveBackground::update() {
    if (GameManager::isGameOver) {
        setVelocity(background1, {0, 0, 0});
        setVelocity(background2, {0, 0, 0});
        return;
    }
    setVelocity(background1, {0, 0, -speedBackground});
    setVelocity(background2, {0, 0, -speedBackground});
    // Read after the velocities are set, so a change of lane speed reaches the bodies on the next
    // frame.
    speedBackground = BonusManager::laneSpeed();
    // At most one segment moves per frame; the second is tested only when the first stayed.
    if (!wrap(background1)) wrap(background2);
}

namespace {
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kMagenta{1, 0, 1, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kCyan{0, 1, 1, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kYellow{1, 0.92156863f, 0.015686275f, 1};

// The blend's end colour as a float sum may miss the named colour in its last bit.
bool near(const Color& a, const Color& b) {
    constexpr float e = 1e-4f;
    return std::abs(a.r - b.r) < e && std::abs(a.g - b.g) < e && std::abs(a.b - b.b) < e;
}
}  // namespace

void ColorBackground::start() {
    start_ = kRed;
    end_ = kMagenta;
}

void ColorBackground::update() {
    if (Time::deltaTime() <= 0) return;   // frozen behind the pause card
    // From 0 to 1 the colour blends; from 1 up to every the clamp holds it at end_.
    if (speed < every) {
        temp = lerp(start_, end_, Mathf::clamp01(speed));
        if (colorBackground) colorBackground->setColor(temp);
        speed += stepOver(timeToStep, Time::deltaTime());
        return;
    }
    speed = 0;
    nextPair();
}

// Looks up the colour last shown: magenta gives magenta to blue, and yellow, the last, wraps to
// red through (5 + 1) % 6. With no match the pair stays and the same blend runs again.
void ColorBackground::nextPair() {
    static constexpr Color kCycle[] = {kRed, kMagenta, kBlue, kCyan, kGreen, kYellow};
    constexpr int n = sizeof kCycle / sizeof kCycle[0];
    for (int i = 0; i < n; ++i) {
        if (near(temp, kCycle[i])) {
            start_ = kCycle[i];
            end_ = kCycle[(i + 1) % n];
            return;
        }
    }
}

}  // namespace sextet::brakka
