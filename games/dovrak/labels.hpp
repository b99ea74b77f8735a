#pragma once
// The score label of the run and the best-score label.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/graphic.hpp"

namespace sextet::dovrak {

class GameManager;

class UIManager final : public Component {
public:
    Ref<GameManager> gameManager;
    Ref<ui::Text> scoreText;
    int oldScore = 0;
    int newScore = 0;
    bool isDialogShown = false;   // the label was put away for the game-over panel

protected:
    void update() override;
};

class HighScoreController final : public Component {
public:
    Ref<ui::Text> highscore;

protected:
    void update() override;
};

}  // namespace sextet::dovrak
