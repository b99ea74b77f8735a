#pragma once
// The boards the server keeps: one per game, read from the leaderboard section of the app's
// services.json, so the app and the server name the same boards.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace sextet::server {

struct Board {
    std::string id;
    bool descending = true;       // higher scores rank first
    std::int64_t min = 0;         // accepted scores, inclusive
    std::int64_t max = 1'000'000'000;
    // Digits of 8 bits that the rank counts split a record's key into (see rank_key.hpp).
    int levels() const;
    // The record's order key: larger is better whatever the board's direction.
    std::int64_t key(std::int64_t score) const { return descending ? score - min : max - score; }
    std::string definition() const;     // what the rank counts were built for
};

class BoardSet {
public:
    // Boards from services.json: every id under leaderboard.ids, with its sort order and range
    // from leaderboard.boards when given. Nothing, and the reason, when the file is unusable.
    static std::optional<BoardSet> parse(const std::string& servicesJson, std::string& error);
    const Board* find(const std::string& id) const;
    const std::map<std::string, Board>& all() const { return boards_; }
    void add(Board b) { boards_[b.id] = std::move(b); }

private:
    std::map<std::string, Board> boards_;
};

// Weekly boards start on Monday 00:00 UTC; the week of a Unix time, counted from 1970-01-05.
std::int64_t weekOf(std::int64_t unixSeconds);
std::int64_t weekStart(std::int64_t week);
constexpr std::int64_t kAllTime = -1;   // the period of the all-time board

}  // namespace sextet::server
