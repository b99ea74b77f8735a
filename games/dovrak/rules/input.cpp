/*
 * Pure functions that reduce touch positions, an axis or held keys to one gesture, and turn that
 * gesture into the x targets of the two blocks.
 */
#include "games/dovrak/rules/input.hpp"

namespace sextet::dovrak {

InputType mapTouches(float a, float b, float h) {
    if (a <= kNoTouch) return InputType::None;
    // With h = 540, a first touch at 100 and a second at 540 give Left, a second at 541 gives
    // Both. An absent second touch is -1 and fails both range tests.
    if (a < h) return b > h ? InputType::Both : InputType::Left;
    return (b > 0.0f && b < h) ? InputType::Both : InputType::Right;
}

InputType mapAxis(float horizontal, bool jumpHeld) {
    if (jumpHeld) return InputType::Both;
    if (horizontal > 0.0f) return InputType::Right;
    if (horizontal < 0.0f) return InputType::Left;
    return InputType::None;
}

InputType mapDesktop(bool leftHeld, bool rightHeld, bool splitHeld) {
    if (splitHeld || (leftHeld && rightHeld)) return InputType::Both;
    if (rightHeld) return InputType::Right;
    if (leftHeld) return InputType::Left;
    return InputType::None;
}

Pair<float> targetsFor(InputType input) {
    switch (input) {
    case InputType::Left: return {-2.2f, -1.6f};
    case InputType::Right: return {1.6f, 2.2f};
    case InputType::Both: return {-2.2f, 2.2f};
    case InputType::None: break;
    }
    // At rest the centres are 0.6 apart, one block width.
    return {-0.3f, 0.3f};
}

const char* toString(InputType input) {
    switch (input) {
    case InputType::Left: return "Left";
    case InputType::Right: return "Right";
    case InputType::Both: return "Both";
    case InputType::None: break;
    }
    return "None";
}

}  // namespace sextet::dovrak
