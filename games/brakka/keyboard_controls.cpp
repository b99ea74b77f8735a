/*
 * Turns key presses on the ended screen into the manager calls for playing, upgrading and
 * shopping. During play it does nothing, which leaves Left and Right to the turret.
 */
#include "games/brakka/keyboard_controls.hpp"

#include <initializer_list>

#include "engine/input/input.hpp"
#include "games/brakka/game_manager.hpp"

namespace sextet::brakka {
namespace {
bool anyDown(std::initializer_list<Key> keys) {
    for (Key k : keys)
        if (Input::getKeyDown(k)) return true;
    return false;
}
bool shown(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }
}  // namespace

void KeyboardControls::update() {
    if (!manager || !GameManager_Brakka::isGameOver) return;
    GameManager_Brakka& m = *manager;
    if (shown(m.panelUpgrade)) {
        if (anyDown({Key::A, Key::Left})) m.SpeedUpButton();
        if (anyDown({Key::D, Key::Right})) m.PowerUpButton();
        if (anyDown({Key::S, Key::Down, Key::Backspace})) m.ExitUpgradeButton();
        // An open panel takes all the keys, so Space cannot start a run behind it.
        return;
    }
    if (!shown(m.gameOver)) return;
    // The chain allows one action per frame, with play first.
    if (anyDown({Key::Space, Key::Return}) && shown(m.playButton)) m.restart();
    else if (anyDown({Key::W, Key::Up}) && shown(m.buttonUpgrade)) m.Upgrade();
    else if (anyDown({Key::Tab}) && shown(m.buttonShop)) m.ChangePlayerButton();
}

}  // namespace sextet::brakka
