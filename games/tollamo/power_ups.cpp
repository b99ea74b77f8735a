#include "games/tollamo/power_ups.hpp"

namespace sextet::tollamo {

int touchMultiplier() {
    const PowerUpsManager* m = PowerUpsManager::instance();
    return m ? m->touchBooster.boostMultiplier : 1;
}

int powerMultiplier() {
    const PowerUpsManager* m = PowerUpsManager::instance();
    return m ? m->powerBooster.boostMultiplier : 1;
}

}  // namespace sextet::tollamo
