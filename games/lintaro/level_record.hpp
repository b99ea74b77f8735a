#pragma once
// The level list resource on disk: one record (magic "SXLL") holding the levels in play order.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "games/lintaro/rules/board.hpp"

namespace sextet::lintaro {

inline constexpr std::string_view kLevelListMagic = "SXLL";
inline constexpr int kLevelListVersion = 1;

std::vector<std::uint8_t> encodeLevelList(const std::vector<Level>& levels);
// The levels, or nothing with the reason in `error` (damaged, foreign or malformed bytes).
std::optional<std::vector<Level>> decodeLevelList(std::span<const std::uint8_t> bytes, std::string& error);
// Replaces the file atomically; false with the reason in `error`.
bool writeLevelListFile(const std::string& path, const std::vector<Level>& levels, std::string& error);

}  // namespace sextet::lintaro
