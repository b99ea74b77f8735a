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
    // Only the first two touches count, whatever their phase; a mouse press that a widget
    // took (the pause button, a card) steers nothing.
    int n = 0;
    for (const Touch& t : Input::touches()) {
        fingerSeen_ = fingerSeen_ || t.fingerId != 0;   // 0 is the mouse
        if (t.fingerId == 0 && Input::pointerOverWidget()) continue;
        if (n < 2) touchX[n++] = t.position.x;
    }
    InputType mapped = mapTouches(touchX[0], touchX[1], halfScreenWidth);
    touchX[0] = touchX[1] = kNoTouch;
    return mapped;
}

}  // namespace sextet::dovrak
