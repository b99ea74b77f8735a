/*
 * Builds the version line and the controls help, placing the games' own lines between the fixed
 * menu and controller sections.
 */
#include "app/help_text.hpp"

#ifndef SEXTET_VERSION
// Must be a quoted literal, because versionText joins it to its neighbours at compile time.
#define SEXTET_VERSION "0.0.0"
#endif

namespace sextet::app {

const char* versionText() { return "sextet " SEXTET_VERSION "\n"; }

std::string desktopControls(std::string_view gameControls) {
    std::string text =
        "\n"
        "Desktop controls (the mouse is one finger; Escape is the back key everywhere):\n"
        "  Menu     drag or wheel, Up/Down: choose a game   Enter/Space or PLAY: play\n"
        "           Left/Right or Tab: move the gold ring to the star (leaderboard) or the gear\n"
        "           (settings), Enter/Space: press it; in a panel Up/Down or Tab move the ring\n"
        "           Escape: close the open panel; twice quickly on the bare menu: quit   F11: fullscreen\n";
    // Inserted unchanged, so the caller supplies indents and line ends; an empty text leaves just
    // one blank line between the sections.
    text += gameControls;
    text += "\n"
            "Game controller (plugged in before or during play; it presses the keys above):\n"
            "  d-pad or left stick: the arrow keys (held, they repeat)   A: Enter (and Dovrak's split)\n"
            "  B: Escape, the back key   X: Space   Y: Tab   Start: P, pause   Back: Backspace (undo)\n"
            "  shoulder buttons: PageUp/PageDown (Lintaro's levels, Tollamo's tabs)\n";
    return text;
}

}  // namespace sextet::app
