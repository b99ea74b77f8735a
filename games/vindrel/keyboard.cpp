/*
 * Moves a keyboard focus through a panel's controls and drives the options menu by keys. KeyFocus
 * reads the keys in update(), changes the focused index or the control, and places the ring in
 * lateUpdate(), so the ring shows the result in the same frame. MenuKeys handles the layer above:
 * opening the overlay, the row of menus and the mode choice, leaving an open page to that page's
 * own KeyFocus. Both share one flag that says whether keys are in use; a touch or click seen by a
 * KeyFocus clears it.
 */
#include "games/vindrel/keyboard.hpp"

#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/ui.hpp"
#include "games/vindrel/game_manager.hpp"
#include "games/vindrel/menu_manager.hpp"

namespace sextet::vindrel {

namespace {
// Shared by every panel, so a panel opened by key shows its ring straight away.
bool keyboard = false;
const Color kRingColor{1.0f, 0.84f, 0.22f, 1};
constexpr float kRingWidth = 7;

bool touched() {
    if (Input::getMouseButtonDown(0)) return true;
    for (const Touch& t : Input::touches())
        if (t.phase == TouchPhase::Began) return true;
    return false;
}
}  // namespace

bool KeyFocus::keyboardInUse() { return keyboard; }
void KeyFocus::setKeyboardInUse(bool on) { keyboard = on; }

ui::Selectable* KeyFocus::current() const {
    // An index outside the list means no focus, which callers must expect as null.
    if (focused < 0 || focused >= static_cast<int>(Controls.size())) return nullptr;
    return Controls[static_cast<std::size_t>(focused)].get();
}

void KeyFocus::focus(int index) {
    focused = index;
    // A control that cannot be used passes the focus on to the next one that can.
    if (ui::Selectable* c = current(); c && !c->isInteractable()) step(1);
}

void KeyFocus::onEnable() {
    opened_ = Time::frameCount();
    focus(firstFocus);
}

void KeyFocus::step(int by) {
    const int n = static_cast<int>(Controls.size());
    for (int tries = 0, i = focused; tries < n; ++tries) {
        // Adding n before the second remainder keeps the index from going negative: with 4
        // controls, one step back from 0 gives (-1 + 4) % 4 = 3. At most n tries are made, so with
        // no usable control the loop ends and the focus stays put.
        i = ((i + by) % n + n) % n;
        const ui::Selectable* c = Controls[static_cast<std::size_t>(i)].get();
        if (c && c->isInteractable()) {
            focused = i;
            return;
        }
    }
}

void KeyFocus::press() {
    ui::Selectable* c = current();
    if (!c || !c->isInteractable()) return;
    if (auto* b = dynamic_cast<ui::Button*>(c)) b->onClick.invoke();
    else if (auto* t = dynamic_cast<ui::Toggle*>(c)) t->setIsOn(!t->isOn());
}

void KeyFocus::update() {
    if (touched()) setKeyboardInUse(false);
    // The key that opened the panel is not also a press inside it.
    if (Time::frameCount() == opened_) return;
    const bool up = Input::getKeyDown(Key::Up), down = Input::getKeyDown(Key::Down);
    const bool left = Input::getKeyDown(Key::Left), right = Input::getKeyDown(Key::Right);
    const bool go = Input::getKeyDown(Key::Return) || Input::getKeyDown(Key::Space);
    if (!(up || down || left || right || go)) return;
    setKeyboardInUse(true);
    // The focused control may have been disabled since the last key, so the focus moves to a
    // usable one before the key acts.
    if (ui::Selectable* c = current(); c && !c->isInteractable()) step(1);
    auto* slider = dynamic_cast<ui::Slider*>(current());
    // Left and Right change a focused slider; Up and Down still leave it, so the focus cannot get
    // stuck there.
    if ((left || right) && slider) slider->setValue(slider->value() + (right ? SliderStep : -SliderStep));
    else if (down || right) step(1);
    else if (up || left) step(-1);
    if (go) press();
}

void KeyFocus::lateUpdate() {
    if (!Ring) return;
    ui::Selectable* c = current();
    const bool shown = keyboard && c && c->gameObject().activeInHierarchy() && c->isInteractable();
    if (Ring->activeSelf() != shown) Ring->setActive(shown);
    if (!shown) return;
    const ui::RectTransform& target = ui::rectOf(c->gameObject());
    ui::RectTransform& ring = ui::rectOf(*Ring);
    // Anchors and positions are copied as they are, which fits only when the ring and the control
    // have the same parent.
    ring.anchorMin = target.anchorMin;
    ring.anchorMax = target.anchorMax;
    ring.pivot = target.pivot;
    ring.sizeDelta = target.sizeDelta + Vec2(2 * RingPadding);
    // The same rectangle grown by the padding on every side, whatever the pivot.
    ring.anchoredPosition = target.anchoredPosition + RingPadding * (2.0f * target.pivot - Vec2(1));
}

KeyFocus& addKeyFocus(GameObject& panel, std::vector<Ref<ui::Selectable>> controls, int firstFocus) {
    GameObject& ring = GameObject::create("FocusRing", &panel.transform());
    ui::rectOf(ring);
    // One bar along each edge, kRingWidth thick, inside the ring's rectangle.
    const Vec2 edges[][2] = {{{0, 1}, {1, 1}}, {{0, 0}, {1, 0}}, {{0, 0}, {0, 1}}, {{1, 0}, {1, 1}}};
    for (const auto& e : edges) {
        ui::Image& img = ui::makeImage(ring, "Bar", kRingColor);
        ui::RectTransform& r = ui::rectOf(img.gameObject());
        r.setAnchors(e[0], e[1]);
        const bool vertical = e[0].x == e[1].x;
        r.sizeDelta = vertical ? Vec2(kRingWidth, 0) : Vec2(0, kRingWidth);
        // The pivot lies on the edge itself, so the thickness grows inwards: the right bar has
        // pivot x 1 and extends to the left.
        r.pivot = vertical ? Vec2(e[0].x, 0.5f) : Vec2(0.5f, e[0].y);
        r.anchoredPosition = {0, 0};
    }
    ring.setActive(false);
    auto& focus = panel.addComponent<KeyFocus>();
    focus.Controls = std::move(controls);
    focus.Ring = &ring;
    focus.firstFocus = firstFocus;
    return focus;
}

// ---- the options menu -----------------------------------------------------------------

bool MenuKeys::anyPanelOpen(const MenuManager& m) const {
    for (const auto& p : m.Menus)
        if (p && p->activeSelf()) return true;
    return false;
}

void MenuKeys::update() {
    if (!overlay) return;
    // While the menu is closed only Tab counts, so the other keys do not bring up the ring.
    for (Key k : {Key::Tab, Key::Left, Key::Right, Key::Return, Key::Backspace})
        if (Input::getKeyDown(k) && (overlay->activeSelf() || k == Key::Tab)) KeyFocus::setKeyboardInUse(true);
    if (!overlay->activeSelf()) {
        // Only while waiting for a run: the prompt still fades out as a run begins.
        const auto* gm = GameManager::instance();
        if (Input::getKeyDown(Key::Tab) && startPrompt && startPrompt->activeInHierarchy() && (!gm || gm->isGameOver))
            overlay->setActive(true);
        return;
    }
    auto* m = MenuManager::instance();
    if (!m) return;
    if (Input::getKeyDown(Key::Tab)) {
        overlay->setActive(false);
        // Closing ends the frame's work, so no other key pressed with Tab reaches the menus.
        return;
    }
    // The mode choice comes first, then an open page, then the menu row, so Backspace closes one
    // layer at a time.
    if (m->GameModeUI && m->GameModeUI->activeSelf()) onModes(*m);
    else if (anyPanelOpen(*m)) {
        // The page's own focus takes the arrows and Return; Backspace leaves it.
        if (Input::getKeyDown(Key::Backspace)) m->ActiveMenu(-1);
    } else {
        onMenuRow(*m);
    }
}

void MenuKeys::onMenuRow(MenuManager& m) {
    if (Input::getKeyDown(Key::Left)) m.ChangeMenu(false);
    if (Input::getKeyDown(Key::Right)) m.ChangeMenu(true);
    if (Input::getKeyDown(Key::Return)) m.LoadOption();
    if (Input::getKeyDown(Key::Backspace)) overlay->setActive(false);
}

void MenuKeys::onModes(MenuManager& m) {
    const bool left = Input::getKeyDown(Key::Left), right = Input::getKeyDown(Key::Right);
    if (left || right) {
        modeChoice = left ? static_cast<int>(GameMode::PickUp) : static_cast<int>(GameMode::Free);
        // Mode numbers start at 1 and buttons at 0. A missing button skips only the highlight; the
        // mode is still selected.
        const auto index = static_cast<std::size_t>(modeChoice - 1);
        if (index < m.GameModesButtons.size() && m.GameModesButtons[index]) m.SelectGameModeButton(*m.GameModesButtons[index]);
        m.SelectGameMode(modeChoice);
    }
    if (Input::getKeyDown(Key::Return)) m.LoadScene();
    if (Input::getKeyDown(Key::Backspace)) m.CloseSelectGM();
}

}  // namespace sextet::vindrel
