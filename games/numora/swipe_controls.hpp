#pragma once
// The finger on the game scene's board: a drag that starts on the board and is let go plays
// the move it points at (rules/swipe.hpp says which).
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/math/math.hpp"

namespace sextet::numora {

class GameManager;

class SwipeControls final : public Component {
public:
    Ref<GameManager> board;
    Vec2 firstPressPos{0, 0};
    Vec2 secondPressPos{0, 0};
    Vec2 currentSwipe{0, 0};

protected:
    void update() override;

private:
    void readSwipe(GameManager& b);
    // A drag counts only if its press landed on the board while moves were allowed; a press
    // on a button or under the end panel is never read as a swipe when it is let go.
    bool pressCounts_ = false;
};

}  // namespace sextet::numora
