#pragma once
// The carousel's arithmetic, free of the runtime so it can be tested on its own.

namespace sextet::menu {

constexpr float kBoxSpacing = 5.0f;        // one box every 5 units of height
constexpr float kDepthPerUnit = 1.6f;      // selected box's depth per unit off its snap point
constexpr float kParkX = -30.51f;
constexpr float kParkZ = 4.0f;

// The root's travel from the first box to the last of `boxes`: 30 for six games and the
// "More soon" box.
constexpr float carouselLength(int boxes) { return boxes > 1 ? kBoxSpacing * static_cast<float>(boxes - 1) : 0.0f; }

// The snap point for a height: the nearer end of the interval [e, e + 5) holding it, the
// upper end on a tie, 0 when no interval up to `length` holds it.
float PositionChange(float posY, float length);

// The selected box's depth for a height and its snap point.
float selectedDepth(float posY, float snap);

}  // namespace sextet::menu
