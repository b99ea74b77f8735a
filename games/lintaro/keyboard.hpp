#pragma once
// Play without the mouse: a cursor on the grid moved by the arrow keys or W/A/S/D, Space or
// Enter turns the piece under it as a tap does, PageUp/PageDown (or the < and > keys) step the
// level as the arrow buttons do, and Enter/Space answer the card that shows.
#include "engine/core/core.hpp"
#include "games/lintaro/rules/board.hpp"

namespace sextet::lintaro {

class GameManager;
class Menu;
class Tutorial;

class KeyboardPlay final : public Component {
public:
    Ref<GameManager> gameManager;
    Ref<Menu> menu;
    Ref<Tutorial> tutorial;
    Ref<GameObject> cursorFrame;   // the outline around the selected piece

    Cell cell() const { return cell_; }
    // Whether the outline is on screen now.
    bool cursorVisible() const;

protected:
    void update() override;

private:
    bool answerCards();
    bool stepLevel();
    void moveOrTurn();
    void followBuild();
    void placeFrame();

    Cell cell_;
    bool used_ = false;      // a key moved or turned since the last mouse click
    int seenBuild_ = -1;     // the grid the cursor was centred on
};

}  // namespace sextet::lintaro
