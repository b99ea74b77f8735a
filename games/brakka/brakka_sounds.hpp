#pragma once
// The game scene's sounds beyond the turret's shot: a hit's knock, pitched by the hits the box
// still needs (higher as it nears breaking), an upgrade bought, the run's end, and the music
// loop. Hits and breaks share a budget of sound starts a second, so a turret firing every
// frame knocks instead of rattling.
#include "engine/audio/audio.hpp"
#include "engine/core/object.hpp"
#include "games/common/scene_singleton.hpp"

namespace sextet::brakka {

class BrakkaSounds final : public SceneSingleton<BrakkaSounds> {
public:
    static constexpr int kPitches = 8;
    ClipRef impacts[kPitches];   // from the last hit before a break down to a box of many hits
    ClipRef upgradeClip, gameOverClip;
    Ref<AudioSource> effects, music;

    static constexpr float kStartsPerSecond = 14;     // hits and breaks together
    static constexpr float kQuietShotsBelow = 0.2f;   // seconds between shots: faster, no click

    // The pitch of a hit that left `value` on a box, for a damage of `power` a hit.
    static int pitchFor(std::int64_t value, std::int64_t power);
    static void impact(std::int64_t value, std::int64_t power);
    static void upgrade();
    static void gameOver();
    // Whether a sound of the field (a hit, a break) may start now; takes one from the budget.
    static bool spend();
    // The turret's shot click only while shots come slower than kQuietShotsBelow.
    static bool shotClicks(float interval) { return interval >= kQuietShotsBelow; }

protected:
    void start() override;

private:
    static bool soundOn();
    void playEffect(const ClipRef& clip, float volume);
    float budget_ = kStartsPerSecond;
    float budgetAt_ = 0;
};

}  // namespace sextet::brakka
