#pragma once
// Brakka's money rules: upgrade prices, the difficulty they lead to, the short number format
// and the ball palette. No runtime header here, so they can be tested and timed on their own.
#include <cstdint>
#include <string>

#include "engine/math/math.hpp"

namespace sextet::brakka {

// The factor x of a level's price; 1.2 and 2.2 are single-precision constants widened to
// double, which decides results such as the damage price of level 6 (1728, not 1724).
double speedPriceFactor(std::int64_t level);
double damagePriceFactor(std::int64_t level);

// t = (x + L * 0.3) * (6 L) * L * 0.5 in double precision, truncated toward zero; never
// negative, held at the 64-bit limit for huge levels.
std::int64_t basePrice(double factor, std::int64_t level);

// Points to pay for the next level when the current one is `level`.
std::int64_t speedUpCost(std::int64_t level);   // 2 t
std::int64_t powerUpCost(std::int64_t level);   // 4 t

// floor(power / 5) + floor(power * speed / 8) + 1, in 64-bit integers.
std::int64_t currentDifficulty(std::int64_t powerLevel, std::int64_t speedLevel);

// 1000..999999 as "12.34K", a million and more as "2MLN", anything else in plain decimal.
std::string formatNumber(std::int64_t n);

// Ball colours by palette index; any other index is white.
Color paletteColor(int index);

}  // namespace sextet::brakka
