#pragma once
// Texts the command line prints besides its usage line.
#include <string>
#include <string_view>

namespace sextet::app {

const char* versionText();   // "sextet X.Y.Z\n", the version the build was configured with
// The mouse and key controls of the menu, the games' lines (as the games registered them,
// in carousel order) and the game controller's.
std::string desktopControls(std::string_view gameControls);

}  // namespace sextet::app
