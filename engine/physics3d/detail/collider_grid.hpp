#pragma once
// The small colliders' loose boxes in a uniform grid, for the short queries games make by the
// thousand (a ball's feelers each step, a free-spot check). A cell's entries sit side by side
// with their boxes, so such a query reads a few lines however large the world is, where a
// tree walk goes down log(n) levels of scattered nodes. A box that spans more than two cells
// on an axis, or lies far out, stays out of the grid: the world keeps those in a tree.
// Private to engine/physics3d.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/math/math.hpp"

namespace sextet::detail {

struct ColliderState;

// The cells a collider's box covers, kept by the collider so it can be found again.
struct GridPlace {
    std::int32_t lo[3] = {0, 0, 0};
    std::int32_t hi[3] = {0, 0, 0};
    bool inGrid = false;
};

class ColliderGrid {
public:
    static constexpr float kCell = 2.0f;

    struct Entry {
        float lo[3];
        float hi[3];
        ColliderState* state;
    };

    // Whether a box belongs in the grid: finite, inside the grid's reach, at most two cells a
    // side. A query box that fits is one the grid can answer.
    static bool fits(const Vec3& lo, const Vec3& hi) {
        for (int i = 0; i < 3; ++i) {
            if (!(lo[i] > -kFarthest && hi[i] < kFarthest && lo[i] <= hi[i])) return false;   // NaN fails too
            if (cellOf(hi[i]) - cellOf(lo[i]) > 1) return false;
        }
        return true;
    }

    // Puts the box in (or moves it within) the grid; `place` is the collider's own record.
    void place(ColliderState& s, GridPlace& place, const Vec3& lo, const Vec3& hi);
    void remove(ColliderState& s, GridPlace& place);
    // Lays the chunks out again in the order of their cells, packed, once as many chunks have
    // been taken since the last time as are in use (or most of the pool lies idle): queries
    // made in the order of space (a row of balls, each casting its feelers) then read memory
    // in order, where chunks strewn over the pool by churn make them slower. A still world
    // never pays for it; a moving one pays about one chunk copy for every chunk it takes.
    void upkeep();

    // Calls visit(state) once for each collider whose box meets [lo, hi]; fits(lo, hi) holds.
    template <class F> void query(const Vec3& lo, const Vec3& hi, F& visit) const {
        const GridPlace range = cellsOf(lo, hi);
        const bool single = std::equal(range.lo, range.lo + 3, range.hi);
        eachCell(range, [&](std::int32_t x, std::int32_t y, std::int32_t z) {
            const std::int32_t at[3] = {x, y, z};
            for (std::uint32_t c = find(key(x, y, z)); c != kNone; c = chunks_[c].next)
                for (std::uint32_t i = 0; i < chunks_[c].count; ++i) {
                    const Entry& e = chunks_[c].entries[i];
                    if (!meets(e, lo, hi)) continue;
                    // A box in several cells is taken in the first cell it shares with the query.
                    if (!single && !firstShared(e, lo, at)) continue;
                    visit(*e.state);
                }
        });
    }

private:
    static constexpr std::uint32_t kNone = ~0u;
    static constexpr std::int32_t kReach = 1 << 20;   // cells each way from the origin the keys hold
    // Boxes stay well inside that, so the float-to-cell conversion never overflows.
    static constexpr float kFarthest = 0.5f * static_cast<float>(kReach) * kCell;

    static std::int32_t cellOf(float v) { return static_cast<std::int32_t>(std::floor(v * (1.0f / kCell))); }
    static GridPlace cellsOf(const Vec3& lo, const Vec3& hi) {
        GridPlace p;
        p.inGrid = true;
        for (int i = 0; i < 3; ++i) {
            p.lo[i] = cellOf(lo[i]);
            p.hi[i] = cellOf(hi[i]);
        }
        return p;
    }
    template <class F> static void eachCell(const GridPlace& p, F&& f) {
        for (std::int32_t x = p.lo[0]; x <= p.hi[0]; ++x)
            for (std::int32_t y = p.lo[1]; y <= p.hi[1]; ++y)
                for (std::int32_t z = p.lo[2]; z <= p.hi[2]; ++z) f(x, y, z);
    }
    static std::uint64_t key(std::int32_t x, std::int32_t y, std::int32_t z) {
        constexpr std::uint64_t mask = (1u << 21) - 1;
        return (static_cast<std::uint64_t>(x + kReach) & mask) << 42 | (static_cast<std::uint64_t>(y + kReach) & mask) << 21 |
               (static_cast<std::uint64_t>(z + kReach) & mask);
    }
    static bool meets(const Entry& e, const Vec3& lo, const Vec3& hi) {
        return e.lo[0] <= hi.x && lo.x <= e.hi[0] && e.lo[1] <= hi.y && lo.y <= e.hi[1] && e.lo[2] <= hi.z && lo.z <= e.hi[2];
    }
    static bool firstShared(const Entry& e, const Vec3& lo, const std::int32_t at[3]) {
        for (int i = 0; i < 3; ++i)
            if (cellOf(std::max(e.lo[i], lo[i])) != at[i]) return false;
        return true;
    }

    // A cell's entries sit in a chain of chunks, every one full but the first; the chunks
    // come from one pool, so steady play needs no memory once the pool has grown to its peak.
    static constexpr std::uint32_t kPerChunk = 7;
    struct alignas(64) Chunk {
        std::uint32_t count = 0;   // read first, so it leads
        std::uint32_t next = kNone;
        Entry entries[kPerChunk];
    };
    // Open addressing with linear probing; a slot holds a cell's key and its first chunk.
    struct Slot {
        std::uint64_t key = 0;
        std::uint32_t head = kNone;
    };

    std::uint32_t find(std::uint64_t k) const;   // the cell's first chunk, or kNone
    std::size_t slotOf(std::uint64_t k) const;   // the cell's slot, or the free one it would take
    std::size_t home(std::uint64_t k) const { return (k * 0x9E3779B97F4A7C15ull) >> shift_; }
    void add(std::uint64_t k, const Entry& e);
    void take(std::uint64_t k, const ColliderState& s);
    void rewrite(std::uint64_t k, const Entry& e);
    void dropSlot(std::size_t i);
    void grow();
    std::uint32_t newChunk();
    void freeChunk(std::uint32_t c);
    void pack();

    std::vector<Slot> slots_;
    int shift_ = 64;
    std::size_t used_ = 0;
    std::vector<Chunk> chunks_;
    // The free chunks, lowest first: used ones stay packed at the front of the pool, so a
    // query's cells share cache lines and pages however much the cells have changed.
    std::vector<std::uint64_t> freeBits_;
    std::size_t freeHint_ = 0;   // no free chunk below this word
    std::size_t usedChunks_ = 0;
    std::size_t takenSincePack_ = 0;
    std::vector<Chunk> spare_;   // the pool's next home, its room kept for the next packing
    std::vector<std::uint64_t> packOrder_;   // the cells' keys, sorted, for the same
};

}  // namespace sextet::detail
