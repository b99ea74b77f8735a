#pragma once
// The run: score from obstacles passing the player line, the best score, and the game-over
// panel filled on the frame after the player's death.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/graphic.hpp"
#include "games/dovrak/events.hpp"

namespace sextet::dovrak {

class GameManager final : public Component {
public:
    // Shared by every visit of the scene: a run left with the back key continues from it.
    static float score;
    static int Score();   // truncated towards zero

    // A run that ends above this is not carried into the next visit.
    static constexpr float kCarryLimit = 100.0f;

    Ref<GameObject> start;        // shown on entry after a visit left above kCarryLimit
    Ref<GameObject> gameOverG;    // the game-over panel
    Ref<ui::Text> bestScore;
    Ref<ui::Text> currentScore;
    Ref<GameObject> newBestMark;  // on the game-over card when the run beat the stored best
    Ref<GameObject> scoreCard;    // the card with Play; Enter or Space presses it
    bool gameOver = false;
    bool end = false;    // fill the panel on this frame
    bool once = false;   // the panel is filled at most once per visit

    void Play();
    void SecondChance();   // a fresh run as well: the score was reset with the panel
    void Exit();

protected:
    // Scene entry. Runs when the scene is built, before any label reads the shared score.
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void onTriggerExit(Collider& other) override;

private:
    void fillGameOverPanel();
    bool scoreCardShowing() const;
    Connection listener_;
};

}  // namespace sextet::dovrak
