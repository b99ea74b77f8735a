// The tile record queue: lookups rotate it; a miss leaves it in its first order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/numora/tile_queue.hpp"

namespace sextet::numora {
namespace {

struct Rec {
    std::string id;
    int x, y;
};

std::string order(const TileQueue<Rec>& q) {
    std::string s;
    q.forEach([&](const Rec& r) { s += r.id; });
    return s;
}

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
        TileQueue<Rec> q = abcd();
        const auto r = q.take(c.row, c.column);
        EXPECT_EQ(r ? r->id : std::string(), c.taken);
        EXPECT_EQ(order(q), c.left);
    }
}

TEST(NumoraTileQueue, ForEachAtVisitsEveryRecordAtTheCell) {
    TileQueue<Rec> q = abcd();
    std::string seen;
    q.forEachAt(0, 1, [&](Rec& r) { seen += r.id; });
    EXPECT_EQ(seen, "bd");
    EXPECT_EQ(order(q), "abcd");
}

}  // namespace
}  // namespace sextet::numora
