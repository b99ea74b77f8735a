/*
 * Waits one second after being enabled, then Time seconds more, during which an optional fade
 * runs, and deactivates its object.
 */
#include "games/vindrel/deactivate_in_time.hpp"

#include "engine/core/time.hpp"
#include "games/vindrel/fader.hpp"

namespace sextet::vindrel {

void DeactivateInTime::onEnable() {
    if (FadeImage) faderOf(gameObject()).SetAlpha(1);
    startRoutine(hide());
}

Routine DeactivateInTime::hide() {
    co_await WaitSeconds{1.0f};
    if (FadeImage) faderOf(gameObject()).FadeTo(0, Time);
    co_await WaitSeconds{Time};
    gameObject().setActive(false);
}

}  // namespace sextet::vindrel
