#pragma once
// The menu's screen widgets: title bar, the selected game's label and play button, and the
// settings, graphics and consent panels, all wired to the manager's handlers.
#include <string>
#include <vector>

#include "engine/core/core.hpp"
#include "engine/ui/ui.hpp"
#include "shell/components/buttons.hpp"

namespace sextet::menu {

class ManagerMainMenu;

constexpr float kTopBarShare = 0.2f;   // of the screen's height, the title bar at the top

void buildMenuWidgets(GameObject& canvas, ManagerMainMenu& manager);

// Fades a play button in while it is interactable and out (letting taps through) otherwise,
// so the stacked buttons of the boxes read as one.
class PlayButtonFade : public Component {
public:
    Ref<ui::Button> button;
    Ref<ui::CanvasGroup> group;
    float fadeSpeed = 6.0f;   // alpha per second

protected:
    void update() override;
};

}  // namespace sextet::menu

namespace sextet::menu {

// Points the menu's leaderboard button at the selected game's board.
class SelectedGameLeaderboard : public Component {
public:
    Ref<shell::ButtonLiderboard> button;

protected:
    void start() override;
    void update() override;

private:
    int shownIndex_ = -1;
    std::vector<std::string> ids_;   // per game, looked up once: a selection then copies one
};

}  // namespace sextet::menu
