/*
 * Maps cell keys to chains of chunks that hold copies of the colliders' boxes, through a hash
 * table. A box has one copy in each cell it covers; a move within the same cells overwrites the
 * copies, any other move takes them out and adds new ones. Chunks come from a shared pool with a
 * bitmap of the free ones, and upkeep lays the pool out again when churn has scattered it. A
 * collider's GridPlace must match the cells holding its copies, as removal looks nowhere else.
 */
#include "engine/physics3d/detail/collider_grid.hpp"

#include <algorithm>
#include <bit>

namespace sextet::detail {

namespace {

// Room made on first use, enough for a few thousand small colliders before any growth.
constexpr std::size_t kFirstSlots = 1024;
constexpr std::size_t kFirstChunks = 512;
// Below this many chunks the whole pool sits in the cache anyway.
constexpr std::size_t kPackFrom = 128;

}  // namespace

// Expects a box that passes fits(), so at most 2 x 2 x 2 cells get a copy. With cells of 2 units,
// an x range of 1.5 to 2.5 covers cells 0 and 1.
void ColliderGrid::place(ColliderState& s, GridPlace& p, const Vec3& lo, const Vec3& hi) {
    const GridPlace next = cellsOf(lo, hi);
    const Entry e{{lo.x, lo.y, lo.z}, {hi.x, hi.y, hi.z}, &s};
    if (p.inGrid && std::equal(p.lo, p.lo + 3, next.lo) && std::equal(p.hi, p.hi + 3, next.hi)) {
        eachCell(p, [&](std::int32_t x, std::int32_t y, std::int32_t z) { rewrite(key(x, y, z), e); });
        return;
    }
    // Has to run before p is overwritten, because it walks the old cells recorded there.
    remove(s, p);
    p = next;
    eachCell(p, [&](std::int32_t x, std::int32_t y, std::int32_t z) { add(key(x, y, z), e); });
}

void ColliderGrid::remove(ColliderState& s, GridPlace& p) {
    if (!p.inGrid) return;
    eachCell(p, [&](std::int32_t x, std::int32_t y, std::int32_t z) { take(key(x, y, z), s); });
    p.inGrid = false;
}

void ColliderGrid::add(std::uint64_t k, const Entry& e) {
    // At most half the slots are used, so a probe always meets a free one and ends. With 1024
    // slots, an add that finds 512 used doubles the table. Growing moves the slots, so it comes
    // before the lookup.
    if ((used_ + 1) * 2 > slots_.size()) grow();
    const std::size_t i = slotOf(k);
    Slot& slot = slots_[i];
    if (slot.head == kNone) {
        slot.key = k;
        ++used_;
    }
    // A new chunk goes in front of the full ones: the eighth entry of a cell opens its second
    // chunk.
    if (slot.head == kNone || chunks_[slot.head].count == kPerChunk) {
        const std::uint32_t c = newChunk();   // may move the chunks, not the slots
        chunks_[c].next = slot.head;
        slot.head = c;
    }
    Chunk& head = chunks_[slot.head];
    head.entries[head.count++] = e;
}

void ColliderGrid::take(std::uint64_t k, const ColliderState& s) {
    const std::size_t i = slotOf(k);
    const std::uint32_t first = slots_.empty() ? kNone : slots_[i].head;
    if (first == kNone) return;
    Chunk& head = chunks_[first];
    for (std::uint32_t c = first; c != kNone; c = chunks_[c].next) {
        Chunk& chunk = chunks_[c];
        for (std::uint32_t n = 0; n < chunk.count; ++n) {
            if (chunk.entries[n].state != &s) continue;
            // The first chunk's last entry fills the hole, so the others stay full.
            chunk.entries[n] = head.entries[--head.count];
            // An emptied first chunk leaves the chain at once, and the cell's slot goes with its
            // last chunk, so a used slot always leads to at least one entry.
            if (head.count == 0) {
                slots_[i].head = head.next;
                freeChunk(first);
                if (slots_[i].head == kNone) dropSlot(i);
            }
            return;
        }
    }
}

void ColliderGrid::rewrite(std::uint64_t k, const Entry& e) {
    for (std::uint32_t c = find(k); c != kNone; c = chunks_[c].next)
        for (std::uint32_t n = 0; n < chunks_[c].count; ++n)
            if (chunks_[c].entries[n].state == e.state) {
                chunks_[c].entries[n] = e;
                return;
            }
}

std::uint32_t ColliderGrid::find(std::uint64_t k) const {
    if (slots_.empty()) return kNone;
    return slots_[slotOf(k)].head;
}

std::size_t ColliderGrid::slotOf(std::uint64_t k) const {
    // The mask works because the table size is a power of two.
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = home(k);
    while (slots_[i].head != kNone && slots_[i].key != k) i = (i + 1) & mask;
    return i;
}

// Empties the slot by shifting later members of its probe run back, so no tombstones build up
// as objects wander into new cells and out of old ones.
void ColliderGrid::dropSlot(std::size_t i) {
    const std::size_t mask = slots_.size() - 1;
    --used_;
    for (std::size_t j = (i + 1) & mask;; j = (j + 1) & mask) {
        if (slots_[j].head == kNone) break;
        const std::size_t h = home(slots_[j].key);
        // Slot j stays when its home lies cyclically within (i, j].
        const bool stays = i <= j ? (i < h && h <= j) : (i < h || h <= j);
        if (stays) continue;
        // With the hole at 5, a member at 6 whose home is 5 moves back and 6 becomes the hole. One
        // whose home is 6 stays, as its lookup never passes 5.
        slots_[i] = slots_[j];
        i = j;
    }
    slots_[i].head = kNone;
}

void ColliderGrid::grow() {
    std::vector<Slot> old = std::move(slots_);
    const std::size_t size = old.empty() ? kFirstSlots : old.size() * 2;
    slots_.assign(size, Slot{});
    // Makes home() keep the top bits of the hash: 1024 slots give a shift of 54, leaving 10 bits.
    // Must be set before the slots are put back through slotOf.
    shift_ = 64 - std::countr_zero(size);
    for (const Slot& s : old)
        if (s.head != kNone) slots_[slotOf(s.key)] = s;
}

void ColliderGrid::upkeep() {
    if (usedChunks_ < kPackFrom) return;
    // With 200 chunks in use, this packs once 201 have been taken, or when the pool holds more
    // than 400.
    if (takenSincePack_ > usedChunks_ || usedChunks_ * 2 < chunks_.size()) pack();
}

void ColliderGrid::pack() {
    packOrder_.clear();
    for (const Slot& slot : slots_)
        if (slot.head != kNone) packOrder_.push_back(slot.key);
    // Keys hold x in the high bits, then y, then z, so cells that are neighbours in z end up side
    // by side.
    std::sort(packOrder_.begin(), packOrder_.end());
    spare_.clear();
    // Room for all chunks up front: link points into spare_ below, and a reallocation would leave
    // it dangling.
    spare_.reserve(chunks_.capacity());
    for (const std::uint64_t k : packOrder_) {
        // Each pass points the previous link at the chunk's new index. The walk itself reads the
        // old pool, and the last copy keeps its kNone, which ends the chain.
        std::uint32_t* link = &slots_[slotOf(k)].head;
        for (std::uint32_t c = *link; c != kNone; c = chunks_[c].next) {
            *link = static_cast<std::uint32_t>(spare_.size());
            spare_.push_back(chunks_[c]);
            link = &spare_.back().next;
        }
    }
    chunks_.swap(spare_);
    // Only chunks in use were copied, so none is free and the hint goes past the end.
    freeBits_.assign((chunks_.size() + 63) / 64, 0);
    freeHint_ = freeBits_.size();
    takenSincePack_ = 0;
}

std::uint32_t ColliderGrid::newChunk() {
    ++usedChunks_;
    ++takenSincePack_;
    for (std::size_t w = freeHint_; w < freeBits_.size(); ++w) {
        if (freeBits_[w] == 0) continue;
        freeHint_ = w;
        const auto bit = static_cast<std::uint32_t>(std::countr_zero(freeBits_[w]));
        freeBits_[w] &= freeBits_[w] - 1;
        // Word 1, bit 3 is chunk 67. Its old count and link are still in place and must be reset.
        const auto c = static_cast<std::uint32_t>(w * 64 + bit);
        chunks_[c].count = 0;
        chunks_[c].next = kNone;
        return c;
    }
    freeHint_ = freeBits_.size();
    if (chunks_.empty()) chunks_.reserve(kFirstChunks);
    chunks_.emplace_back();
    // One word covers 64 chunks, so the 65th adds a second, with no bit set as the new chunk is in
    // use.
    if (chunks_.size() > freeBits_.size() * 64) freeBits_.push_back(0);
    return static_cast<std::uint32_t>(chunks_.size() - 1);
}

void ColliderGrid::freeChunk(std::uint32_t c) {
    --usedChunks_;
    freeBits_[c / 64] |= std::uint64_t{1} << (c % 64);
    // Lowered so that newChunk's scan, which starts at the hint, cannot miss this chunk.
    freeHint_ = std::min<std::size_t>(freeHint_, c / 64);
}

}  // namespace sextet::detail
