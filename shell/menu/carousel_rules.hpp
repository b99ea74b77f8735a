#pragma once
// The carousel's arithmetic, free of the runtime so it can be tested on its own.
#include <string>

namespace sextet::menu {

constexpr float kBoxSpacing = 5.0f;        // one box every 5 units of height
constexpr float kCarouselLength = 30.0f;   // travel of the root: boxes 0 to 6
constexpr float kDepthPerUnit = 1.6f;      // selected box's depth per unit off its snap point
constexpr float kParkX = -30.51f;
constexpr float kParkZ = 4.0f;
constexpr int kBoxCount = 7;               // six games and the "More soon" box

// The title of a carousel index; empty for anything but 0 to 5.
std::string getNameGame(int index);

// The snap point for a height: the nearer end of the interval [e, e + 5) holding it, the
// upper end on a tie, 0 when no interval up to `length` holds it.
float PositionChange(float posY, float length);

// The selected box's depth for a height and its snap point.
float selectedDepth(float posY, float snap);

}  // namespace sextet::menu

namespace sextet::menu {

constexpr int kGameCount = 6;   // carousel indices 0 to 5 are games

// The carousel index of a game title, or -1.
int indexOfGame(const std::string& title);

}  // namespace sextet::menu
