/*
 * Checks the run's state every frame to show or hide the button, and opens the pause card on P or
 * through Pause().
 */
#include "games/dovrak/pause_button.hpp"

#include "engine/input/input.hpp"
#include "games/dovrak/game_manager.hpp"
#include "shell/components/pause_card.hpp"

namespace sextet::dovrak {

void PauseButton::Pause() {
    GameManager* gm = gameManager.get();
    if (gm && gm->gameOver) return;
    if (shell::PauseCard* card = pauseCard.get()) card->Pause();
}

void PauseButton::update() {
    const GameManager* gm = gameManager.get();
    // With no game manager set, the run counts as not running and the button stays hidden.
    const bool running = gm && !gm->gameOver;
    if (GameObject* b = button.get(); b && b->activeSelf() != running) b->setActive(running);
    if (running && Input::getKeyDown(Key::P)) Pause();
}

}  // namespace sextet::dovrak
