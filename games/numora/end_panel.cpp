/*
 * Sets the end panel's parts for a win or a loss and then activates the panel's own object; unset
 * references are skipped.
 */
#include "games/numora/end_panel.hpp"

#include <string>

#include "engine/core/gameobject.hpp"
#include "games/numora/game_manager.hpp"

namespace sextet::numora {

// `won` drives the title, score and button, while `raisedBest` is independent of it, so a loss can
// also show the mark.
void EndPanel::show(bool won, int finalScore, bool raisedBest) {
    if (GameObject* mark = newBest.get()) mark->setActive(raisedBest);
    if (GameObject* keep = keepGoing.get()) keep->setActive(won);
    if (ui::Text* t = score.get()) {
        t->gameObject().setActive(!won);
        t->text = "Score: " + std::to_string(finalScore);
    }
    if (ui::Text* t = title.get())
        t->text = won ? std::string("You made ") + std::to_string(kWinningTile) + "!" : "No moves left";
    gameObject().setActive(true);
}

void EndPanel::hide() { gameObject().setActive(false); }

void EndPanel::hideNewBest() {
    if (GameObject* mark = newBest.get()) mark->setActive(false);
}

}  // namespace sextet::numora
