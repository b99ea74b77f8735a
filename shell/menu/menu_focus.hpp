#pragma once
// The menu by keyboard: which control has the focus, on the bare menu and on each panel, and
// the ring that shows it. The bare menu's row is the leaderboard star, PLAY (the carousel)
// and the settings gear; a panel's list is its buttons from the top.
#include <vector>

#include "engine/core/core.hpp"
#include "engine/ui/ui.hpp"

namespace sextet::menu {

class ManagerMainMenu;

// A gold ring drawn just outside a button, hidden until the button has the focus.
GameObject& addFocusRing(ui::Button& button);

class MenuFocus {
public:
    struct List {
        Ref<GameObject> panel;                 // shown while the list has the keys
        std::vector<Ref<ui::Button>> buttons;  // from the top
        int focused = 0;
        bool wasShown = false;
    };
    static constexpr int kStar = 0, kPlay = 1, kGear = 2;   // the bare menu's row

    Ref<ui::Button> leaderboard, settings;
    std::vector<Ref<ui::Button>> play;   // each carousel box's PLAY, by index
    std::vector<List> panels;            // topmost first: the first one shown has the keys

    // The ring shows once the keys are used and hides at a press of the pointer; it stays
    // across scenes, so a player who left by keys comes back to a visible focus.
    static bool keyboardShown;

    // The frame's keys unless `keys` is false (the consent card or an overlay has them),
    // and the ring.
    void update(ManagerMainMenu& menu, bool keys);
    // The control with the focus now, or null (the empty box has no PLAY).
    ui::Button* focused() const;
    int bareFocus() const { return bare_.focused; }

private:
    List* activeList();
    ui::Button* buttonOf(const List& list, int index) const;
    void followPointer(List& list);
    void bareKeys(ManagerMainMenu& menu);
    void panelKeys(List& list);
    void press(ui::Button* button);
    void showRing();

    List bare_{{}, {}, kPlay, true};
    List* active_ = nullptr;
    Ref<GameObject> ringShown_;
};

}  // namespace sextet::menu
