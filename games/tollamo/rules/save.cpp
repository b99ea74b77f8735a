/*
 * Converts saved text to values and back, and turns the time between two moments into booster
 * time, idle income and display text. The readers return nullopt for text they cannot take whole,
 * leaving the fallback to the caller. SecondsNow puts a moment on the save's own clock, absence
 * measures the gap between two such moments, and the booster functions limit an elapsed time to
 * what a booster had left. Negative gaps count as zero throughout, so a clock set back neither
 * pays income nor lengthens a booster.
 */
#include "games/tollamo/rules/save.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <vector>

#include "engine/compat/float_chars.hpp"

namespace sextet::tollamo {
namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The parts are views into s, so the text must outlive them. Empty text gives one empty part, and
// sep must not be empty or the loop would never advance.
std::vector<std::string_view> split(std::string_view s, std::string_view sep) {
    std::vector<std::string_view> parts;
    for (;;) {
        const size_t at = s.find(sep);
        parts.push_back(s.substr(0, at));
        if (at == std::string_view::npos) return parts;
        s.remove_prefix(at + sep.size());
    }
}

std::optional<VectorReading> readVector(std::string_view text, int count) {
    std::string_view s = trim(text);
    if (s.size() >= 2 && s.front() == '(' && s.back() == ')') s = s.substr(1, s.size() - 2);
    VectorReading out;
    std::vector<std::string_view> parts = split(s, ",");
    // Written with a comma as the decimal separator: only ", " separates the parts.
    std::vector<std::string> commaParts;
    // With decimal commas "(1,5, 2,0, 3,0)" splits into 6 parts at "," but 3 at ", ", and reads as
    // 1.5, 2, 3. Six plain numbers split into 6 both ways and stay in the ordinary reading.
    if (parts.size() == static_cast<size_t>(2 * count)) {
        for (std::string_view p : split(s, ", ")) {
            std::string fixed(trim(p));
            std::replace(fixed.begin(), fixed.end(), ',', '.');
            commaParts.push_back(std::move(fixed));
        }
        if (commaParts.size() == static_cast<size_t>(count)) out.commaDecimals = true;
    }
    // Too few parts fail, while extra ones are ignored.
    if (!out.commaDecimals && parts.size() < static_cast<size_t>(count)) return std::nullopt;
    for (int i = 0; i < count; ++i) {
        const std::optional<double> v =
            out.commaDecimals ? readDecimal(commaParts[static_cast<size_t>(i)]) : readDecimal(parts[static_cast<size_t>(i)]);
        // A double beyond the float range has to be refused before the narrowing cast below.
        if (!v || std::abs(*v) > std::numeric_limits<float>::max()) return std::nullopt;
        out.value[i] = static_cast<float>(*v);
    }
    return out;
}

// 8 October 2017 00:00:00 on the absolute clock.
constexpr std::int64_t kSaveEpoch = 1507420800;

}  // namespace

// Keeps one decimal, so 1.26 is stored as 1.3. snprintf takes the decimal separator from the C
// locale, which is why readVector accepts commas too.
std::string vectorText(const Vec3& v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f, %.1f)", v.x, v.y, v.z);
    return buf;
}

std::string vectorText(const Vec2& v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f)", v.x, v.y);
    return buf;
}

std::optional<VectorReading> readVector3(std::string_view text) { return readVector(text, 3); }
std::optional<VectorReading> readVector2(std::string_view text) { return readVector(text, 2); }

std::optional<double> readDecimal(std::string_view text) {
    text = trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double v = 0;
    auto [end, ec] = fromChars(text.data(), text.data() + text.size(), v);
    // The number must use up the whole text, so "12x" is refused rather than read as 12.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::string decimalText(double seconds) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", seconds);
    return buf;
}

// In floating point: any count of the clock, even one that wrapped past its range, gives a
// moment without overflow.
double SecondsNow(std::chrono::system_clock::time_point t) {
    return std::chrono::duration<double>(t.time_since_epoch()).count() - static_cast<double>(kSaveEpoch);
}

double absence(double nowSeconds, double savedSeconds) {
    // Written as negated comparisons so that NaN also gives 0.
    if (!(nowSeconds > 0) || !(savedSeconds > 0)) return 0;
    return std::max(0.0, nowSeconds - savedSeconds);
}

double boosterSpan(double elapsed, double savedSeconds) {
    if (savedSeconds <= 0) return 0;
    elapsed = std::max(0.0, elapsed);
    return elapsed < savedSeconds ? elapsed : savedSeconds;
}

int secondsLeftAfter(int storedSeconds, double elapsed) {
    // Clamping to the stored seconds before the cast keeps a huge absence within int. Part seconds
    // are dropped: 90 stored and 30.9 elapsed leave 60.
    const double away = std::clamp(std::trunc(std::max(0.0, elapsed)), 0.0, static_cast<double>(storedSeconds > 0 ? storedSeconds : 0));
    return std::max(0, storedSeconds - static_cast<int>(away));
}

Number idleIncome(double totalSeconds, double cashSeconds, double powerSeconds, const Number& ballDamage,
                  int powerMultiplier) {
    // Both boosters are taken to run from the start of the absence, so they overlap. With 100
    // seconds in total, 20 cash and 50 power, 50 are unboosted and 30 power only; the 20 cash
    // seconds add nothing here.
    const double unboosted = std::max(0.0, totalSeconds - std::max(cashSeconds, powerSeconds));
    const double powerOnly = powerSeconds > cashSeconds ? powerSeconds - cashSeconds : 0;
    const Number u = DoubleToNumber(unboosted * 0.5);
    const Number w = DoubleToNumber(powerOnly * 0.5);
    // Each second pays half the ball damage. Continuing with damage 10 and multiplier 2, w is 15
    // and gives 300, u is 25 and gives 250, together 550.
    Number income = w.Multiply(ballDamage.Multiply(Number(static_cast<float>(powerMultiplier), 0)));
    income.Sum(u.Multiply(ballDamage));
    return income;
}

std::string awayText(double seconds) {
    // Capped because casting a double too large for long long is undefined; NaN, infinity and
    // negatives show as 0 s.
    const long long s = std::isfinite(seconds) && seconds > 0 ? static_cast<long long>(std::min(seconds, 1e15)) : 0;
    char buf[64];
    if (s < 60) std::snprintf(buf, sizeof buf, "%lld s", s);
    else if (s < 3600) std::snprintf(buf, sizeof buf, "%lld min", s / 60);
    else if (s < 86400) std::snprintf(buf, sizeof buf, "%lld h %lld min", s / 3600, s % 3600 / 60);
    else std::snprintf(buf, sizeof buf, "%lld %s %lld h", s / 86400, s < 2 * 86400 ? "day" : "days", s % 86400 / 3600);
    return buf;
}

// Parts are not padded with zeros, and hours appear from 3600 seconds on: 65 gives "1:5" and 3725
// gives "1:2:5".
std::string getDurationString(float seconds) {
    const long s = static_cast<long>(seconds);
    const long minutes = (static_cast<long>(std::fmod(std::trunc(seconds), 3600.0f))) / 60;
    const long secs = s % 60;
    char buf[48];
    if (s > -3600 && s < 3600) std::snprintf(buf, sizeof buf, "%ld:%ld", minutes, secs);
    else std::snprintf(buf, sizeof buf, "%ld:%ld:%ld", s / 3600, minutes, secs);
    return buf;
}

}  // namespace sextet::tollamo
