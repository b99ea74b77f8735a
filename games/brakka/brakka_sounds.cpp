/*
 * Plays the scene's effects and music, each only while the user's sound setting is on. Impacts
 * also draw on a refilling budget that box bursts share through spend(), while the upgrade and
 * game over sounds bypass it.
 */
#include "games/brakka/brakka_sounds.hpp"

#include <algorithm>
#include <bit>

#include "engine/core/time.hpp"
#include "shell/user.hpp"

namespace sextet::brakka {

bool BrakkaSounds::soundOn() { return User::Instance().volume; }

void BrakkaSounds::start() {
    if (music && soundOn()) {
        music->loop = true;
        music->play();
    }
}

int BrakkaSounds::pitchFor(std::int64_t value, std::int64_t power) {
    if (value <= 0 || power <= 0) return 0;
    // Rounds up to whole hits; the index then rises by one per doubling. A value of 10 at power 3
    // needs 4 hits and gives index 3, and from 64 hits on it stays at 7.
    const auto hits = static_cast<std::uint64_t>((value + power - 1) / power);
    return std::min(kPitches - 1, 1 + static_cast<int>(std::bit_width(hits)) - 1);
}

bool BrakkaSounds::spend() {
    BrakkaSounds* self = instance();
    if (!self) return true;
    const float now = Time::unscaledTime();
    // Refills by elapsed time up to a full second's worth: half a second gives back 7 starts.
    self->budget_ = std::min(kStartsPerSecond, self->budget_ + (now - self->budgetAt_) * kStartsPerSecond);
    self->budgetAt_ = now;
    if (self->budget_ < 1) return false;
    self->budget_ -= 1;
    return true;
}

void BrakkaSounds::playEffect(const ClipRef& clip, float volume) {
    if (clip && effects && soundOn()) effects->playOneShot(clip, volume);
}

void BrakkaSounds::impact(std::int64_t value, std::int64_t power) {
    BrakkaSounds* self = instance();
    if (!self || !soundOn() || !spend()) return;
    self->playEffect(self->impacts[pitchFor(value, power)], 0.45f);
}

void BrakkaSounds::upgrade() {
    if (BrakkaSounds* self = instance()) self->playEffect(self->upgradeClip, 0.8f);
}

void BrakkaSounds::gameOver() {
    if (BrakkaSounds* self = instance()) self->playEffect(self->gameOverClip, 0.7f);
}

}  // namespace sextet::brakka
