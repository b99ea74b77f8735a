#pragma once
// Vindrel's key controls of the screens (the box's own keys are read by the player controller).
//
// The keyboard's way through a panel: Up and Down (Left and Right too, except on a slider)
// move a bright ring from control to control, Return or Space presses the one in focus, Left
// and Right step a slider. The ring shows once a key is used and hides at the next touch, so
// pointer players never see it.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/selectable.hpp"

namespace sextet::vindrel {

class MenuManager;

class KeyFocus final : public Component {
public:
    std::vector<Ref<ui::Selectable>> Controls;   // in focus order, siblings of Ring
    Ref<GameObject> Ring;
    float SliderStep = 0.1f;
    float RingPadding = 12;
    int focused = 0;
    int firstFocus = 0;   // where the focus starts each time the panel opens

    ui::Selectable* current() const;
    void focus(int index);

    // Whether keys drive the widgets (the ring shows): set by any key the menus take,
    // cleared by a touch.
    static bool keyboardInUse();
    static void setKeyboardInUse(bool on);

protected:
    void onEnable() override;
    void update() override;
    void lateUpdate() override;

private:
    void step(int by);
    void press();
    int opened_ = -1;   // the frame the panel opened
};

// A ring of four bars under `panel`, drawn over its other widgets, and the focus on it.
KeyFocus& addKeyFocus(GameObject& panel, std::vector<Ref<ui::Selectable>> controls, int firstFocus = 0);

// The options menu from the keyboard: Tab opens and closes it, Left/Right step through the
// menus (or the modes), Return selects, Backspace goes back.
class MenuKeys final : public Component {
public:
    Ref<GameObject> overlay;      // the whole options menu
    Ref<GameObject> startPrompt;  // Tab opens the menu only from here
    int modeChoice = 0;           // 0 none yet, else the GameMode last chosen by key

protected:
    void update() override;

private:
    void onMenuRow(MenuManager& m);
    void onModes(MenuManager& m);
    bool anyPanelOpen(const MenuManager& m) const;
};

}  // namespace sextet::vindrel
