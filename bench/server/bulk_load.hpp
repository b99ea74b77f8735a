#pragma once
// Fills a board with made-up records straight through SQL, far faster than posts: players
// first..last (ids are their numbers in hex) with a record on the all-time and the current
// week's board each, then the rank counts built again from the records.
#include <cstdint>
#include <string>

#include "server/store.hpp"

namespace sextet::bench {

constexpr const char* kBoard = "bench";
std::int64_t benchScore(std::int64_t i);   // spread over 0 .. 1,000,000 with many ties
void bulkSqlite(const std::string& path, std::int64_t first, std::int64_t last, std::int64_t week);
void bulkPostgres(const std::string& conninfo, std::int64_t first, std::int64_t last, std::int64_t week);
// The linear count a rank would cost without the rank counts, for comparison.
std::int64_t countBetterSqlite(const std::string& path, std::int64_t key, int times);
std::int64_t countBetterPostgres(const std::string& conninfo, std::int64_t key, int times);

}  // namespace sextet::bench
