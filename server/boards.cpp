/*
 * Builds a validated set of boards from JSON text and does the arithmetic of weekly periods.
 * Parsing walks the map from game to board id, starts each board from its default order and range,
 * then applies a definition of the same id if there is one. The first bad entry ends the whole
 * parse with a reason, so a caller gets a complete set or nothing. The range check made on the way
 * lets a parsed board subtract its bounds without overflow.
 */
#include "server/boards.hpp"

#include <bit>
#include <nlohmann/json.hpp>

namespace sextet::server {
namespace {

using nlohmann::json;

constexpr std::int64_t kWeek = 7 * 24 * 3600;
constexpr std::int64_t kFirstMonday = 4 * 24 * 3600;   // 1970-01-01 was a Thursday
// Keys must stay positive in a signed 64-bit column.
constexpr std::int64_t kWidestRange = std::int64_t{1} << 62;

// Keys left out of the definition keep the defaults already in b. On failure b may be half
// changed, so the caller must drop it.
bool readBoard(const json& definition, Board& b, std::string& error) {
    if (!definition.is_object()) {
        error = "leaderboard.boards." + b.id + " is not an object";
        return false;
    }
    if (auto o = definition.find("order"); o != definition.end()) {
        if (*o == "descending") b.descending = true;
        else if (*o == "ascending") b.descending = false;
        else {
            error = "leaderboard.boards." + b.id + ".order must be \"ascending\" or \"descending\"";
            return false;
        }
    }
    for (auto [key, out] : {std::pair{"min", &b.min}, std::pair{"max", &b.max}}) {
        auto v = definition.find(key);
        if (v == definition.end()) continue;
        if (!v->is_number_integer()) {
            error = "leaderboard.boards." + b.id + "." + key + " is not an integer";
            return false;
        }
        *out = v->get<std::int64_t>();
    }
    // Subtracting as long double avoids signed overflow when the bounds lie far apart. Equal
    // bounds pass: that board accepts a single score.
    if (b.max < b.min || static_cast<long double>(b.max) - b.min >= static_cast<long double>(kWidestRange)) {
        error = "leaderboard.boards." + b.id + " has an empty or too wide range";
        return false;
    }
    return true;
}

}  // namespace

int Board::levels() const {
    // The default range of 1,000,000,000 takes 30 bits, and (30 + 7) / 8 gives 4 levels. A range
    // of 0 has width 0 and is raised to 1 level.
    const auto range = static_cast<std::uint64_t>(max - min);
    return std::max(1, (static_cast<int>(std::bit_width(range)) + 7) / 8);
}

std::string Board::definition() const {
    return (descending ? "descending:" : "ascending:") + std::to_string(min) + ":" + std::to_string(max);
}

std::optional<BoardSet> BoardSet::parse(const std::string& text, std::string& error) {
    // With exceptions off, malformed or empty text comes back as a discarded value, which the next
    // test turns into an error.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    const json lb = root.value("leaderboard", json::object());
    const json ids = lb.value("ids", json::object());
    const json definitions = lb.value("boards", json::object());
    if (!ids.is_object() || !definitions.is_object()) {
        error = "leaderboard.ids and leaderboard.boards must be objects";
        return std::nullopt;
    }
    BoardSet set;
    for (const auto& [game, id] : ids.items()) {
        if (!id.is_string() || id.get<std::string>().empty()) {
            error = "leaderboard.ids." + game + " is not a board id";
            return std::nullopt;
        }
        Board b;
        b.id = id.get<std::string>();
        // Two games may name the same id: both read the same definition, and the second add
        // replaces an equal board.
        if (auto s = definitions.find(b.id); s != definitions.end() && !readBoard(*s, b, error)) return std::nullopt;
        set.add(std::move(b));
    }
    if (set.boards_.empty()) {
        error = "no board under leaderboard.ids";
        return std::nullopt;
    }
    return set;
}

const Board* BoardSet::find(const std::string& id) const {
    auto it = boards_.find(id);
    return it != boards_.end() ? &it->second : nullptr;
}

std::int64_t weekOf(std::int64_t t) {
    // Second 950399 still falls in week 0 and 950400 starts week 1.
    const std::int64_t since = t - kFirstMonday;
    return since >= 0 ? since / kWeek : 0;   // no clock runs before 1970
}

std::int64_t weekStart(std::int64_t week) { return kFirstMonday + week * kWeek; }

}  // namespace sextet::server
