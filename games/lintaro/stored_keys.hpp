#pragma once
// The names Lintaro reads from outside the code. It keeps no preference of its own: the level
// reached is a field of the player's profile.

namespace sextet::lintaro {

// The level list resource the game loads (written by sextet-levelgen).
inline constexpr const char* kLevelListResource = "lvls7";

}  // namespace sextet::lintaro
