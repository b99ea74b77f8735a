#pragma once
// Desktop keys for the game scene: the arrow keys slide the tiles, Backspace or Ctrl+Z undoes
// one move, Escape goes back to the menu. The menu's demo board has none: the menu owns the
// back key there (a double press quits).
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace sextet::numora {

class GameManager;

class KeyboardControls final : public Component {
public:
    Ref<GameManager> board;

protected:
    void update() override;
};

}  // namespace sextet::numora
