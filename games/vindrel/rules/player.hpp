#pragma once
// Where a touch sends the box, how it slides and lands on a wall, and the easing of its
// scale. No runtime header here.
#include <span>

#include "engine/math/math.hpp"
#include "engine/math/pacing.hpp"
#include "games/vindrel/rules/types.hpp"

namespace sextet::vindrel {

// The lower third slides (left or right half), the upper two thirds flip.
enum class TouchZone { None, SlideLeft, SlideRight, Upper };

// The halves and thirds are whole pixels (integer division); x, y from the lower-left corner.
TouchZone touchZone(float x, float y, int screenWidth, int screenHeight);

enum class TouchStage { Began, Moved, Stationary, Ended, Canceled };

struct TouchSample {
    float x = 0, y = 0;
    TouchStage stage = TouchStage::Began;
};

// The input the box reads: its slide direction and when a further flip may be taken. The
// caller advances `buttonRate` by the frame's game time before reading the frame's input.
struct DriveState {
    float moveDirection = 0;   // -1 screen left, +1 screen right, 0 still
    Cadence buttonRate;
};

inline constexpr float kFlipRepeat = 0.2f;   // seconds between flips of a held finger

// A press flips once; holding it flips again every kFlipRepeat only when the player asked
// for that in the options.
enum class FlipHold { Once, Repeat };

// Visits every touch in index order (the last one decides); returns true if it flipped (at
// most once a frame). A finger lifted (ended) stops the slide; a cancelled one does not.
bool readTouches(std::span<const TouchSample> touches, int screenWidth, int screenHeight, DriveState& state,
                 FlipHold hold = FlipHold::Once);

// The keyboard's form of the same zones: a held slide key, and a flip key.
struct KeySample {
    bool leftHeld = false, rightHeld = false;
    bool slideReleased = false;   // a slide key came up this frame
    bool flipPressed = false;     // a flip key went down this frame
    bool flipHeld = false;
};
bool readKeys(const KeySample& keys, DriveState& state, FlipHold hold = FlipHold::Once);

// The slide of one frame: direction x speed x time scale, along the wall's own axis.
Vec3 slide(const Vec3& position, LevelSides side, float moveDirection, float moveSpeed, float timeScale);

// The box held inside the tunnel; z is left alone.
Vec3 clampToTunnel(const Vec3& position, Vec2 horizontal, Vec2 vertical);

// The box's place on a wall: x = v on Left/Right, y = v on Up/Down.
Vec3 placeOnWall(const Vec3& position, LevelSides side, float v);

// h(t) = 3t^2 - 2t^3 on t clamped to 0..1; S(to, t) = to x h(t); e(v) = S(S(v, v), S(v, v)).
// e(v) = v for v >= 1.
float easeFraction(float v);
// The moving parts' form: S(S(v, v), v); also v for v >= 1.
float easeFractionDynamic(float v);

// The wall a corner zone hands the box to while a touch (or key) pushes towards the corner,
// or `current` itself when none applies.
LevelSides cornerHandover(LevelSides current, LevelSides leftChange, LevelSides rightChange, TouchZone push);

// Where the box's trail leaves it, in the box's own units: at its back edge on the wall it
// rides, so the trail streams out behind and below it, never over its face.
Vec3 trailOffset(LevelSides side);

// The wall record of a side: the first match, else entry 0 (null for an empty list).
const SideInfo* sideInfo(std::span<const SideInfo> sides, LevelSides side);

}  // namespace sextet::vindrel
