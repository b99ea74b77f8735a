/*
 * Copies the manager's score into the label when it differs; shown_ starts at -1, so 0 gets
 * written too.
 */
#include "games/vindrel/progressive_score.hpp"

#include <string>

#include "games/vindrel/game_manager.hpp"

namespace sextet::vindrel {

void ProgressiveScore::update() {
    auto* gm = GameManager::instance();
    if (!gm || !label || gm->progressiveScore == shown_) return;
    shown_ = gm->progressiveScore;
    label->text = std::to_string(shown_);
}

}  // namespace sextet::vindrel
