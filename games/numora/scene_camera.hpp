#pragma once
// The game scene's camera: looks along +z at the board; the board places it for its size.
#include "engine/core/gameobject.hpp"

namespace sextet::numora {

GameObject& makeSceneCamera(Color background);

}  // namespace sextet::numora
