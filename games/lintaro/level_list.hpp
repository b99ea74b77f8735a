#pragma once
// The level list as a record: field name -> value, levels in play order, each level's fields
// winValue, width, height and pieces ([column][row] piece types).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "games/lintaro/board.hpp"

namespace sextet::lintaro {

nlohmann::json levelListToJson(const std::vector<Level>& levels);
// Empty (and `error` set) when any level is missing a field, has a wrong type or cannot be
// built; a list is taken whole or not at all.
std::optional<std::vector<Level>> levelListFromJson(const nlohmann::json& record, std::string& error);

}  // namespace sextet::lintaro
