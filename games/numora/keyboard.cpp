#include "games/numora/keyboard.hpp"

#include <utility>

#include "engine/input/input.hpp"
#include "games/numora/game_manager.hpp"

namespace sextet::numora {

// Added after the swipe controls: a swipe and a key in one frame are played in that order.
void KeyboardControls::update() {
    GameManager* b = board.get();
    if (!b || b->isDemo()) return;
    static constexpr std::pair<Key, Direction> kKeys[] = {
        {Key::Up, Direction::Up}, {Key::Down, Direction::Down},
        {Key::Right, Direction::Right}, {Key::Left, Direction::Left}};
    if (b->inputAllowed()) {   // the swipe of this frame may have ended the game
        for (const auto& [key, d] : kKeys) {
            if (!Input::getKeyDown(key)) continue;
            b->makeMove(d);
            b->makeCheck();
            break;
        }
    }
    if (Input::getKeyDown(Key::Backspace) || Input::getKeyDownWithCtrl(Key::Z)) b->ButtonUndo();
    if (Input::getKeyDown(Key::Escape)) b->ButtonExit();
}

}  // namespace sextet::numora
