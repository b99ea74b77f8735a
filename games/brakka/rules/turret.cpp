/*
 * Gives the shot timing, the lane limits, the warning level, and the outcome of a hit as points
 * plus the box's new value. The caller has to store that value.
 */
#include "games/brakka/rules/turret.hpp"

#include <algorithm>

#include "games/brakka/rules/saturating.hpp"

namespace sextet::brakka {

float shotInterval(std::int64_t speedLevel, float multiply) {
    const float a = static_cast<float>(speedLevel - 1);
    // Level 21 gives 0.4 - 0.25 = 0.15 s. Level 22 gives about 0.053 s, or 0 with a multiplier of
    // 4, where the subtraction would go negative.
    const float d = a > 20 ? (a - 10) * 0.0088f * multiply + 0.25f : a * 0.0125f;
    return std::max(0.4f - d, 0.0f);
}

float clampTurretX(float x, float rightLimit) {
    if (x < kTurretLeft) return kTurretLeft;
    if (x > rightLimit) return rightLimit;
    return x;
}

float dangerLevel(float gap) {
    if (!(gap < kDangerReach)) return 0;   // no box (an infinite gap) too
    return std::clamp(1.0f - gap / kDangerReach, 0.0f, 1.0f);
}

namespace {
// The last hit pays only for what the box had left.
std::int64_t pay(std::int64_t value, std::int64_t powerLevel, std::int32_t bonusPoint) {
    return saturatingMul(std::min(value, powerLevel), bonusPoint);
}
}  // namespace

// Quad raises the damage but not the pay: value 10, power 3 and bonus 2 earn 6 points and leave
// -2.
HitResult rayHit(std::int64_t value, std::int64_t powerLevel, bool quad, std::int32_t bonusPoint) {
    if (value < 0) return {0, value};
    const std::int64_t damage = saturatingMul(powerLevel, quad ? 4 : 1);
    return {pay(value, powerLevel, bonusPoint), saturatingSub(value, damage)};
}

HitResult triggerHit(std::int64_t value, std::int64_t powerLevel, std::int32_t bonusPoint) {
    const std::int64_t score = value >= 0 ? pay(value, powerLevel, bonusPoint) : 0;
    return {score, saturatingSub(value, powerLevel)};
}

}  // namespace sextet::brakka
