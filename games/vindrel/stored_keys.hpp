#pragma once
// Vindrel's preference keys, and their checked reads: a stored value of the wrong type or out
// of its range reads as the key's default, with one log line per key and scene visit.
#include <string_view>

#include "games/common/pref_key.hpp"
#include "games/vindrel/rules/types.hpp"

namespace sextet::vindrel::stored {

inline constexpr PrefKey<int> BestScore{"KT-RV-BestScore", 0};
inline constexpr PrefKey<int> LastScore{"KT-RV-LastScore", 0};
inline constexpr PrefKey<int> BestScoreProgressive{"KT-RV-BestScore-Progresive", 0};
inline constexpr PrefKey<int> LastScoreProgressive{"KT-RV-LastScore-Progresive", 0};
inline constexpr PrefKey<int> Sound{"KT-RV-Sound", 1};
inline constexpr PrefKey<int> Quality{"KT-VR-Quality", 1};   // 1 = low quality
inline constexpr PrefKey<float> Volume{"KT-VR-Volume", 1.0f};
inline constexpr PrefKey<int> GameMode{"KT-VR-GameMode", static_cast<int>(vindrel::GameMode::PickUp)};
inline constexpr PrefKey<int> HoldFlip{"KT-VR-HoldFlip", 0};   // 1 = a held press repeats its flip

// Stored scores above this are taken as damaged.
inline constexpr int kMaxScore = 100000000;

vindrel::GameMode readGameMode();
bool readSoundOn();                       // "KT-RV-Sound" is 1
bool readLowQuality(bool defaultLow);     // the game manager reads true, the results screen false
float readVolume();
bool readHoldFlip();                      // "KT-VR-HoldFlip" is 1
int readScore(const PrefKey<int>& key);   // 0..kMaxScore

// The best- and last-score keys of a mode.
const PrefKey<int>& bestKey(vindrel::GameMode mode);
const PrefKey<int>& lastKey(vindrel::GameMode mode);

// Forgets which keys have already been reported (a new scene visit reports again).
void resetWarnings();

}  // namespace sextet::vindrel::stored
