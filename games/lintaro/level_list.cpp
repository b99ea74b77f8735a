/*
 * Turns levels into a JSON record and back, and refuses a record as a whole at its first bad
 * level. Writing builds one ordered object per level and puts them in an array under "levels".
 * Reading takes each entry field by field, with the type and the 32-bit range checked, and then
 * asks validateLevel about the finished level. The helpers share one error string: the innermost
 * failure writes the reason and the outer loop puts the level's position in front.
 */
#include "games/lintaro/level_list.hpp"

#include <limits>

namespace sextet::lintaro {
namespace {
using nlohmann::json;

// Written in the record's field order: winValue, width, height, pieces.
nlohmann::ordered_json levelToJson(const Level& l) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["winValue"] = l.winValue;
    j["width"] = l.width;
    j["height"] = l.height;
    j["pieces"] = l.pieces;
    return j;
}

// The range is tested before narrowing, because the cast would quietly change a value that does
// not fit. Unsigned values get their own branch: read as int64, 18446744073709551615 would pass
// for -1. A number stored as floating point, such as 3.0, is refused.
bool asInt32(const json& j, int& out) {
    if (!j.is_number_integer()) return false;
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(v);
        return true;
    }
    const auto v = j.get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(v);
    return true;
}

bool readInt(const json& j, const char* field, int& out, std::string& error) {
    auto it = j.find(field);
    if (it == j.end() || !asInt32(*it, out)) {
        error = std::string("field ") + field + " missing or not a 32-bit integer";
        return false;
    }
    return true;
}

bool readPieces(const json& j, Level& l, std::string& error) {
    auto it = j.find("pieces");
    if (it == j.end() || !it->is_array()) {
        error = "field pieces missing or not an array";
        return false;
    }
    for (const auto& column : *it) {
        if (!column.is_array()) {
            error = "pieces column is not an array";
            return false;
        }
        // The column joins the level before its cells are read, so a failure leaves a partial
        // level, which levelFromJson drops. An empty column is kept, and lengths are not compared
        // with width or height here.
        auto& out = l.pieces.emplace_back();
        for (const auto& cell : column) {
            int type = 0;
            if (!asInt32(cell, type)) {
                error = "piece type is not a 32-bit integer";
                return false;
            }
            out.push_back(type);
        }
    }
    return true;
}

std::optional<Level> levelFromJson(const json& j, std::string& error) {
    Level l;
    if (!j.is_object()) {
        error = "level is not a record";
        return std::nullopt;
    }
    if (!readInt(j, "winValue", l.winValue, error) || !readInt(j, "width", l.width, error) ||
        !readInt(j, "height", l.height, error) || !readPieces(j, l, error))
        return std::nullopt;
    // An empty string means the level passed, so success also clears an older message in `error`.
    error = validateLevel(l);
    if (!error.empty()) return std::nullopt;
    return l;
}
}  // namespace

nlohmann::ordered_json levelListToJson(const std::vector<Level>& levels) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& l : levels) list.push_back(levelToJson(l));
    nlohmann::ordered_json record = nlohmann::ordered_json::object();
    record["levels"] = std::move(list);
    return record;
}

std::optional<std::vector<Level>> levelListFromJson(const nlohmann::json& record, std::string& error) {
    // A record that is not an object gets end() and shares the missing-field answer, so `it` is
    // not dereferenced.
    auto it = record.is_object() ? record.find("levels") : record.end();
    if (it == record.end() || !it->is_array()) {
        error = "no levels field";
        return std::nullopt;
    }
    std::vector<Level> levels;
    levels.reserve(it->size());
    for (const auto& entry : *it) {
        auto level = levelFromJson(entry, error);
        if (!level) {
            // Only accepted levels are counted, so the size is the zero-based index of the failing
            // one: after two good levels the text starts with "level 2: ".
            error = "level " + std::to_string(levels.size()) + ": " + error;
            return std::nullopt;
        }
        levels.push_back(std::move(*level));
    }
    return levels;
}

}  // namespace sextet::lintaro
