#pragma once
// The messages of a run, plain values, and publish(), which sends one to every listener on the
// process's bus (EventBus::Global()) before it returns.
//     publish(events::OnPoint{count});
#include <cstdint>

#include "games/vindrel/rules/types.hpp"

namespace sextet::vindrel::events {

// A run begins.
struct OnStartPlay {};

// The run ended.
struct OnFailGame {};

// The item count changed; Point = the count x the profile's bonusPoint.
struct OnPoint {
    std::int32_t Point = 0;
};

// The box now stands on `Side`; byFlip for a flip to the opposite wall.
struct OnChangeSide {
    LevelSides Side = LevelSides::Down;
    bool byFlip = false;
};

// A slow motion of `Duration` seconds started.
struct OnSlowMotion {
    float Duration = 0;
};

// A new best score was stored (always sent with true).
struct OnNewHighScore {
    bool OnFinish = true;
};

// The pause state changed to `Pause`.
struct OnPause {
    bool Pause = false;
};

void publish(const OnStartPlay& message);
void publish(const OnFailGame& message);
void publish(const OnPoint& message);
void publish(const OnChangeSide& message);
void publish(const OnSlowMotion& message);
void publish(const OnNewHighScore& message);
void publish(const OnPause& message);

}  // namespace sextet::vindrel::events
