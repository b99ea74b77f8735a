/*
 * Turns key presses into the calls that play the game, and marks the current choice with a ring on
 * a circle or a tint on a card. update lets a left click end keyboardMode_, then routes the keys:
 * an open collect dialog takes them alone, otherwise the handlers run in turn. The chosen circle,
 * upgrade and booster are remembered between frames, as is held_, the button being bought from. A
 * hold has to end through stopHolding, also when the dialog opens, the upgrade tab is hidden or
 * this component is disabled.
 */
#include "games/tollamo/keyboard.hpp"

#include <algorithm>
#include <limits>

#include "engine/input/input.hpp"
#include "engine/camera/camera.hpp"
#include "games/tollamo/circles_manager.hpp"
#include "games/tollamo/collect_menu.hpp"
#include "games/tollamo/gui_engine.hpp"
#include "games/tollamo/hit_circle.hpp"
#include "games/tollamo/menu_scroller.hpp"
#include "games/tollamo/power_ups_menu.hpp"
#include "games/tollamo/touch_breaker_manager.hpp"
#include "games/tollamo/upgrade_menu.hpp"

namespace sextet::tollamo {
namespace {

Vec3 fieldCentre(const CirclesManager& cm) {
    // With a bound unset, the world origin stands in for the centre.
    if (!cm.leftBound || !cm.rightBound || !cm.topBound || !cm.bottomBound) return {0, 0, 0};
    const float x = (cm.leftBound->transform().position().x + cm.rightBound->transform().position().x) / 2;
    const float y = (cm.topBound->transform().position().y + cm.bottomBound->transform().position().y) / 2;
    return {x, y, 0};
}

bool collectDialogShown() {
    const CollectMenu* dialog = CollectMenu::instance();
    // Closing the dialog only deactivates it, so having an instance does not mean it is on screen.
    return dialog && dialog->gameObject().activeInHierarchy();
}

}  // namespace

void KeyboardPlay::update() {
    if (Input::getMouseButtonDown(0) && keyboardMode_) {
        keyboardMode_ = false;
        highlight(false);
    }
    if (collectDialogShown()) {
        stopHolding();
        if (CollectMenu* dialog = CollectMenu::instance()) {
            // Num2 doubles the collect here but opens the power-up tab outside the dialog; the
            // separate branches keep one press from doing both.
            if (Input::getKeyDown(Key::C) || Input::getKeyDown(Key::Return)) dialog->OnCollect();
            else if (Input::getKeyDown(Key::Num2)) dialog->OnCollect2X();
        }
    } else {
        circleKeys();
        collectKeys();
        upgradeKeys();
        boosterKeys();
        tabKeys();
    }
    followRing();
}

void KeyboardPlay::onDisable() {
    stopHolding();
    if (ring) ring->setActive(false);
}

// ---- circles ------------------------------------------------------------------------------

bool KeyboardPlay::circleAlive() const {
    const CirclesManager* cm = CirclesManager::instance();
    if (!cm || !circle_) return false;
    // The search comes first, so circle_ is dereferenced only once it is known to be in the list.
    // The destroying check alone would not do, because a pooled circle can leave play without
    // being destroyed.
    return std::find(cm->circles.begin(), cm->circles.end(), circle_) != cm->circles.end() &&
           !circle_->gameObject().isDestroying();
}

void KeyboardPlay::chooseNearestCentre() {
    // Cleared first, so with no living circle the choice ends as null, which the callers test for.
    circle_ = nullptr;
    const CirclesManager* cm = CirclesManager::instance();
    if (!cm) return;
    const Vec3 centre = fieldCentre(*cm);
    float best = std::numeric_limits<float>::max();
    for (HitCircle* c : cm->circles) {
        if (c->gameObject().isDestroying()) continue;
        const float d = distance(Vec2(c->transform().position()), Vec2(centre));
        // The strict comparison keeps the earlier spawned of two circles at equal distance.
        if (d < best) {
            best = d;
            circle_ = c;
        }
    }
}

void KeyboardPlay::chooseNext() {
    const CirclesManager* cm = CirclesManager::instance();
    if (!cm || cm->circles.empty()) return;
    // A broken circle has no place in the list to step on from, so the choice restarts at the
    // centre.
    if (!circleAlive()) return chooseNearestCentre();
    auto it = std::find(cm->circles.begin(), cm->circles.end(), circle_);
    // Wraps round: with three circles Tab goes 0, 1, 2, 0. The check above ensures that find did
    // not return end, which must not be incremented.
    circle_ = ++it == cm->circles.end() ? cm->circles.front() : *it;
}

void KeyboardPlay::circleKeys() {
    if (Input::getKeyDown(Key::Tab)) {
        keyboardMode_ = true;
        chooseNext();
    }
    if (!Input::getKeyDown(Key::Space)) return;
    keyboardMode_ = true;
    if (!circleAlive()) chooseNearestCentre();
    TouchBreakerManager* touch = TouchBreakerManager::instance();
    const Camera* cam = Camera::main();
    if (!circle_ || !touch || !cam) return;
    // ClickBreak takes a screen point, so the circle's world position is projected first.
    touch->ClickBreak(Vec2(cam->worldToScreenPoint(circle_->transform().position())));
}

// The ring stays on the chosen circle; when that one breaks the next nearest takes its place.
void KeyboardPlay::followRing() {
    if (!ring) return;
    // Tested each frame before the ring is placed, because the lines below dereference circle_.
    if (keyboardMode_ && !circleAlive()) chooseNearestCentre();
    const bool show = keyboardMode_ && circle_ != nullptr;
    if (ring->activeSelf() != show) ring->setActive(show);
    if (!show) return;
    Vec3 at = circle_->transform().position();
    at.z += 0.01f;
    ring->transform().setPosition(at);
    // Using the circle's current scale makes the ring follow its spawn and hit animations.
    ring->transform().setLocalScale(circle_->transform().localScale() * ringScale);
}

// ---- collect, upgrades and tabs -----------------------------------------------------------

// C, or Up (the button stands above the cards the arrows choose from).
void KeyboardPlay::collectKeys() {
    if (!(Input::getKeyDown(Key::C) || Input::getKeyDown(Key::Up)) || !gui || !gui->collectButton) return;
    keyboardMode_ = true;
    ui::Button& collect = *gui->collectButton;
    // onClick is invoked directly, so a resting or hidden button has to be ruled out here.
    if (collect.interactable && collect.gameObject().activeInHierarchy()) collect.onClick.invoke();
}

bool KeyboardPlay::upgradesShown() const {
    return gui && !gui->Menus_Objects.empty() && gui->Menus_Objects[0] && gui->Menus_Objects[0]->activeInHierarchy();
}

MenuButton* KeyboardPlay::buttonAt(int index) const {
    const UpgradeMenu* menu = UpgradeMenu::instance();
    if (!menu || index < 0 || index >= static_cast<int>(menu->buttons.size())) return nullptr;
    return menu->buttons[static_cast<size_t>(index)];
}

void KeyboardPlay::upgradeKeys() {
    if (!upgradesShown()) {
        // The release test further down is not reached while the tab is hidden, so the hold must
        // end here or buying would go on.
        stopHolding();
        return;
    }
    const UpgradeMenu* menu = UpgradeMenu::instance();
    if (!menu || menu->buttons.empty()) return;
    int step = 0;
    if (Input::getKeyDown(Key::Left)) step = -1;
    if (Input::getKeyDown(Key::Right)) step = 1;
    if (step != 0) {
        keyboardMode_ = true;
        // Ends the hold on the old card before the choice moves. A key still down does not carry
        // over to the new card, since buying starts only on a fresh press.
        stopHolding();
        // The choice stops at either end of the row and does not wrap.
        chooseButton(std::clamp(button_ + step, 0, static_cast<int>(menu->buttons.size()) - 1));
    }
    // Down, below the cards: how many levels a purchase buys (Up, above them, collects).
    if (Input::getKeyDown(Key::Down)) {
        keyboardMode_ = true;
        if (UpgradeMenu* m = UpgradeMenu::instance()) m->cycleBuyAmount();
    }
    const bool buyDown = Input::getKeyDown(Key::B) || Input::getKeyDown(Key::Return);
    // Either key keeps the hold going: with B and Enter both down, letting go of one does not end
    // it.
    const bool buyHeld = Input::getKey(Key::B) || Input::getKey(Key::Return);
    if (buyDown && !held_) {
        keyboardMode_ = true;
        // Choosing the same card again scrolls it back into view if the row was moved meanwhile.
        chooseButton(button_);
        if ((held_ = buttonAt(button_))) held_->OnKeyHold(true);
    } else if (held_ && !buyHeld) {
        stopHolding();
    }
    highlight(keyboardMode_);
}

// Keeps the chosen card on screen: the scroller moves the row only if the card is outside.
void KeyboardPlay::chooseButton(int index) {
    button_ = index;
    MenuButton* b = buttonAt(index);
    if (!b || !MenuScroller::current) return;
    const ui::RectTransform& r = ui::rectOf(b->gameObject());
    MenuScroller::current->show(r.anchoredPosition.x, r.anchoredPosition.x + r.sizeDelta.x);
}

void KeyboardPlay::highlight(bool on) {
    MenuButton* b = on ? buttonAt(button_) : nullptr;
    highlightCard(b ? b->getComponent<ui::Image>() : nullptr);
}

void KeyboardPlay::highlightCard(ui::Image* card) {
    // Needed for more than speed: tinting the same card twice would store the selected colour as
    // its normal one, and the tint would never come off.
    if (highlighted_.get() == card) return;
    if (highlighted_) highlighted_->color = cardNormal_;
    highlighted_ = card;
    if (!card) return;
    cardNormal_ = card->color;
    card->color = cardSelected;
}

// The power-up tab: Left/Right choose a booster card, B or Enter presses its shown button.
void KeyboardPlay::boosterKeys() {
    const bool shown = gui && gui->Menus_Objects.size() > 1 && gui->Menus_Objects[1] &&
                       gui->Menus_Objects[1]->activeInHierarchy();
    const PowerUpsMenu* menu = gui ? gui->getComponent<PowerUpsMenu>() : nullptr;
    if (!shown || !menu) {
        // upgradeKeys has already run this frame and may have tinted an upgrade card, so the tint
        // is cleared only when that tab is hidden too.
        if (!upgradesShown()) highlightCard(nullptr);
        return;
    }
    if (Input::getKeyDown(Key::Left)) booster_ = 0;
    if (Input::getKeyDown(Key::Right)) booster_ = 1;
    const bool press = Input::getKeyDown(Key::B) || Input::getKeyDown(Key::Return);
    if (press || Input::getKeyDown(Key::Left) || Input::getKeyDown(Key::Right)) keyboardMode_ = true;
    PowerUpsButton* card = menu->powerUpsButtons[booster_].get();
    highlightCard(keyboardMode_ && card ? card->getComponent<ui::Image>() : nullptr);
    if (!press || !card) return;
    // The boost button is tried before the extend button, and returning after the first usable one
    // keeps a single press from triggering both.
    for (const Ref<GameObject>& go : {card->boostButton, card->extendButton}) {
        ui::Button* b = go && go->activeInHierarchy() ? go->getComponent<ui::Button>() : nullptr;
        if (b && b->interactable) return b->onClick.invoke();
    }
}

void KeyboardPlay::stopHolding() {
    // Does nothing when no button is held, so callers need not check first.
    if (held_) held_->OnKeyHold(false);
    held_ = nullptr;
}

// The digits, or PageUp and PageDown (a pad's shoulders) for the two tabs left of Menu.
void KeyboardPlay::tabKeys() {
    // Runs after the card handlers in update, so a newly opened tab gets its keys from the next
    // frame and the same press cannot act in both tabs.
    if (!gui) return;
    if (Input::getKeyDown(Key::Num1) || Input::getKeyDown(Key::PageUp)) gui->Activate_Upgrade_Menu();
    if (Input::getKeyDown(Key::Num2) || Input::getKeyDown(Key::PageDown)) gui->Activate_Powerups_Menu();
    if (Input::getKeyDown(Key::Num3)) gui->Activate_Settings_Menu();
}

}  // namespace sextet::tollamo
