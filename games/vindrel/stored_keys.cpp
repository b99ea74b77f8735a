/*
 * Reads the game's stored preferences and falls back to a default when a value is absent, of
 * another type or out of range. Integer reads share storedInt() for the type check, and volume
 * does the same with floats. Warnings go through one set of keys, which resetWarnings() empties.
 * Nothing is written back, so a damaged value stays stored.
 */
#include "games/vindrel/stored_keys.hpp"

#include <climits>
#include <set>
#include <optional>
#include <string>

#include "engine/core/log.hpp"
#include "engine/storage/prefs.hpp"

namespace sextet::vindrel::stored {
namespace {

std::set<std::string>& warned() {
    static std::set<std::string> keys;
    return keys;
}

void warnOnce(std::string_view key, const std::string& why) {
    // insert() reports false for a key already in the set, which keeps the log to one line.
    if (!warned().insert(std::string(key)).second) return;
    Log::warning("Vindrel preference \"", key, "\" ", why, "; using its default");
}

// The stored int, or nothing (with one warning) when it holds another type.
std::optional<int> storedInt(const PrefKey<int>& key) {
    // An absent key is normal, so it gives no warning.
    if (!key.exists()) return std::nullopt;
    const std::string name(key.key);
    // A key of another type reads as the default whatever default is asked for.
    if (Prefs::getInt(name, INT_MIN) == INT_MIN && Prefs::getInt(name, INT_MAX) == INT_MAX) {
        // No stored integer can equal both probes: INT_MIN matches the first and fails the second.
        warnOnce(key.key, "holds no integer");
        return std::nullopt;
    }
    return Prefs::getInt(name, key.defaultValue);
}

int inRange(const PrefKey<int>& key, int lo, int hi) {
    const std::optional<int> v = storedInt(key);
    if (!v) return key.defaultValue;
    if (*v < lo || *v > hi) {
        warnOnce(key.key, "holds " + std::to_string(*v) + ", outside " + std::to_string(lo) + ".." + std::to_string(hi));
        return key.defaultValue;
    }
    return *v;
}

}  // namespace

// The range check comes before the cast, so a stored 3 becomes the key's default and not an
// unnamed mode.
vindrel::GameMode readGameMode() { return static_cast<vindrel::GameMode>(inRange(GameMode, 1, 2)); }

bool readSoundOn() { return inRange(Sound, 0, 1) == 1; }
bool readHoldFlip() { return inRange(HoldFlip, 0, 1) == 1; }

// The fallback is the caller's, not the key's, so inRange() does not fit here.
bool readLowQuality(bool defaultLow) {
    if (!Quality.exists()) return defaultLow;
    const std::optional<int> v = storedInt(Quality);
    if (!v) return defaultLow;
    if (*v != 0 && *v != 1) {
        warnOnce(Quality.key, "holds " + std::to_string(*v) + ", neither 0 nor 1");
        return defaultLow;
    }
    return *v == 1;
}

float readVolume() {
    if (!Volume.exists()) return Volume.defaultValue;
    const std::string name(Volume.key);
    const float a = Prefs::getFloat(name, -1.0f), b = Prefs::getFloat(name, -2.0f);
    // Differing answers mean each probe returned its own default. NaN is unequal even to itself,
    // so it ends here too.
    if (a != b) {
        warnOnce(Volume.key, "holds no number");
        return Volume.defaultValue;
    }
    if (!(a >= 0.0f && a <= 1.0f)) {
        warnOnce(Volume.key, "holds " + std::to_string(a) + ", outside 0..1");
        return Volume.defaultValue;
    }
    return a;
}

int readScore(const PrefKey<int>& key) { return inRange(key, 0, kMaxScore); }

// The returned references name constants that live as long as the program, so callers may keep
// them.
const PrefKey<int>& bestKey(vindrel::GameMode mode) {
    return mode == vindrel::GameMode::Free ? BestScoreProgressive : BestScore;
}
const PrefKey<int>& lastKey(vindrel::GameMode mode) {
    return mode == vindrel::GameMode::Free ? LastScoreProgressive : LastScore;
}

void resetWarnings() { warned().clear(); }

}  // namespace sextet::vindrel::stored
