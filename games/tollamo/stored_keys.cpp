/*
 * Turns single preference entries into values the game can use, logging one warning whenever it
 * has to repair or reject one. Numbers are read under their own kind first, with a sentinel that
 * shows a failed read; only then are the other kinds tried, and the result is checked against the
 * caller's range. Vectors and moments are stored as text and go through their parsers instead,
 * without a range check.
 */
#include "games/tollamo/stored_keys.hpp"

#include <climits>
#include <cmath>

#include "engine/core/log.hpp"
#include "games/tollamo/rules/save.hpp"

namespace sextet::tollamo {
namespace {

void damaged(std::string_view key, const std::string& what, const std::string& outcome) {
    Log::warning("Tollamo save: ", key, " ", what, "; ", outcome);
}

// A number stored under another kind than expected (an edited file, an older build).
std::optional<double> otherKind(const std::string& key) {
    // Each fallback passed here marks "no value of this kind"; a stored INT_MIN or NaN therefore
    // counts as missing too.
    const std::string text = Prefs::getString(key, "\x01");
    if (text != "\x01") return readDecimal(text);
    const int i = Prefs::getInt(key, INT_MIN);
    if (i != INT_MIN) return i;
    const float f = Prefs::getFloat(key, NAN);
    if (!std::isnan(f)) return f;
    return std::nullopt;
}

template <class T> T readNumber(const PrefKey<T>& key, T lo, T hi, T stored, bool storedOk) {
    const std::string name(key.key);
    double v = stored;
    if (!storedOk) {
        const std::optional<double> other = otherKind(name);
        if (!other) {
            damaged(name, "is not a number", "using the default");
            return key.defaultValue;
        }
        v = *other;
    }
    // Compared as double before the cast, so the cast stays within the limits: text "3.7" is
    // rejected under a limit of 3, and becomes the int 3 under a limit of 5.
    if (v < lo || v > hi) {
        damaged(name, "is out of range", "using the default");
        return key.defaultValue;
    }
    if (!storedOk) damaged(name, "was stored as another kind", "read as its number");
    return static_cast<T>(v);
}

}  // namespace

int readSavedInt(const PrefKey<int>& key, int lo, int hi) {
    if (!key.exists()) return key.defaultValue;
    const int v = Prefs::getInt(std::string(key.key), INT_MIN);
    return readNumber<int>(key, lo, hi, v, v != INT_MIN);
}

float readSavedFloat(const PrefKey<float>& key, float lo, float hi) {
    if (!key.exists()) return key.defaultValue;
    const float v = Prefs::getFloat(std::string(key.key), NAN);
    return readNumber<float>(key, lo, hi, v, !std::isnan(v));
}

Vec3 readSavedVector(const PrefKey<std::string>& key, int components, Vec3 fallback) {
    if (!key.exists()) return fallback;
    const std::string text = key.get();
    const auto reading = components == 2 ? readVector2(text) : readVector3(text);
    if (!reading) {
        damaged(key.key, "holds no vector (\"" + text + "\")", "using the default");
        return fallback;
    }
    // The value is still used; the warning only records the odd format.
    if (reading->commaDecimals) damaged(key.key, "was written with decimal commas", "read tolerantly");
    return reading->value;
}

double readSavedSeconds(const PrefKey<std::string>& key) {
    if (!key.exists()) return 0;
    const std::string text = key.get();
    // Any moment the clock gave is taken, one before the epoch too (the absence rules judge it).
    if (const std::optional<double> v = readDecimal(text)) return *v;
    damaged(key.key, "holds no moment (\"" + text + "\")", "treated as never saved");
    return 0;
}

}  // namespace sextet::tollamo
