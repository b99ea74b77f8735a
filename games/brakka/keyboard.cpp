/*
 * Translates key presses into the calls that the on-screen buttons of the game scene and the shop
 * stand for. KeyboardControls acts only while no run is on and serves one layer at a time: the
 * end-of-run moment first, then the upgrade panel, then the menu card. ShopKeys has no layers and
 * passes each key straight to the shop manager.
 */
#include "games/brakka/keyboard.hpp"

#include <initializer_list>

#include "engine/input/input.hpp"
#include "engine/ui/ui.hpp"
#include "games/brakka/game_manager.hpp"
#include "games/brakka/shop_manager.hpp"

namespace sextet::brakka {
namespace {
bool anyDown(std::initializer_list<Key> keys) {
    for (Key k : keys)
        if (Input::getKeyDown(k)) return true;
    return false;
}
// Checks the whole hierarchy, so a button under a hidden parent cannot be triggered by key.
bool shown(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }
}  // namespace

void KeyboardControls::update() {
    if (!manager || !GameManager::isGameOver) return;
    GameManager& m = *manager;
    if (m.inMoment()) {
        if (anyDown({Key::Space, Key::Return})) m.SkipMoment();
        // Space and Return also start a run, so without this return the press that skips the
        // moment could restart the game in the same frame.
        return;
    }
    if (shown(m.panelUpgrade)) {
        upgradeKeys(m);
        return;
    }
    if (!shown(m.gameOver)) return;
    if (anyDown({Key::Space, Key::Return}) && shown(m.playButton)) m.restart();
    else if (anyDown({Key::W, Key::Up}) && shown(m.buttonUpgrade)) {
        // Upgrade() hides the ring, so showFocus() has to come after it.
        m.Upgrade();
        showFocus(m);
    }
    else if (anyDown({Key::Tab}) && shown(m.buttonShop)) m.ChangePlayerButton();
}

// Moving between the cards never spends: only Return or Space buy.
void KeyboardControls::upgradeKeys(GameManager& m) {
    const bool left = anyDown({Key::A, Key::Left}), right = anyDown({Key::D, Key::Right});
    if (left) focus = 0;
    // Right is handled last, so pressing both sides in one frame ends on the damage card. A
    // purchase in that frame uses the moved focus.
    if (right) focus = 1;
    const bool buy = anyDown({Key::Return, Key::Space});
    if (left || right || buy) showFocus(m);
    if (buy) focus == 0 ? m.SpeedUpButton() : m.PowerUpButton();
    if (anyDown({Key::S, Key::Down, Key::Backspace})) m.ExitUpgradeButton();
}

void KeyboardControls::showFocus(GameManager& m) {
    const auto& card = focus == 0 ? m.buttonSpeedUpGO : m.buttonPowerUpGO;
    if (!m.upgradeFocus || !card) return;
    m.upgradeFocus->setActive(true);
    ui::RectTransform& ring = ui::rectOf(*m.upgradeFocus);
    const ui::RectTransform& target = ui::rectOf(card->gameObject());
    // An anchored position is relative to the anchors, so the ring lands on the card only if both
    // share a parent and anchors. It is 28 units larger each way: a 200 by 100 card gets a 228 by
    // 128 ring.
    ring.anchoredPosition = target.anchoredPosition;
    ring.sizeDelta = target.sizeDelta + Vec2(28, 28);
}

void ShopKeys::update() {
    if (!manager) return;
    ManagerChangePlayer& m = *manager;
    // The checks are independent, so different keys pressed in one frame all act, while Left and A
    // together make a single step.
    if (Input::getKeyDown(Key::Left) || Input::getKeyDown(Key::A)) m.stepItems(-1);
    if (Input::getKeyDown(Key::Right) || Input::getKeyDown(Key::D)) m.stepItems(1);
    if (Input::getKeyDown(Key::Up) || Input::getKeyDown(Key::W)) m.stepVariants(-1);
    if (Input::getKeyDown(Key::Down) || Input::getKeyDown(Key::S)) m.stepVariants(1);
    if (Input::getKeyDown(Key::Return)) m.ButtonToBuyDown();
    if (Input::getKeyDown(Key::Space)) m.ButtonToBuyUp();
    if (Input::getKeyDown(Key::Tab)) {
        if (m.thingsToBuy == ThingsToBuy::player) m.BallShowButton();
        else m.PlayerShowButton();
    }
    if (Input::getKeyDown(Key::Backspace)) m.ExitButton();
}

}  // namespace sextet::brakka
