/*
 * Turns a press and release of mouse button 0 into a move on the board. While the board allows
 * input, update looks for the press and then the release, and swipeDirection judges the two
 * points. If it yields a direction, makeMove runs first and makeCheck after it.
 */
#include "games/numora/swipe_controls.hpp"

#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "games/numora/game_manager.hpp"
#include "games/numora/rules/swipe.hpp"

namespace sextet::numora {

void SwipeControls::update() {
    GameManager* b = board.get();
    if (!b || b->isDemo()) return;
    if (b->inputAllowed()) readSwipe(*b);
    else pressCounts_ = false;
}

void SwipeControls::readSwipe(GameManager& b) {
    if (Input::getMouseButtonDown(0)) {
        firstPressPos = Input::mousePosition();
        // A press that a button took is that button's, however far the finger drifted.
        pressCounts_ = !Input::pointerOverWidget();
    }
    if (!Input::getMouseButtonUp(0)) return;
    secondPressPos = Input::mousePosition();
    const Vec2 drag = secondPressPos - firstPressPos;
    const float length = glm::length(drag);
    // A release exactly on the press point has length 0, and dividing by it would give NaN.
    currentSwipe = length > 0 ? drag / length : Vec2{0, 0};
    const bool counts = pressCounts_;
    pressCounts_ = false;
    if (!counts) return;
    if (auto d = swipeDirection(firstPressPos, secondPressPos)) {
        Log::debug("Numora swipe ", toString(*d));
        b.makeMove(*d);
        b.makeCheck();
    }
}

}  // namespace sextet::numora
