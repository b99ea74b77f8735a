#pragma once
// Numora's names in the data folder. Its board size and best scores are the profile's
// (shell/user.hpp).
namespace sextet::numora {

// The game in progress, one slot per board size.
inline constexpr const char* kSavedGameFile = "numoraGame";

}  // namespace sextet::numora
