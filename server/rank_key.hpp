#pragma once
// A player's rank without counting every better record. Each record's key (larger is better,
// 0 .. a board's range) is split into 8-bit digits; the rank counts hold, per level L, how many
// records share each prefix key >> 8L. The records better than a key are then those under the
// greater siblings of its prefix at every level: at most 255 counts a level, however many
// records the board holds, so a rank costs the same at ten thousand records as at a million.
#include <array>
#include <cstdint>

namespace sextet::server {

constexpr int kMaxLevels = 8;

struct CountRange {
    int level;
    std::int64_t from, to;   // inclusive range of prefixes
};

inline std::int64_t prefixAt(std::int64_t key, int level) { return key >> (8 * level); }

// A prefix whose last digit is 0 has no smaller sibling, so no rank ever reads its count and
// none is kept. That spares the busiest counts of all: the top level's first prefix holds
// every record of a board whose scores stay small, and would make every post wait on one row.
inline bool counted(std::int64_t prefix) { return (prefix & 0xFF) != 0; }

// The siblings greater than the key's prefix at each of `levels` levels; unused ones empty.
inline std::array<CountRange, kMaxLevels> betterRanges(std::int64_t key, int levels) {
    std::array<CountRange, kMaxLevels> out{};
    for (int l = 0; l < kMaxLevels; ++l) {
        if (l >= levels) {
            out[l] = {l, 1, 0};
            continue;
        }
        const std::int64_t p = prefixAt(key, l);
        out[l] = {l, p + 1, p | 0xFF};
    }
    return out;
}

}  // namespace sextet::server
