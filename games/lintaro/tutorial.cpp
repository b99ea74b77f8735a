/*
 * Shows the how-to-play panel at start only while the profile's `levelLintaro` is 0, and treats a
 * missing panel as not showing.
 */
#include "games/lintaro/tutorial.hpp"

#include "shell/user.hpp"

namespace sextet::lintaro {

void Tutorial::start() {
    if (GameObject* panel = tutorialPanel.get()) panel->setActive(User::Instance().levelLintaro == 0);
}

bool Tutorial::showing() const {
    const GameObject* panel = tutorialPanel.get();
    return panel && panel->activeSelf();
}

void Tutorial::buttonClose() {
    if (GameObject* panel = tutorialPanel.get()) panel->setActive(false);
}

}  // namespace sextet::lintaro
