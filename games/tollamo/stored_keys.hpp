#pragma once
// Reading Tollamo's saved keys tolerantly: a missing key gives its default quietly; a key of
// the wrong kind, not a number, not finite or out of its range gives its tolerant reading or
// its default, with one log line naming the key.
#include <string>

#include "engine/math/math.hpp"
#include "games/common/pref_key.hpp"

namespace sextet::tollamo {

int readSavedInt(const PrefKey<int>& key, int lo, int hi);
float readSavedFloat(const PrefKey<float>& key, float lo, float hi);
// A position or velocity in the vector text format; `fallback` when missing or damaged.
Vec3 readSavedVector(const PrefKey<std::string>& key, int components, Vec3 fallback);
// The decimal text of a save moment, any finite one; 0 (never saved) when missing or damaged.
double readSavedSeconds(const PrefKey<std::string>& key);

}  // namespace sextet::tollamo
