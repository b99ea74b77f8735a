#pragma once
// The turret's and the balls' rules: the shot interval, the turret's lane limits and what a
// hit takes off a box and pays. No runtime header here.
#include <cstdint>

namespace sextet::brakka {

// Seconds between shots at a speed level; `multiply` (4 under quad damage) only counts from
// level 22 on. Never below 0 (a shot every frame).
float shotInterval(std::int64_t speedLevel, float multiply);

inline constexpr float kTurretLeft = -0.5f;
inline constexpr float kTurretRight = 2.65f;   // on four columns; +1 per widening

float clampTurretX(float x, float rightLimit);

// The guard line across the lane ends the run when a box's near face reaches it: the far edge
// of the turret's guard volume, in depth from the turret.
inline constexpr float kGuardLine = 0.3f;
// How far out the danger strip over that line begins to brighten.
inline constexpr float kDangerReach = 5.0f;
// 0 while the nearest box is kDangerReach or more from the line, rising to 1 at the line.
float dangerLevel(float gap);

struct HitResult {
    std::int64_t score = 0;   // run points earned (already times the multiplier)
    std::int64_t value = 0;   // the box's value after the hit
};

// A ray hit: nothing once the value is below 0; else min(v, power) points and the damage,
// four times the power under quad damage.
HitResult rayHit(std::int64_t value, std::int64_t powerLevel, bool quad, std::int32_t bonusPoint);
// A trigger hit: pays while the value is not below 0, and always takes the plain power off.
HitResult triggerHit(std::int64_t value, std::int64_t powerLevel, std::int32_t bonusPoint);

}  // namespace sextet::brakka
