#pragma once
// The three timed boosters. Their multipliers always scale damage (taps by the touch
// booster's, balls by the power booster's), whether or not the booster is running.
#include <string>

#include "games/common/scene_singleton.hpp"

namespace sextet::tollamo {

struct PowerUp {
    int boostMultiplier = 1;
    int lifeSpan = 0;                         // seconds added by one activation
    int secondsLeft = 0;                      // running while above 0
    std::string secondsLeftOnExitPrefString;  // the preference key of secondsLeft

    bool IsActive() const { return secondsLeft > 0; }
    void Activate() { secondsLeft += lifeSpan; }
    void Deactivate() { secondsLeft = 0; }
};

class PowerUpsManager final : public SceneSingleton<PowerUpsManager> {
public:
    PowerUp touchBooster;
    PowerUp powerBooster;
    PowerUp cashBooster;
};

// The multipliers with no manager in the scene are 1.
int touchMultiplier();
int powerMultiplier();

}  // namespace sextet::tollamo
