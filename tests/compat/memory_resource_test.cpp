// The pool the web build's node tables use where its library has no pool resource; here it
// runs on the desktop's library beside the real one.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "engine/compat/memory_resource.hpp"

namespace {

using sextet::pmr::ReusingPool;

TEST(ReusingPool, AGivenBackBlockIsHandedOutAgainForTheSameSizeAndAlignmentOnly) {
    struct Case {
        const char* what;
        std::size_t size, align, againSize, againAlign;
        bool reused;
    };
    const Case cases[] = {
        {"same size and alignment", 48, 8, 48, 8, true},
        {"another size", 48, 8, 64, 8, false},
        {"another alignment", 48, 8, 48, 16, false},
        {"a byte, kept as room for the link", 1, 1, 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReusingPool pool;
        void* a = pool.allocate(c.size, c.align);
        pool.deallocate(a, c.size, c.align);
        void* b = pool.allocate(c.againSize, c.againAlign);
        EXPECT_EQ(a == b, c.reused);
        EXPECT_EQ(pool.blocksFromHeap(), c.reused ? 1u : 2u);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b) % c.againAlign, 0u);
        pool.deallocate(b, c.againSize, c.againAlign);
    }
}

TEST(ReusingPool, BlocksInUseAreDistinctAndAllComeBack) {
    ReusingPool pool;
    std::vector<void*> blocks;
    for (int i = 0; i < 100; ++i) blocks.push_back(pool.allocate(24, 8));
    EXPECT_EQ(std::set<void*>(blocks.begin(), blocks.end()).size(), blocks.size());
    for (void* b : blocks) pool.deallocate(b, 24, 8);
    std::set<void*> again;
    for (int i = 0; i < 100; ++i) again.insert(pool.allocate(24, 8));
    EXPECT_EQ(again, std::set<void*>(blocks.begin(), blocks.end()));
    EXPECT_EQ(pool.blocksFromHeap(), 100u);
}

// The way the engine fills its tables ahead: made once, cleared, then filled again in play
// without a block from the heap.
TEST(ReusingPool, ATableFilledAheadRefillsFromThePool) {
    ReusingPool pool;
    sextet::pmr::detail::unordered_map<std::uint32_t, int, std::hash<std::uint32_t>, std::equal_to<std::uint32_t>> table{&pool};
    table.reserve(64);
    for (std::uint32_t k = 0; k < 64; ++k) table[~k];
    table.clear();
    const std::size_t made = pool.blocksFromHeap();
    for (std::uint32_t k = 100; k < 164; ++k) table[k] = 7;
    EXPECT_EQ(pool.blocksFromHeap(), made);
    EXPECT_EQ(table.size(), 64u);
    EXPECT_EQ(table.at(120), 7);
}

}  // namespace
