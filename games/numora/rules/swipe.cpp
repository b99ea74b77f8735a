/*
 * Turns a drag into a move by its angle: (30, 100) normalises to about (0.29, 0.96), so x is
 * inside the band and y is positive, giving Up.
 */
#include "games/numora/rules/swipe.hpp"

#include <cmath>

namespace sextet::numora {

std::optional<Direction> swipeDirection(Vec2 firstPressPos, Vec2 secondPressPos) {
    Vec2 swipe = secondPressPos - firstPressPos;
    const float length = std::sqrt(swipe.x * swipe.x + swipe.y * swipe.y);
    // Avoids dividing by zero; a zero drag then fails the four sign tests.
    if (length > 0) swipe /= length;
    const bool vertical = -kSwipeBand < swipe.x && swipe.x < kSwipeBand;
    const bool horizontal = -kSwipeBand < swipe.y && swipe.y < kSwipeBand;
    if (swipe.y > 0 && vertical) return Direction::Up;
    if (swipe.y < 0 && vertical) return Direction::Down;
    if (swipe.x < 0 && horizontal) return Direction::Left;
    if (swipe.x > 0 && horizontal) return Direction::Right;
    return std::nullopt;
}

}  // namespace sextet::numora
