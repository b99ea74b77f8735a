#pragma once
// Tollamo's saved-state rules that need no runtime: the vector text format, decimal reads,
// the clock of the save, idle income and its spans, booster time after an absence, and the
// duration text of the power-ups. No runtime header here.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/math.hpp"
#include "games/tollamo/rules/number.hpp"

namespace sextet::tollamo {

// "(x, y, z)" and "(x, y)" with one decimal each and a point separator: (1.5, -2.0, 0.0).
std::string vectorText(const Vec3& v);
std::string vectorText(const Vec2& v);

// A vector read back: one pair of parentheses stripped, parts split at commas, the first
// three (or two) read as decimals with a point, spaces ignored. Text written with a comma
// decimal separator ("(1,5, -2,0, 0,0)") is recognised by its ", " between parts. Nothing when
// the text holds no such vector (too few parts, not numbers, not finite).
struct VectorReading {
    Vec3 value{0, 0, 0};
    bool commaDecimals = false;   // read tolerantly: the text was not in the written format
};
std::optional<VectorReading> readVector3(std::string_view text);
std::optional<VectorReading> readVector2(std::string_view text);

// A decimal with a point separator, surrounding spaces ignored; nothing unless finite.
std::optional<double> readDecimal(std::string_view text);
// Decimal text of a moment of the save clock, to the millisecond.
std::string decimalText(double seconds);

// Seconds from 8 October 2017 00:00 to `t`. The difference is taken on the absolute clock,
// so a change of the device's time zone or daylight saving is not counted as time away.
double SecondsNow(std::chrono::system_clock::time_point t);

// Time away, never negative: a clock set back before the saved moment counts as no absence.
// Neither does a moment at or before 8 October 2017 (never saved, or a clock that was reset
// or wrapped): such an absence cannot be measured, so boosters keep their time.
double absence(double nowSeconds, double savedSeconds);
// The part of an absence during which a booster with `savedSeconds` left was still running.
double boosterSpan(double elapsed, double savedSeconds);
// A booster's seconds after an absence: the stored value less the whole seconds away, not
// below 0 (and never raised by a clock set back).
int secondsLeftAfter(int storedSeconds, double elapsed);

// Idle income: half the balls' damage S per second away; the span in which the power booster
// ran pays its multiplier on top, the span in which the cash booster ran pays nothing.
Number idleIncome(double totalSeconds, double cashSeconds, double powerSeconds, const Number& ballDamage,
                  int powerMultiplier);

// How long the player was away, for the welcome: "45 s", "12 min", "3 h 12 min", "1 day 3 h",
// "2 days 0 h".
std::string awayText(double seconds);

// "m:s" below an hour, "h:m:s" from an hour, without leading zeros: 65 s reads "1:5".
std::string getDurationString(float seconds);

}  // namespace sextet::tollamo
