#pragma once
// Three held gestures taught in the score label before any obstacle falls.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/graphic.hpp"
#include "games/dovrak/input_manager.hpp"

namespace sextet::dovrak {

class TutorialController final : public Component {
public:
    enum class Level : int { left = 0, right = 1, both = 2, none = 3 };

    Ref<GameObject> gamePlayManager;   // carries the InputManager
    Ref<ui::Text> scoreCounter;        // the score label, borrowed for the instructions
    static bool isRunning;
    InputManager* input = nullptr;
    Level currentLevel = Level::left;
    float touchTime = 0;   // seconds the awaited gesture has been held
    float holdTime = 1;

    static bool isTutorialRunning() { return isRunning; }
    static const char* instructionFor(Level level);
    // The same steps for the mouse and keyboard, shown until a real finger touches the screen.
    static const char* desktopInstructionFor(Level level);

protected:
    void onEnable() override;
    void update() override;

private:
    void finish();
};

}  // namespace sextet::dovrak
