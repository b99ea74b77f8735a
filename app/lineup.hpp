#pragma once
// What the app takes from the games' registrations besides the menu itself: the icon's tiles
// and the games' lines of the --help controls, both in carousel order.
#include <string>
#include <vector>

#include "app/icon.hpp"

namespace sextet::app {

std::vector<Rgb> iconTiles();
std::string gameControls();

}  // namespace sextet::app
