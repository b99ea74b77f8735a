#pragma once
// Dovrak's entries in the preference store, each named once with its default.
#include "games/common/pref_key.hpp"

namespace sextet::dovrak {

inline constexpr PrefKey<int> kHighscorePref{"highscore", 0};
inline constexpr PrefKey<int> kTutorialPref{"tutorial", 1};   // 1 until the tutorial was played
inline constexpr PrefKey<int> kMusicPref{"Music", 1};
inline constexpr PrefKey<int> kSoundPref{"Sound", 1};

}  // namespace sextet::dovrak
