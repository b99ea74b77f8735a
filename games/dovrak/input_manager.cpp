#include "games/dovrak/input_manager.hpp"

#include <algorithm>

#include "engine/core/screen.hpp"
#include "engine/input/input.hpp"

namespace sextet::dovrak {

void InputManager::start() {
    takeScreenWidth();
    mappedInput_ = InputType::None;
}

void InputManager::takeScreenWidth() {
    // Retaken when a desktop window is resized, so the halves keep matching what is shown.
    screenWidth_ = Screen::width();
    halfScreenWidth = static_cast<float>(screenWidth_ / 2);
}

void InputManager::fixedUpdate() {
    if (Screen::width() != screenWidth_) takeScreenWidth();
    // The mouse and real fingers are touches; with none down the keyboard steers. The right
    // mouse button splits whatever else is held.
    if (Input::getMouseButton(1)) mappedInput_ = InputType::Both;
    else if (Input::touchCount() > 0) mappedInput_ = mapTouchesOfThisStep();
    else mappedInput_ = mapDesktopOfThisStep();
}

// The raw keys, not the smoothed axis: a released arrow brings the blocks back at once, as a
// lifted finger does.
InputType InputManager::mapDesktopOfThisStep() {
    const bool left = Input::getKey(Key::Left) || Input::getKey(Key::A);
    const bool right = Input::getKey(Key::Right) || Input::getKey(Key::D);
    return mapDesktop(left, right, Input::getButton("Jump"));
}

InputType InputManager::mapTouchesOfThisStep() {
    // Only the first two touches count, whatever their phase.
    const int n = std::min(Input::touchCount(), 2);
    for (int i = 0; i < n; ++i) touchX[i] = Input::getTouch(i).position.x;
    for (const Touch& t : Input::touches()) fingerSeen_ = fingerSeen_ || t.fingerId != 0;   // 0 is the mouse
    InputType mapped = mapTouches(touchX[0], touchX[1], halfScreenWidth);
    touchX[0] = touchX[1] = kNoTouch;
    return mapped;
}

}  // namespace sextet::dovrak
