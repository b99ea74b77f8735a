#pragma once
// Points and their texts. No runtime header here.
#include <string>
#include <string_view>

namespace sextet::dovrak {

// Points for an obstacle part leaving the scoring zone, by the part's tag: each of the two
// parts of a split obstacle is worth half.
float pointsFor(std::string_view tag, int bonusPoint);

// Truncated towards zero, as the label and the stored best show it.
int truncatedScore(float score);

// The shortest decimal text that reads back as the same float, without an exponent
// ("12.5", "12", "0.5").
std::string shortestDecimal(float value);

}  // namespace sextet::dovrak
