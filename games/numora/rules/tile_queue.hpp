#pragma once
// The first-in-first-out queue of tile records the board keeps, one per visible tile. A record
// has `x` (row) and `y` (column); lookups rotate the queue, so its order carries no meaning.
// No runtime header here.
//
// Records sit in fixed slots and the queue is a ring of slot numbers, each with its record's
// cell beside it, so the rotations the lookups make move two bytes each instead of a whole
// record, and compare without reaching the record. A record's cell must not change while it
// is in the queue (take it out, change it, push it back), and rows and columns are 0..15.
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace sextet::numora {

template <class Record> class TileQueue {
public:
    static constexpr std::size_t kCapacity = 256;   // far above the 25 cells of the largest board

    // Room for a full board from the start, so a move that needs a slot more than any before
    // allocates nothing.
    TileQueue() {
        slots_.reserve(kReserved);
        freeSlots_.reserve(kReserved);
    }

    void push(Record r) {
        assert(count_ < kCapacity);
        std::uint8_t slot;
        if (!freeSlots_.empty()) {
            slot = freeSlots_.back();
            freeSlots_.pop_back();
            slots_[slot] = std::move(r);
        } else {
            slot = static_cast<std::uint8_t>(slots_.size());
            slots_.push_back(std::move(r));
        }
        ring_[ringIndex(count_)] = {slot, cellKey(slots_[slot].x, slots_[slot].y)};
        ++count_;
    }

    // Cycles the queue once: the first record at the cell leaves the queue and is returned;
    // every record looked at before it goes to the back. With no match the queue ends in its
    // first order.
    std::optional<Record> take(int row, int column) {
        const std::uint8_t key = cellKey(row, column);
        for (std::size_t k = 0, n = count_; k < n; ++k) {
            const Entry e = ring_[head_];
            ++head_;   // wraps at 256 with the ring
            if (e.cell == key) {
                --count_;
                freeSlots_.push_back(e.slot);
                return std::move(slots_[e.slot]);
            }
            ring_[ringIndex(count_ - 1)] = e;
        }
        return std::nullopt;
    }

    // Visits records in queue order; they are read-only here, cells included.
    template <class F> void forEachAt(int row, int column, F&& f) const {
        const std::uint8_t key = cellKey(row, column);
        for (std::size_t k = 0; k < count_; ++k)
            if (ring_[ringIndex(k)].cell == key) f(at(k));
    }
    template <class F> void forEach(F&& f) const {
        for (std::size_t k = 0; k < count_; ++k) f(at(k));
    }

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    void clear() {
        slots_.clear();
        freeSlots_.clear();
        head_ = 0;
        count_ = 0;
    }

private:
    struct Entry {
        std::uint8_t slot;
        std::uint8_t cell;
    };
    static std::uint8_t cellKey(int row, int column) {
        assert(row >= 0 && row < 16 && column >= 0 && column < 16);
        return static_cast<std::uint8_t>(row << 4 | column);
    }
    std::uint8_t ringIndex(std::size_t k) const { return static_cast<std::uint8_t>(head_ + k); }
    const Record& at(std::size_t k) const { return slots_[ring_[ringIndex(k)].slot]; }

    static constexpr std::size_t kReserved = 32;   // the largest board has 25 cells
    std::vector<Record> slots_;
    std::vector<std::uint8_t> freeSlots_;
    std::array<Entry, kCapacity> ring_{};
    std::uint8_t head_ = 0;
    std::size_t count_ = 0;
};

}  // namespace sextet::numora
