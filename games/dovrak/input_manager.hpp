#pragma once
// Turns the fingers (or, with none down, the keyboard) into one of the four gestures.
#include "engine/core/component.hpp"
#include "games/dovrak/rules/input.hpp"

namespace sextet::dovrak {

class InputManager final : public Component {
public:
    using InputType = dovrak::InputType;

    float halfScreenWidth = 0;              // whole pixels
    float touchX[2] = {kNoTouch, kNoTouch}; // x of the first two touches of this physics step

    InputType MappedInput() const { return mappedInput_; }
    void setMappedInput(InputType input) { mappedInput_ = input; }
    // Whether a real finger (not the mouse) has touched the screen in this scene: until one
    // has, the tutorial names the desktop controls.
    bool fingerSeen() const { return fingerSeen_; }

protected:
    void start() override;
    // Gestures are mapped on physics steps and read on frames.
    void fixedUpdate() override;

private:
    void takeScreenWidth();
    InputType mapTouchesOfThisStep();
    static InputType mapDesktopOfThisStep();
    InputType mappedInput_ = InputType::None;
    bool fingerSeen_ = false;
    int screenWidth_ = -1;
};

}  // namespace sextet::dovrak
