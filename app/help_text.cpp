#include "app/help_text.hpp"

#ifndef SEXTET_VERSION
#define SEXTET_VERSION "0.0.0"
#endif

namespace sextet::app {

const char* versionText() { return "sextet " SEXTET_VERSION "\n"; }

const char* desktopControls() {
    return "\n"
           "Desktop controls (the mouse is one finger; Escape is the back key everywhere):\n"
           "  Menu     drag or wheel, Up/Down: choose a game   Enter/Space or PLAY: play\n"
           "           Left/Right or Tab: move the gold ring to the star (leaderboard) or the gear\n"
           "           (settings), Enter/Space: press it; in a panel Up/Down or Tab move the ring\n"
           "           Escape: close the open panel; twice quickly on the bare menu: quit   F11: fullscreen\n"
           "  Brakka   drag with the mouse, or Left/Right (A/D): move the turret; it fires by itself\n"
           "           Space/Enter: play   W: upgrades (Left/Right choose, Enter/Space buy)   Tab: shop\n"
           "           Escape in a run: asks first (Escape or Enter again leaves, Space stays)\n"
           "  Shop     drag the carousels, or Left/Right items, Up/Down guns or colours; Enter: the\n"
           "           item's button, Space: the gun's or colour's; Tab switches characters and balls\n"
           "  Tollamo  click circles to tap them; drag the lower third to scroll the upgrades; click a\n"
           "           card to buy, hold it for more   Space: tap the ringed circle   Tab: next circle\n"
           "           C/Up: collect   Left/Right: choose a card   B/Enter: buy (hold for more) or watch\n"
           "           a booster video   Down: buy x1, x10 or max   1/2/3 or PageUp/PageDown: tabs; in\n"
           "           the welcome C/Enter: collect, 2: collect x2 with a video\n"
           "  Vindrel  hold the lower left/right, or Left/Right (A/D): slide; click the upper screen,\n"
           "           or Up/Down (W/S) or Space: flip to the opposite wall; Space/Enter start a run\n"
           "           and retry; Tab: options, pause; P: pause\n"
           "  Dovrak   hold the left/right half, or Left/Right: steer; Space, both arrows or the\n"
           "           right mouse button: split the blocks   P: pause\n"
           "  Numora   drag, or the arrow keys: slide the tiles; Ctrl+Z or Backspace: undo one move\n"
           "  Lintaro  click a piece, or move the outline with the arrows (W/A/S/D) and press\n"
           "           Space/Enter: turn it   PageUp/PageDown or < >: change the level   P: pause\n"
           "\n"
           "Game controller (plugged in before or during play; it presses the keys above):\n"
           "  d-pad or left stick: the arrow keys (held, they repeat)   A: Enter (and Dovrak's split)\n"
           "  B: Escape, the back key   X: Space   Y: Tab   Start: P, pause   Back: Backspace (undo)\n"
           "  shoulder buttons: PageUp/PageDown (Lintaro's levels, Tollamo's tabs)\n";
}

}  // namespace sextet::app
