#pragma once
// The small colliders' loose boxes in a uniform grid, for the short queries games make by the
// thousand (a ball's feelers each step, a free-spot check). A cell's entries sit side by side
// with their boxes, so such a query reads a few lines however large the world is, where a
// tree walk goes down log(n) levels of scattered nodes. A box that spans more than two cells
// on an axis, or lies far out, stays out of the grid: the world keeps those in a tree.
// Each cell keeps the colliders of each layer apart, so a query that sees some layers only
// never reads the entries of the others: a ray that looks for boxes among a crowd of balls
// costs with the boxes, not with the balls. Private to engine/physics3d.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/math/math.hpp"

namespace sextet::detail {

struct ColliderState;

// The cells a collider's box covers and the layer it was filed under, kept by the collider so
// it can be found again.
struct GridPlace {
    std::int32_t lo[3] = {0, 0, 0};
    std::int32_t hi[3] = {0, 0, 0};
    bool inGrid = false;
    std::uint8_t layer = 0;
    // Where its entry of each cell sits (chunk and place in it), by the cell's offset from lo.
    std::uint32_t where[8] = {};
};

// The record a collider keeps of its place (the world's colliders hold one each).
GridPlace& gridPlaceOf(ColliderState& s);

class ColliderGrid {
public:
    static constexpr float kCell = 2.0f;
    // Layers 0 to 31 file under their number; an object on a layer outside the table under 32.
    static constexpr std::uint8_t kOtherLayer = 32;
    static std::uint8_t layerSlot(int layer) {
        return layer >= 0 && layer < 32 ? static_cast<std::uint8_t>(layer) : kOtherLayer;
    }
    // The layers a query's mask of 32 sees: all of them, the other one too, for a full mask.
    static std::uint64_t layersSeen(std::uint32_t mask) {
        return mask == ~0u ? (std::uint64_t{1} << (kOtherLayer + 1)) - 1 : mask;
    }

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

    // Puts the box in (or moves it within) the grid, filed under the layer slot; `place` is the
    // collider's own record.
    void place(ColliderState& s, GridPlace& place, const Vec3& lo, const Vec3& hi, std::uint8_t layer);
    void remove(ColliderState& s, GridPlace& place);
    // Lays the chunks out again in the order of their cells, packed, once as many chunks have
    // been taken since the last time as are in use (or most of the pool lies idle): queries
    // made in the order of space (a row of balls, each casting its feelers) then read memory
    // in order, where chunks strewn over the pool by churn make them slower. A still world
    // never pays for it; a moving one pays about one chunk copy for every chunk it takes.
    void upkeep();
    // The room of a first use, made ahead (with the world) rather than by the first collider.
    void prepare();

    // Calls visit(state) once for each collider filed under one of the `layers` (bits by layer
    // slot, as layersSeen gives them) whose box meets [lo, hi]; fits(lo, hi) holds.
    template <class F> void query(const Vec3& lo, const Vec3& hi, std::uint64_t layers, F& visit) const {
        layers &= filed_;
        if (layers == 0) return;
        const GridPlace range = cellsOf(lo, hi);
        const bool single = std::equal(range.lo, range.lo + 3, range.hi);
        eachCell(range, [&](std::int32_t x, std::int32_t y, std::int32_t z) {
            const std::int32_t at[3] = {x, y, z};
            const std::uint64_t k = key(x, y, z);
            for (std::uint64_t left = layers; left != 0; left &= left - 1) {
                const auto layer = static_cast<std::uint8_t>(std::countr_zero(left));
                for (std::uint32_t c = find(k, layer); c != kNone; c = chunks_[c].next)
                    for (std::uint32_t i = 0; i < chunks_[c].count; ++i) {
                        const Entry& e = chunks_[c].entries[i];
                        if (!meets(e, lo, hi)) continue;
                        // A box in several cells is taken in the first cell it shares with the query.
                        if (!single && !firstShared(e, lo, at)) continue;
                        visit(*e.state);
                    }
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
    // Open addressing with linear probing; a slot holds a cell's key, the layer and the first
    // chunk of that layer's entries in the cell.
    struct Slot {
        std::uint64_t key = 0;
        std::uint32_t head = kNone;
        std::uint8_t layer = 0;
    };

    // The first chunk of the layer's entries in the cell, or kNone.
    std::uint32_t find(std::uint64_t k, std::uint8_t layer) const;
    // The slot of the cell's layer, or the free one it would take.
    std::size_t slotOf(std::uint64_t k, std::uint8_t layer) const;
    std::size_t home(std::uint64_t k, std::uint8_t layer) const {
        return ((k ^ (std::uint64_t{layer} << 58)) * 0x9E3779B97F4A7C15ull) >> shift_;
    }
    // Files the entry in the cell's layer; returns where it went.
    std::uint32_t add(std::uint64_t k, std::uint8_t layer, const Entry& e);
    void take(std::int32_t x, std::int32_t y, std::int32_t z, const GridPlace& p, const ColliderState& s);
    void file(std::uint8_t layer, int change);
    static std::uint32_t spot(std::uint32_t chunk, std::uint32_t n) { return chunk * 8 + n; }
    Entry& entryAt(std::uint32_t spot) { return chunks_[spot / 8].entries[spot % 8]; }
    // A box covers at most two cells an axis: its cells count 0 to 7 from its lowest.
    static int cellIndex(const GridPlace& p, std::int32_t x, std::int32_t y, std::int32_t z) {
        return (x - p.lo[0]) * 4 + (y - p.lo[1]) * 2 + (z - p.lo[2]);
    }
    static std::int32_t cellOfKey(std::uint64_t k, int shift) {
        constexpr std::uint64_t mask = (1u << 21) - 1;
        return static_cast<std::int32_t>((k >> shift) & mask) - kReach;
    }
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
    struct CellLayer {
        std::uint64_t key;
        std::uint8_t layer;
        bool operator<(const CellLayer& o) const { return key != o.key ? key < o.key : layer < o.layer; }
    };
    std::vector<CellLayer> packOrder_;   // the slots' cells and layers, sorted, for the same
    // Colliders filed under each layer slot, and the slots that hold any (a bit each).
    std::uint32_t perLayer_[kOtherLayer + 1] = {};
    std::uint64_t filed_ = 0;
};

}  // namespace sextet::detail
