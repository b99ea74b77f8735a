// The tile record queue: lookups rotate it; a miss leaves it in its first order.
#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <string>
#include <vector>

#include "games/numora/rules/tile_queue.hpp"

namespace sextet::numora {
namespace {

struct Rec {
    std::string id;
    int x, y;
};

// Joins the ids front to back without a separator, which stays unambiguous only while each id is
// one letter.
std::string order(const TileQueue<Rec>& q) {
    std::string s;
    q.forEach([&](const Rec& r) { s += r.id; });
    return s;
}

// b and d share cell (0, 1), so a lookup there has to choose between duplicates.
TileQueue<Rec> abcd() {
    TileQueue<Rec> q;
    for (Rec r : {Rec{"a", 0, 0}, Rec{"b", 0, 1}, Rec{"c", 1, 0}, Rec{"d", 0, 1}}) q.push(r);
    return q;
}

TEST(NumoraTileQueue, TakeRotatesUpToTheFirstMatch) {
    struct Case {
        int row, column;
        const char* taken;   // "" when nothing matches
        const char* left;
    };
    const Case cases[] = {
        {0, 0, "a", "bcd"},
        {0, 1, "b", "cda"},   // the first of two records at one cell
        {1, 0, "c", "dab"},
        {3, 3, "", "abcd"},
    };
    for (const auto& c : cases) {
        // Each case needs a fresh queue, because a take reorders what it leaves: for (1, 0), a and
        // b move to the back, c comes out, and d, a, b remain.
        TileQueue<Rec> q = abcd();
        const auto r = q.take(c.row, c.column);
        EXPECT_EQ(r ? r->id : std::string(), c.taken);
        EXPECT_EQ(order(q), c.left);
    }
}

TEST(NumoraTileQueue, LongRunsOfTakesAndPushesKeepTheOrderOfAPlainQueue) {
    // Against a reference queue, across many wraps of the ring and reused slots.
    std::deque<Rec> reference;
    TileQueue<Rec> q;
    std::mt19937 gen(3);
    int next = 0;
    for (int step = 0; step < 20000; ++step) {
        // Below 3 records it always pushes and at 30 it always takes; in between a random bit
        // decides, so the size keeps rising and falling.
        if (reference.size() < 3 || (reference.size() < 30 && gen() % 2)) {
            Rec r{std::to_string(next++), static_cast<int>(gen() % 5), static_cast<int>(gen() % 5)};
            reference.push_back(r);
            q.push(r);
            continue;
        }
        const int row = static_cast<int>(gen() % 5), column = static_cast<int>(gen() % 5);
        std::optional<Rec> expected;
        // The count is fixed before the loop since misses are pushed back: after n misses every
        // record has gone round once and the order is as before.
        for (std::size_t k = 0, n = reference.size(); k < n; ++k) {
            Rec r = reference.front();
            reference.pop_front();
            if (r.x == row && r.y == column) {
                expected = r;
                break;
            }
            reference.push_back(r);
        }
        const auto got = q.take(row, column);
        ASSERT_EQ(got.has_value(), expected.has_value()) << "step " << step;
        if (got) {
            // Ids are unique here, so this also catches taking the wrong one of several records at
            // the same cell.
            ASSERT_EQ(got->id, expected->id) << "step " << step;
        }
        std::string want;
        // The comma keeps multi-digit ids apart: 1, 23 and 12, 3 would otherwise both read 123.
        for (const Rec& r : reference) want += r.id + ",";
        std::string have;
        q.forEach([&](const Rec& r) { have += r.id + ","; });
        ASSERT_EQ(have, want) << "step " << step;
    }
}

TEST(NumoraTileQueue, ForEachAtVisitsEveryRecordAtTheCell) {
    TileQueue<Rec> q = abcd();
    std::string seen;
    q.forEachAt(0, 1, [&](const Rec& r) { seen += r.id; });
    EXPECT_EQ(seen, "bd");
    EXPECT_EQ(order(q), "abcd");
}

}  // namespace
}  // namespace sextet::numora
