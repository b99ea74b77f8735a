/*
 * Spins by frame time: 10 degrees a second is 0.2 in 20 ms.
 */
#include "games/vindrel/auto_rotate.hpp"

#include "engine/core/time.hpp"

namespace sextet::vindrel {

void AutoRotate::lateUpdate() { transform().rotate({0, 0, Speed * Time::deltaTime()}); }

}  // namespace sextet::vindrel
