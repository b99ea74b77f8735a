/*
 * Keeps a box's button and preview video in step with the carousel's shared selected index, which
 * is polled each frame.
 */
#include "shell/menu/activ_button.hpp"

#include "shell/menu/move_box_game_menu.hpp"

namespace sextet::menu {

void ActivButton::start() {
    const std::string& n = gameObject().name();
    char last = n.empty() ? '0' : n.back();
    // A name ending in 3 gives 3; one ending in a letter gives -1.
    curentIndex = last >= '0' && last <= '9' ? last - '0' : -1;
    if (video) {
        video->play();
        video->pause();
    }
    if (curentIndex == MoveBoxGameMenu::indexGameBox) setLive(true);
}

void ActivButton::update() {
    if (!bt) return;
    bool selected = curentIndex == MoveBoxGameMenu::indexGameBox;
    // The button's own interactable flag is the remembered state, so play and pause are called
    // only on a change.
    if (selected && !bt->interactable) setLive(true);
    else if (!selected && bt->interactable) setLive(false);
}

void ActivButton::setLive(bool live) {
    if (bt) bt->interactable = live;
    if (!video) return;
    if (live) video->play();
    else video->pause();
}

void Video::start() {
    if (auto* v = getComponent<VideoPlayer>()) v->isLooping = true;
}

}  // namespace sextet::menu
