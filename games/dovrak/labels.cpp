/*
 * Polls the shared score and the stored best on every frame and writes them to their labels.
 */
#include "games/dovrak/labels.hpp"

#include <string>

#include "games/dovrak/stored_keys.hpp"
#include "games/dovrak/game_manager.hpp"

namespace sextet::dovrak {

void UIManager::update() {
    newScore = GameManager::Score();
    // Both counts start at 0, so the label keeps its initial text until the score differs.
    if (newScore != oldScore) {
        if (scoreText) scoreText->text = std::to_string(newScore);
        oldScore = newScore;
    }
    if (gameManager && gameManager->gameOver && !isDialogShown) {
        if (scoreText) scoreText->gameObject().setActive(false);
        isDialogShown = true;
    }
}

void HighScoreController::update() {
    if (highscore) highscore->text = std::to_string(kHighscorePref.get());
}

}  // namespace sextet::dovrak
