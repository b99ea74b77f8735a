/*
 * Teaches three gestures in turn: hold left, hold right, hold both. onEnable starts again at the
 * first step, and update shows the step's instruction in the score label and times the held input.
 * After the last step finish puts the score back and stores the tutorial as played. Until then
 * isRunning stays true, which keeps SpeedController from raising the speed.
 */
#include "games/dovrak/tutorial_controller.hpp"

#include <string>

#include "engine/core/time.hpp"
#include "games/dovrak/stored_keys.hpp"
#include "games/dovrak/game_manager.hpp"

namespace sextet::dovrak {

// Static, so the value outlives the component; onEnable sets it afresh.
bool TutorialController::isRunning = false;

namespace {
InputType awaitedGesture(TutorialController::Level level) {
    switch (level) {
    case TutorialController::Level::left: return InputType::Left;
    case TutorialController::Level::right: return InputType::Right;
    case TutorialController::Level::both: return InputType::Both;
    case TutorialController::Level::none: break;
    }
    return InputType::None;
}
}  // namespace

const char* TutorialController::instructionFor(Level level) {
    switch (level) {
    case Level::left: return "Tap and hold left side of screen to move left";
    case Level::right: return "Tap and hold right side of screen to move right";
    case Level::both: return "Tap and hold both sides of screen to split";
    case Level::none: break;
    }
    return "";
}

const char* TutorialController::desktopInstructionFor(Level level) {
    switch (level) {
    case Level::left: return "Hold the left side, or Left / A, to move left";
    case Level::right: return "Hold the right side, or Right / D, to move right";
    case Level::both: return "Hold Space, both arrows\nor the right mouse button to split";
    case Level::none: break;
    }
    return "";
}

void TutorialController::onEnable() {
    if (scoreCounter) scoreCounter->gameObject().setActive(true);
    isRunning = true;
    currentLevel = Level::left;
    touchTime = 0;
    input = gamePlayManager ? gamePlayManager->getComponent<InputManager>() : nullptr;
    // A stored 0 means already played: update then returns at once and leaves the score label
    // alone.
    if (kTutorialPref.get() == 0) isRunning = false;
}

void TutorialController::update() {
    if (!isRunning) return;
    if (currentLevel == Level::none) {
        finish();
        return;
    }
    if (scoreCounter) {
        const bool touchScreen = input && input->fingerSeen();
        const char* text = touchScreen ? instructionFor(currentLevel) : desktopInstructionFor(currentLevel);
        if (scoreCounter->text != text) scoreCounter->text = text;   // no new text every frame
    }
    const InputType held = input ? input->MappedInput() : InputType::None;
    // Another gesture, or none, sets the time back to zero, so several short holds do not add up
    // to one long one.
    if (held != awaitedGesture(currentLevel)) {
        touchTime = 0;
        return;
    }
    touchTime += Time::deltaTime();
    if (touchTime > holdTime) {
        // Relies on the Level values running from 0 to 3 in teaching order. With holdTime 1 and
        // frames of 0.25 s, the fourth frame reaches exactly 1 and the fifth moves on; after both
        // comes none, which the next update finishes.
        currentLevel = static_cast<Level>(static_cast<int>(currentLevel) + 1);
        touchTime = 0;
    }
}

void TutorialController::finish() {
    // The label goes back to the score; a run carried over from an earlier visit keeps its
    // points on show instead of a plain "0".
    if (scoreCounter) scoreCounter->text = std::to_string(GameManager::Score());
    isRunning = false;
    kTutorialPref.set(0);
}

}  // namespace sextet::dovrak
