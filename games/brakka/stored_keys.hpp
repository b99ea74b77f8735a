#pragma once
// Brakka's names in the data folder: its progress file and its entry in the preference store.
#include "games/common/pref_key.hpp"

namespace sextet::brakka {

// The player's progress (the bank, upgrades, what is owned and the price lists), one record.
inline constexpr const char* kProgressFile = "usrData11512";
// 1 colours the boxes by the row's value range instead of the hits they need (off by default).
inline constexpr PrefKey<int> kBandsByValuePref{"BrakkaBandsByValue", 0};

}  // namespace sextet::brakka
