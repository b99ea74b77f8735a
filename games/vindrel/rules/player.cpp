/*
 * Turns touches or keys into a slide direction and flip requests, and works out where the box goes
 * and how its scale eases. readTouches and readKeys store the direction in DriveState and both
 * send flips through takeFlip, so they share one repeat cadence. slide takes a direction and
 * returns a moved copy, which clampToTunnel can hold inside the walls; apart from the two readers
 * and takeFlip, the functions change no state.
 */
#include "games/vindrel/rules/player.hpp"

namespace sextet::vindrel {

TouchZone touchZone(float x, float y, int screenWidth, int screenHeight) {
    // On a 1081 x 1000 screen the split is at 540 and the lower zone ends at 333; y = 333 itself
    // still slides.
    const float w2 = static_cast<float>(screenWidth / 2);
    const float h3 = static_cast<float>(screenHeight / 3);
    if (y > h3) return TouchZone::Upper;
    if (x >= 0 && x < w2) return TouchZone::SlideLeft;
    if (x >= w2) return TouchZone::SlideRight;
    return TouchZone::None;   // off the screen's left edge, in the lower third
}

namespace {
// A flip asked for now: a new press always; a held one, when repeating, each period after the
// last flip fell due.
bool takeFlip(bool pressed, bool held, DriveState& state, FlipHold hold) {
    if (hold == FlipHold::Repeat) return (pressed || held) && state.buttonRate.take(kFlipRepeat);
    if (pressed) state.buttonRate.restart(kFlipRepeat);
    return pressed;
}
}  // namespace

bool readTouches(std::span<const TouchSample> touches, int screenWidth, int screenHeight, DriveState& state,
                 FlipHold hold) {
    bool flipped = false;
    for (const TouchSample& t : touches) {
        const bool held = t.stage == TouchStage::Began || t.stage == TouchStage::Moved ||
                          t.stage == TouchStage::Stationary;
        if (held) {
            switch (touchZone(t.x, t.y, screenWidth, screenHeight)) {
                case TouchZone::SlideLeft: state.moveDirection = -1; break;
                case TouchZone::SlideRight: state.moveDirection = 1; break;
                case TouchZone::Upper:
                    // Two fingers landing together flip once, not there and back.
                    if (!flipped) flipped = takeFlip(t.stage == TouchStage::Began, true, state, hold);
                    break;
                case TouchZone::None: break;
            }
        }
        // Runs for a lifted finger in any zone. If finger 0 keeps holding left and finger 1 ends,
        // the direction is 0 for this frame and -1 again on the next.
        if (t.stage == TouchStage::Ended) state.moveDirection = 0;
    }
    return flipped;
}

bool readKeys(const KeySample& keys, DriveState& state, FlipHold hold) {
    // The release comes first so that a key still held overrides it; with both keys held the
    // earlier direction stays.
    if (keys.slideReleased) state.moveDirection = 0;
    if (keys.leftHeld != keys.rightHeld) state.moveDirection = keys.leftHeld ? -1.0f : 1.0f;
    return takeFlip(keys.flipPressed, keys.flipHeld, state, hold);
}

Vec3 slide(const Vec3& position, LevelSides side, float moveDirection, float moveSpeed, float timeScale) {
    // A positive direction runs one way round the square: +x on Down, +y on Right, -x on Up, -y on
    // Left, so it keeps its sense across a corner.
    const float d = moveDirection * moveSpeed * timeScale;
    Vec3 p = position;
    switch (side) {
        case LevelSides::Left: p.y -= d; break;
        case LevelSides::Right: p.y += d; break;
        case LevelSides::Up: p.x -= d; break;
        case LevelSides::Down: p.x += d; break;
    }
    return p;
}

Vec3 clampToTunnel(const Vec3& position, Vec2 horizontal, Vec2 vertical) {
    return {Mathf::clamp(position.x, horizontal.x, horizontal.y), Mathf::clamp(position.y, vertical.x, vertical.y),
            position.z};
}

Vec3 placeOnWall(const Vec3& position, LevelSides side, float v) {
    Vec3 p = position;
    if (isVerticalSide(side)) p.y = v;
    else p.x = v;
    return p;
}

namespace {
float smoothTo(float to, float t) {
    const float c = Mathf::clamp01(t);
    return to * (3 * c * c - 2 * c * c * c);
}
}  // namespace

// For v = 0.5, a is 0.5 x 0.5 = 0.25 and the result 0.25 x 0.15625, about 0.039;
// easeFractionDynamic gives 0.125.
float easeFraction(float v) {
    const float a = smoothTo(v, v);
    return smoothTo(a, a);
}

float easeFractionDynamic(float v) { return smoothTo(smoothTo(v, v), v); }

LevelSides cornerHandover(LevelSides current, LevelSides leftChange, LevelSides rightChange, TouchZone push) {
    if (leftChange == rightChange) return current;
    if (current == leftChange && push == TouchZone::SlideRight) return rightChange;
    if (current == rightChange && push == TouchZone::SlideLeft) return leftChange;
    return current;
}

Vec3 trailOffset(LevelSides side) {
    constexpr float kOut = 0.55f, kBack = -0.75f;
    switch (side) {
        case LevelSides::Left: return {-kOut, 0, kBack};
        case LevelSides::Right: return {kOut, 0, kBack};
        case LevelSides::Up: return {0, kOut, kBack};
        case LevelSides::Down: break;
    }
    return {0, -kOut, kBack};
}

const SideInfo* sideInfo(std::span<const SideInfo> sides, LevelSides side) {
    for (const SideInfo& s : sides)
        if (s.Side == side) return &s;
    return sides.empty() ? nullptr : &sides[0];
}

}  // namespace sextet::vindrel
