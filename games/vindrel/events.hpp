#pragma once
// The messages of a run. All but OnStartPlay dispatch themselves on the global bus as the last
// step of their construction; OnStartPlay is dispatched by the one who creates it.
#include <cstdint>

#include "games/vindrel/rules/types.hpp"

namespace sextet::vindrel::events {

// A run begins.
struct OnStartPlay {};

// The run ended.
struct OnFailGame {
    OnFailGame();
};

// The item count changed; Point = the count x the profile's bonusPoint.
struct OnPoint {
    std::int32_t Point = 0;
    explicit OnPoint(std::int32_t points);
};

// The box now stands on `Side`; byFlip for a flip to the opposite wall.
struct OnChangeSide {
    LevelSides Side = LevelSides::Down;
    bool byFlip = false;
    OnChangeSide(LevelSides side, bool flip);
};

// A slow motion of `Duration` seconds started.
struct OnSlowMotion {
    float Duration = 0;
    explicit OnSlowMotion(float duration);
};

// A new best score was stored (always sent with true).
struct OnNewHighScore {
    bool OnFinish = true;
    explicit OnNewHighScore(bool finish);
};

// The pause state changed to `Pause`.
struct OnPause {
    bool Pause = false;
    explicit OnPause(bool pause);
};

}  // namespace sextet::vindrel::events
