/*
 * Three boosters are handled through one array of pointers, so counting down, saving and loading
 * share the same loops. Awake must fill that array before any of them runs, as its entries start
 * out null. Damage code reads the multipliers through the two free functions at the end.
 */
#include "games/tollamo/power_ups.hpp"

#include "games/tollamo/save_manager.hpp"
#include "games/tollamo/rules/save.hpp"
#include "games/tollamo/stored_keys.hpp"

namespace sextet::tollamo {

void PowerUpsManager::awake() {
    powerUps[0] = &touchBooster;
    powerUps[1] = &powerBooster;
    powerUps[2] = &cashBooster;
}

void PowerUpsManager::start() { startRoutine(HandleTime()); }

// Game time: the countdown stops while the app is in the background.
Routine PowerUpsManager::HandleTime() {
    for (;;) {
        co_await WaitSeconds{1};
        // Stops at 0, so a later Activate adds its full span.
        for (PowerUp* p : powerUps)
            if (p->secondsLeft > 0) --p->secondsLeft;
    }
}

int PowerUpsManager::savedSecondsLeft(const PowerUp& p) const {
    // A booster without a key is not saved, and so loads as 0.
    if (p.secondsLeftOnExitPrefString.empty()) return 0;
    return readSavedInt(PrefKey<int>{p.secondsLeftOnExitPrefString, 0}, 0, kMaxSavedSeconds);
}

void PowerUpsManager::SavePowerUpsTimeLeft() {
    for (const PowerUp* p : powerUps)
        if (!p->secondsLeftOnExitPrefString.empty()) PrefKey<int>{p->secondsLeftOnExitPrefString, 0}.set(p->secondsLeft);
}

void PowerUpsManager::LoadPowerUpsTimeLeft() {
    const SaveManager* save = SaveManager::instance();
    const double away = save ? save->TimeElapsedSinceLastSession() : 0;
    // Replaces the running time instead of adding to it, so a booster activated before loading
    // loses those seconds.
    for (PowerUp* p : powerUps) p->secondsLeft = secondsLeftAfter(savedSecondsLeft(*p), away);
}

int touchMultiplier() {
    const PowerUpsManager* m = PowerUpsManager::instance();
    // Worked out at each call, so a booster that runs out stops counting from the next call.
    return m ? m->touchBooster.activeMultiplier() : 1;
}

int powerMultiplier() {
    const PowerUpsManager* m = PowerUpsManager::instance();
    return m ? m->powerBooster.activeMultiplier() : 1;
}

}  // namespace sextet::tollamo
