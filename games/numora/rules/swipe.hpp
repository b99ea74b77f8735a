#pragma once
// Which move a lifted pointer asks for (a swipe). No runtime header here.
#include <optional>

#include "engine/math/math.hpp"
#include "games/numora/rules/board.hpp"

namespace sextet::numora {

// A component of the normalised swipe must stay strictly inside this band for the move along
// the other axis: within about 30 degrees of an axis.
inline constexpr float kSwipeBand = 0.5f;

// The drag from press to release, normalised (a zero drag stays zero), tested in the order
// up, down, left, right. There is no minimum length; a tap or a near-diagonal drag is nothing.
std::optional<Direction> swipeDirection(Vec2 firstPressPos, Vec2 secondPressPos);

}  // namespace sextet::numora
