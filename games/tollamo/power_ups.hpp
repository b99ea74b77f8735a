#pragma once
// The three timed boosters, counted down in game seconds, saved with the game and reduced by
// the time away on the next visit. A running booster multiplies damage: the touch booster
// taps, the power booster balls.
#include <string>

#include "engine/core/core.hpp"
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
    // The multiplier while running, else 1.
    int activeMultiplier() const { return IsActive() ? boostMultiplier : 1; }
};

class PowerUpsManager final : public SceneSingleton<PowerUpsManager> {
public:
    static constexpr int kMaxSavedSeconds = 10'000'000;   // beyond this a saved value is damaged

    PowerUp touchBooster;
    PowerUp powerBooster;
    PowerUp cashBooster;
    PowerUp* powerUps[3] = {};

    void LoadPowerUpsTimeLeft();
    void SavePowerUpsTimeLeft();
    // The seconds a booster had left at the last save (its key), 0 when missing or damaged.
    int savedSecondsLeft(const PowerUp& p) const;

protected:
    void awake() override;
    void start() override;

private:
    Routine HandleTime();
};

// The damage multipliers of the running boosters (1 with no manager or none running).
int touchMultiplier();
int powerMultiplier();

}  // namespace sextet::tollamo
