#include "games/lintaro/keyboard.hpp"

#include <span>

#include "engine/input/input.hpp"
#include "games/lintaro/game_manager.hpp"
#include "games/lintaro/menu.hpp"
#include "games/lintaro/tutorial.hpp"
#include "games/lintaro/piece.hpp"
#include "games/lintaro/look.hpp"

namespace sextet::lintaro {
namespace {

struct CursorMove {
    Key key;
    int dc, dr;   // row + 1 is the row above
};
constexpr CursorMove kMoves[] = {{Key::Left, -1, 0}, {Key::A, -1, 0}, {Key::Right, 1, 0}, {Key::D, 1, 0},
                                 {Key::Up, 0, 1},    {Key::W, 0, 1},  {Key::Down, 0, -1}, {Key::S, 0, -1}};
constexpr Key kConfirmKeys[] = {Key::Space, Key::Return};
constexpr Key kPreviousLevelKeys[] = {Key::PageUp, Key::Comma};
constexpr Key kNextLevelKeys[] = {Key::PageDown, Key::Period};
constexpr float kFrameDepth = -0.1f;   // toward the camera, so it never hides behind a piece

bool anyDown(std::span<const Key> keys) {
    for (Key k : keys)
        if (Input::getKeyDown(k)) return true;
    return false;
}

}  // namespace

void KeyboardPlay::update() {
    if (Input::getMouseButtonDown(0)) used_ = false;   // the mouse took over: the outline goes
    followBuild();
    if (!answerCards() && !stepLevel()) moveOrTurn();
    followBuild();   // a level key builds its grid at once
    placeFrame();
}

// A card covers the grid: Enter or Space answer it, and no key reaches the grid behind it.
// P (a pad's Start) opens and closes the pause panel, as its button does.
bool KeyboardPlay::answerCards() {
    const bool confirm = anyDown(kConfirmKeys);
    if (Tutorial* t = tutorial.get(); t && t->showing()) {
        if (confirm) t->buttonClose();
        return true;
    }
    Menu* m = menu.get();
    if (m && m->panelOpen()) {
        if (confirm || Input::getKeyDown(Key::P)) m->MenuButton();   // "Resume", the panel's first button
        return true;
    }
    if (m && Input::getKeyDown(Key::P)) {
        m->MenuButton();
        return true;
    }
    return false;
}

// The same rules as the arrow buttons: held back during the fades, never past the unlock.
bool KeyboardPlay::stepLevel() {
    Menu* m = menu.get();
    if (!m) return false;
    if (anyDown(kPreviousLevelKeys)) m->LeftButton();
    else if (anyDown(kNextLevelKeys)) m->RightButton();
    else return false;
    return true;
}

void KeyboardPlay::moveOrTurn() {
    GameManager* gm = gameManager.get();
    if (!gm) return;
    for (const CursorMove& move : kMoves) {
        if (!Input::getKeyDown(move.key)) continue;
        cell_ = stepCell(cell_, move.dc, move.dr, gm->puzzle.width, gm->puzzle.height);
        used_ = true;
    }
    if (anyDown(kConfirmKeys)) {
        used_ = true;
        if (Piece* piece = gm->puzzle.at(cell_.c, cell_.r)) piece->tap();
    }
}

void KeyboardPlay::followBuild() {
    GameManager* gm = gameManager.get();
    if (!gm || gm->builds() == seenBuild_) return;
    seenBuild_ = gm->builds();
    cell_ = centreCell(gm->puzzle.width, gm->puzzle.height);
    if (GameObject* frame = cursorFrame.get()) paintPiece(*frame, gm->levelColor);
}

bool KeyboardPlay::cursorVisible() const {
    const GameManager* gm = gameManager.get();
    if (!used_ || !GameManager::canClick || !gm || !gm->puzzle.at(cell_.c, cell_.r)) return false;
    const Tutorial* t = tutorial.get();
    const Menu* m = menu.get();
    return !(t && t->showing()) && !(m && m->panelOpen());
}

void KeyboardPlay::placeFrame() {
    GameObject* frame = cursorFrame.get();
    if (!frame) return;
    const bool show = cursorVisible();
    if (frame->activeSelf() != show) frame->setActive(show);
    if (show) frame->transform().setPosition({static_cast<float>(cell_.c), static_cast<float>(cell_.r), kFrameDepth});
}

}  // namespace sextet::lintaro
