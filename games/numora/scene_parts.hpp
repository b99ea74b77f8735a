#pragma once
// Pieces of the Numora scene builder shared with the menu's demo.
#include "engine/core/gameobject.hpp"

namespace sextet::numora {

class GameManager;

// The board object with its backgrounds, the tile template and the board component, the
// top-left cell at x = offsetX. `camera`, if given, is placed for the board size.
GameManager& buildBoard(Transform* parent, float offsetX, GameObject* camera);

}  // namespace sextet::numora
