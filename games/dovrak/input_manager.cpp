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
    // The mouse and real fingers are touches; with none down the keyboard steers.
    if (Input::touchCount() > 0) mappedInput_ = mapTouchesOfThisStep();
    else mappedInput_ = mapAxis(Input::getAxis("Horizontal"), Input::getButton("Jump"));
}

InputType InputManager::mapTouchesOfThisStep() {
    // Only the first two touches count, whatever their phase.
    const int n = std::min(Input::touchCount(), 2);
    for (int i = 0; i < n; ++i) touchX[i] = Input::getTouch(i).position.x;
    InputType mapped = mapTouches(touchX[0], touchX[1], halfScreenWidth);
    touchX[0] = touchX[1] = kNoTouch;
    return mapped;
}

}  // namespace sextet::dovrak
