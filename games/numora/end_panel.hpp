#pragma once
// The end panel over the board ("menuPanel"): "No moves left" with the final score on a loss,
// "You made 2048!" with "Keep going" on a win, and the "New best!" mark when the game raised
// the best score. It sits on the panel's own object, which it shows and hides.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/graphic.hpp"

namespace sextet::numora {

class EndPanel final : public Component {
public:
    Ref<ui::Text> title;
    Ref<ui::Text> score;          // the final score, on a loss
    Ref<GameObject> keepGoing;    // in the score's place, on a win
    Ref<GameObject> newBest;

    void show(bool won, int finalScore, bool raisedBest);
    void hide();
    void hideNewBest();
};

}  // namespace sextet::numora
