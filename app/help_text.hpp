#pragma once
// Texts the command line prints besides its usage line.

namespace sextet::app {

const char* versionText();      // "sextet X.Y.Z\n", the version the build was configured with
const char* desktopControls();  // the mouse and key controls of the menu and of every game

}  // namespace sextet::app
