#include "shell/menu/menu_focus.hpp"

#include <algorithm>

#include "engine/input/input.hpp"
#include "shell/menu/manager_main_menu.hpp"
#include "shell/menu/move_box_game_menu.hpp"

namespace sextet::menu {

bool MenuFocus::keyboardShown = false;

namespace {
const Color kRing{1.0f, 0.84f, 0.3f, 1};
constexpr float kRingWidth = 8;
constexpr float kRingGap = 12;   // canvas units between the button's edge and the ring's

bool pressedAny(std::initializer_list<Key> keys) {
    return std::any_of(keys.begin(), keys.end(), [](Key k) { return Input::getKeyDown(k); });
}
}  // namespace

GameObject& addFocusRing(ui::Button& button) {
    ui::Image& ring = ui::makeImage(button.gameObject(), "FocusRing", kRing);
    ring.outline = kRingWidth;
    ring.cornerRadius = ui::theme::cornerRadius + kRingGap;
    ui::rectOf(ring.gameObject()).stretch(-kRingGap, -kRingGap, -kRingGap, -kRingGap);
    ring.gameObject().setActive(false);
    return ring.gameObject();
}

void MenuFocus::update(ManagerMainMenu& menu, bool keys) {
    List& list = *activeList();
    followPointer(list);
    if (keys) {
        if (&list == &bare_) bareKeys(menu);
        else panelKeys(list);
    }
    showRing();
}

// The topmost shown panel's list, else the bare menu's; a panel that has just opened starts
// at its first button, one shown all along (under a sub-panel) keeps its place.
MenuFocus::List* MenuFocus::activeList() {
    List* top = nullptr;
    for (List& list : panels) {
        const bool shown = list.panel && list.panel->activeInHierarchy();
        if (shown && !list.wasShown) list.focused = 0;
        list.wasShown = shown;
        if (shown && !top) top = &list;
    }
    active_ = top ? top : &bare_;
    return active_;
}

ui::Button* MenuFocus::buttonOf(const List& list, int index) const {
    if (&list == &bare_) {
        if (index == kStar) return leaderboard.get();
        if (index == kGear) return settings.get();
        const int box = MoveBoxGameMenu::indexGameBox;
        return box >= 0 && box < static_cast<int>(play.size()) ? play[static_cast<std::size_t>(box)].get() : nullptr;
    }
    if (index < 0 || index >= static_cast<int>(list.buttons.size())) return nullptr;
    return list.buttons[static_cast<std::size_t>(index)].get();
}

ui::Button* MenuFocus::focused() const { return active_ ? buttonOf(*active_, active_->focused) : nullptr; }

// A press of the pointer hides the ring; a button it presses takes the focus for the keys.
void MenuFocus::followPointer(List& list) {
    if (!Input::getMouseButtonDown(0)) return;
    keyboardShown = false;
    GameObject* selected = ui::EventSystem::currentSelectedGameObject();
    const int count = &list == &bare_ ? 3 : static_cast<int>(list.buttons.size());
    for (int i = 0; i < count; ++i)
        if (ui::Button* b = buttonOf(list, i); b && &b->gameObject() == selected) list.focused = i;
}

// Star, PLAY and gear in a row: Left/Right and Tab move along it, Up/Down step the carousel
// from PLAY and come back down to it from the top bar, Enter and Space press.
void MenuFocus::bareKeys(ManagerMainMenu& menu) {
    if (!pressedAny({Key::Up, Key::Down, Key::Left, Key::Right, Key::Tab, Key::Return, Key::Space})) return;
    keyboardShown = true;
    int& f = bare_.focused;
    const int delta = (Input::getKeyDown(Key::Down) ? 1 : 0) - (Input::getKeyDown(Key::Up) ? 1 : 0);
    if (Input::getKeyDown(Key::Up) || Input::getKeyDown(Key::Down)) {
        if (f != kPlay) f = kPlay;
        else if (delta != 0 && menu.carousel) menu.carousel->step(delta);
    }
    if (Input::getKeyDown(Key::Left)) f = std::max(kStar, f - 1);
    if (Input::getKeyDown(Key::Right)) f = std::min(kGear, f + 1);
    if (Input::getKeyDown(Key::Tab)) f = (f + 1) % 3;
    if (!Input::getKeyDown(Key::Return) && !Input::getKeyDown(Key::Space)) return;
    if (f == kPlay) menu.buttonPlay();
    else press(buttonOf(bare_, f));
}

// Up/Down (and Tab, round) move down the panel's buttons, Enter and Space press. A panel
// opened with the pointer first shows where the focus is, so a stray key presses nothing.
void MenuFocus::panelKeys(List& list) {
    if (!pressedAny({Key::Up, Key::Down, Key::Tab, Key::Return, Key::Space})) return;
    const int n = static_cast<int>(list.buttons.size());
    if (n == 0) return;
    if (!keyboardShown) {
        keyboardShown = true;
        return;
    }
    int& f = list.focused;
    if (Input::getKeyDown(Key::Up)) f = std::max(0, f - 1);
    if (Input::getKeyDown(Key::Down)) f = std::min(n - 1, f + 1);
    if (Input::getKeyDown(Key::Tab)) f = (f + 1) % n;
    if (Input::getKeyDown(Key::Return) || Input::getKeyDown(Key::Space)) press(buttonOf(list, f));
}

// As a click would: the button becomes the selected widget first (the graphics buttons read
// which one was pressed from it).
void MenuFocus::press(ui::Button* button) {
    if (!button || !button->isInteractable()) return;
    button->select();
    button->onClick.invoke();
}

void MenuFocus::showRing() {
    ui::Button* target = keyboardShown ? focused() : nullptr;
    Transform* ring = target ? target->gameObject().transform().find("FocusRing") : nullptr;
    GameObject* now = ring ? &ring->gameObject() : nullptr;
    if (ringShown_.get() == now) return;
    if (ringShown_) ringShown_->setActive(false);
    ringShown_ = now;
    if (now) now->setActive(true);
}

}  // namespace sextet::menu
