#pragma once
// The level list as a record: field name -> value, levels in play order, each level's fields
// winValue, width, height and pieces ([column][row] piece types).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "games/lintaro/rules/board.hpp"

namespace sextet::lintaro {

// Each level's fields in the record's order (a reader may meet them in any order).
nlohmann::ordered_json levelListToJson(const std::vector<Level>& levels);
// Empty (and `error` set) when any level is missing a field, has a wrong type or cannot be
// built; a list is taken whole or not at all.
std::optional<std::vector<Level>> levelListFromJson(const nlohmann::json& record, std::string& error);

}  // namespace sextet::lintaro
