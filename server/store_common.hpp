#pragma once
// What both stores share: the rank count changes a post makes, and ranks of a listing.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <tuple>
#include <vector>

#include "server/rank_key.hpp"
#include "server/store.hpp"

namespace sextet::server {

struct CountChange {
    std::int64_t period;
    int level;
    std::int64_t node;
    int delta;
};

// A record moving from oldKey (none: a new record) to newKey.
void addChange(std::vector<CountChange>& out, std::int64_t period, std::optional<std::int64_t> oldKey,
               std::int64_t newKey, int levels);
void sortChanges(std::vector<CountChange>& changes);
// Ranks of a top list, which starts at the best record.
void rankTop(std::vector<Entry>& list);
// Ranks of the records around `me` (ranked), `above` closest first, from at most two rank
// queries: one for the furthest tie group above (unless the list reaches the top) and one for
// the count of records as good as `me` (unless nothing below is worse).
void rankAround(const Entry& me, std::vector<Entry>& above, std::vector<Entry>& below, std::size_t asked,
                const std::function<std::int64_t(std::int64_t)>& rankOfKey);

}  // namespace sextet::server
