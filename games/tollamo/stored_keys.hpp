#pragma once
// Tollamo's keys in the preference store, and how they are read tolerantly: a missing key gives
// its default quietly; a key of the wrong kind, not a number, not finite or out of its range
// gives its tolerant reading or its default, with one log line naming the key.
#include <string>

#include "engine/math/math.hpp"
#include "games/common/pref_key.hpp"

namespace sextet::tollamo {

// The saved game (SaveManager holds them as its keys).
inline constexpr const char* kTouchLevelKey = "TOUCH_LEVEL";
inline constexpr const char* kGameLevelKey = "GAME_LEVEL";
inline constexpr const char* kPointsPoolValueKey = "GAME_POINTS_POOL_VALUE";
inline constexpr const char* kPointsPoolTypeKey = "GAME_POINTS_POOL_TYPE";
inline constexpr const char* kIdlePoolValueKey = "GAME_IDLE_POOL_VALUE";
inline constexpr const char* kIdlePoolTypeKey = "GAME_IDLE_POOL_TYPE";
inline constexpr const char* kPointsValueKey = "GAME_POINTS_VALUE";
inline constexpr const char* kPointsTypeKey = "GAME_POINTS_TYPE";
inline constexpr const char* kTimeOnQuitKey = "TIME_ONQUIT";   // the moment of the last save
// One key per ball and per circle slot: the prefix and the slot's index.
inline constexpr const char* kBallLevelPrefix = "BALL_LEVEL_";
inline constexpr const char* kBallPositionPrefix = "BALL_POSITION_";
inline constexpr const char* kBallVelocityPrefix = "BALL_VELOCITY_";
inline constexpr const char* kCircleValuePrefix = "CIRCLE_VALUE_";
inline constexpr const char* kCircleValueTypePrefix = "CIRCLE_VALUE_TYPE_";
inline constexpr const char* kCirclePositionPrefix = "CIRCLE_POSITION_";
// The seconds a booster still had when the game was left.
inline constexpr const char* kTouchBoosterKey = "TOUCH_BOOSTER_SECONDS";
inline constexpr const char* kPowerBoosterKey = "POWER_BOOSTER_SECONDS";
inline constexpr const char* kCashBoosterKey = "CASH_BOOSTER_SECONDS";

int readSavedInt(const PrefKey<int>& key, int lo, int hi);
float readSavedFloat(const PrefKey<float>& key, float lo, float hi);
// A position or velocity in the vector text format; `fallback` when missing or damaged.
Vec3 readSavedVector(const PrefKey<std::string>& key, int components, Vec3 fallback);
// The decimal text of a save moment, any finite one; 0 (never saved) when missing or damaged.
double readSavedSeconds(const PrefKey<std::string>& key);

}  // namespace sextet::tollamo
