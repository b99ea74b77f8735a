#pragma once
// The player's gestures and where they send the two blocks. No runtime header here.
#include "games/dovrak/rules/pair.hpp"

namespace sextet::dovrak {

enum class InputType : int { Left = 0, Right = 1, Both = 2, None = 3 };

inline constexpr float kNoTouch = -1.0f;

// Gesture of the first two touches' x (kNoTouch when absent) with the screen split at
// `halfScreenWidth`: x < h is the left half; a second touch counts only strictly inside the
// other half, so one exactly at 0 or on the centre line does not make a split.
InputType mapTouches(float firstX, float secondX, float halfScreenWidth);

// Gesture on a keyboard: the horizontal axis, overridden by the jump button for a split.
InputType mapAxis(float horizontal, bool jumpHeld);

// Gesture of the desktop controls: Left/A and Right/D steer; Space, both directions at once or
// the right mouse button split (one pointer cannot hold both halves of the screen).
InputType mapDesktop(bool leftHeld, bool rightHeld, bool splitHeld);

// x of the left and right block for a gesture.
Pair<float> targetsFor(InputType input);

const char* toString(InputType input);

}  // namespace sextet::dovrak
