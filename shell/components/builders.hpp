#pragma once
// Short builders that put the shell components into a scene with their usual look and wiring:
//
//     GameObject& canvas = ui::makeCanvas("Canvas");
//     shell::makeLeaderboardButton(canvas, "ButtonLiderboard", "Numora");
//     shell::makeFpsDisplay(canvas);
#include <string>

#include "engine/core/gameobject.hpp"
#include "shell/components/buttons.hpp"
#include "shell/components/fps_display.hpp"
#include "shell/components/layout.hpp"

namespace sextet::ui {
class Button;
}

namespace sextet::shell {

// A button that shows the leaderboard configured for a game title (ServiceConfig ids).
ButtonLiderboard& makeLeaderboardButton(GameObject& parent, const std::string& name, const std::string& gameTitle,
                                        const std::string& label = "Leaderboard");
// A small shadowed label in the top-left corner of the parent that shows the frame rate.
FpsDisplay& makeFpsDisplay(GameObject& parent, const std::string& name = "FpsDisplay");
// A full-size child kept on the screen's safe area; build the screen's widgets inside it.
GameObject& makeSafeAreaPanel(GameObject& parent, const std::string& name = "SafeArea");
// Gives a button a click sound that respects the profile's sound setting.
ButtonSoundController& addClickSound(ui::Button& button);

}  // namespace sextet::shell
