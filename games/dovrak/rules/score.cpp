/*
 * Turns an obstacle tag into points, and a float score into its whole-number and decimal forms.
 */
#include "games/dovrak/rules/score.hpp"

#include <cmath>
#include <limits>

#include "engine/compat/float_chars.hpp"

namespace sextet::dovrak {

float pointsFor(std::string_view tag, int bonusPoint) {
    if (tag == "SpikeBoth") return 0.5f * static_cast<float>(bonusPoint);
    if (tag == "SpikeOther") return static_cast<float>(bonusPoint);
    // A part with any other tag scores nothing.
    return 0.0f;
}

int truncatedScore(float score) {
    // Saturate instead of the undefined conversion of an out-of-range float.
    if (std::isnan(score)) return 0;
    constexpr float kMax = 2147483520.0f;   // the largest float below 2^31
    if (score >= kMax) return std::numeric_limits<int>::max();
    if (score <= -kMax) return std::numeric_limits<int>::min();
    // In range by now, so the cast is defined: 12.5 gives 12, -2.5 gives -2.
    return static_cast<int>(score);
}

std::string shortestDecimal(float value) {
    char buffer[64];
    auto [end, ec] = toChars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (ec != std::errc()) return "0";
    // Built from two pointers, since this style of conversion writes no terminating zero.
    return std::string(buffer, end);
}

}  // namespace sextet::dovrak
