/*
 * Computes upgrade prices and difficulty from the player's levels, and turns numbers and palette
 * indices into what is shown. A price takes its factor from the level's band, goes through
 * basePrice, and is then multiplied with saturation, so huge levels stop at the 64-bit limit.
 */
#include "games/brakka/rules/progress.hpp"

#include <cstdio>

#include "games/brakka/rules/saturating.hpp"

namespace sextet::brakka {
namespace {
constexpr double kLow = static_cast<double>(1.2f);    // 1.2000000476837158
constexpr double kMid = static_cast<double>(2.2f);    // 2.200000047683716
}  // namespace

double speedPriceFactor(std::int64_t level) {
    if (level <= 10) return kLow;
    if (level <= 20) return kMid;
    if (level <= 30) return 5;
    if (level <= 50) return 7;
    return 20;
}

double damagePriceFactor(std::int64_t level) {
    if (level <= 5) return kLow;
    if (level <= 10) return kMid;
    if (level <= 15) return 5;
    if (level <= 20) return 7;
    return 20;
}

// Truncation happens before the callers multiply: speed level 1 gives 4.5, cut to 4, and so costs
// 8, not 9. Levels low enough to make the bracket negative, such as -10, end at 0.
std::int64_t basePrice(double factor, std::int64_t level) {
    const double l = static_cast<double>(level);
    const double v = (factor + l * 0.3) * (6.0 * l) * l * 0.5;
    const std::int64_t t = truncateToInt64(v);
    return t < 0 ? 0 : t;
}

std::int64_t speedUpCost(std::int64_t level) { return saturatingMul(basePrice(speedPriceFactor(level), level), 2); }

std::int64_t powerUpCost(std::int64_t level) { return saturatingMul(basePrice(damagePriceFactor(level), level), 4); }

// Each quotient is floored on its own: power 7 and speed 3 give 1 + 2 + 1 = 4.
std::int64_t currentDifficulty(std::int64_t powerLevel, std::int64_t speedLevel) {
    return saturatingAdd(saturatingAdd(powerLevel / 5, saturatingMul(powerLevel, speedLevel) / 8), 1);
}

std::string formatNumber(std::int64_t n) {
    char out[32];
    // Digits are cut, not rounded, so 1999 reads 1.99K and 999999 never shows as 1000.00K. The
    // two-digit padding makes 1050 read 1.05K.
    if (n >= 1000 && n <= 999999) {
        std::snprintf(out, sizeof out, "%lld.%02lldK", static_cast<long long>(n / 1000),
                      static_cast<long long>((n % 1000) / 10));
    } else if (n >= 1000000) {
        std::snprintf(out, sizeof out, "%lldMLN", static_cast<long long>(n / 1000000));
    } else {
        std::snprintf(out, sizeof out, "%lld", static_cast<long long>(n));
    }
    return out;
}

Color paletteColor(int index) {
    switch (index) {
        case 0: return {0, 1, 1, 1};
        case 1: return {0, 0, 1, 1};
        case 2: return {1, 1, 0, 1};
        case 3: return {1, 0, 0, 1};
        case 4: return {0, 1, 0, 1};
        case 5: return {0, 0, 0, 1};
        default: return {1, 1, 1, 1};
    }
}

}  // namespace sextet::brakka
