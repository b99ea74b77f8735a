/*
 * Maintains a hash table from a cell and layer to a chain of entry chunks, together with each
 * collider's record of where its entries sit. Placing a box adds one entry per covered cell, and
 * removal follows the recorded spots back to them. Whatever moves an entry, whether filling a hole
 * or packing the pool, must rewrite the owner's record in the same go. Chunks are named by index,
 * so the pool may reallocate, but references into it do not outlive that.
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

// A box still in the same cells and layer has its entries overwritten where they are, with no
// hashing. The box must pass fits(), since the record has room for eight cells only.
void ColliderGrid::place(ColliderState& s, GridPlace& p, const Vec3& lo, const Vec3& hi, std::uint8_t layer) {
    GridPlace next = cellsOf(lo, hi);
    next.layer = layer;
    const Entry e{{lo.x, lo.y, lo.z}, {hi.x, hi.y, hi.z}, &s};
    if (p.inGrid && p.layer == layer && std::equal(p.lo, p.lo + 3, next.lo) && std::equal(p.hi, p.hi + 3, next.hi)) {
        eachCell(p, [&](std::int32_t x, std::int32_t y, std::int32_t z) { entryAt(p.where[cellIndex(p, x, y, z)]) = e; });
        return;
    }
    // Must come before the record is overwritten: removal finds the old entries by the old cells
    // and layer.
    remove(s, p);
    std::copy(next.lo, next.lo + 3, p.lo);
    std::copy(next.hi, next.hi + 3, p.hi);
    p.layer = layer;
    p.inGrid = true;
    // With cells 2 wide, a box from 1 to 3 on x and 0 to 1 on y and z covers x cells 0 and 1,
    // recorded at where[0] and where[4].
    eachCell(p, [&](std::int32_t x, std::int32_t y, std::int32_t z) {
        p.where[cellIndex(p, x, y, z)] = add(key(x, y, z), layer, e);
    });
    file(layer, 1);
}

void ColliderGrid::remove(ColliderState& s, GridPlace& p) {
    if (!p.inGrid) return;
    eachCell(p, [&](std::int32_t x, std::int32_t y, std::int32_t z) { take(x, y, z, p, s); });
    p.inGrid = false;
    file(p.layer, -1);
}

// Counts colliders, not entries; the layer's bit in filed_ is set exactly while its count is above
// zero, which lets queries skip empty layers.
void ColliderGrid::file(std::uint8_t layer, int change) {
    perLayer_[layer] = static_cast<std::uint32_t>(static_cast<int>(perLayer_[layer]) + change);
    const std::uint64_t bit = std::uint64_t{1} << layer;
    filed_ = perLayer_[layer] ? filed_ | bit : filed_ & ~bit;
}

std::uint32_t ColliderGrid::add(std::uint64_t k, std::uint8_t layer, const Entry& e) {
    // At most half the slots are used, so a probe always meets a free one and ends. With 1024
    // slots, 512 used triggers growth, before the slot index is taken because growing changes it.
    if ((used_ + 1) * 2 > slots_.size()) grow();
    const std::size_t i = slotOf(k, layer);
    Slot& slot = slots_[i];
    if (slot.head == kNone) {
        slot.key = k;
        slot.layer = layer;
        ++used_;
    }
    if (slot.head == kNone || chunks_[slot.head].count == kPerChunk) {
        const std::uint32_t c = newChunk();   // may move the chunks, not the slots
        chunks_[c].next = slot.head;
        slot.head = c;
    }
    // Taken only after newChunk, which may reallocate the pool.
    Chunk& head = chunks_[slot.head];
    head.entries[head.count] = e;
    return spot(slot.head, head.count++);
}

// The collider knows where its entry of each cell sits, so taking it out reads no other entry.
void ColliderGrid::take(std::int32_t x, std::int32_t y, std::int32_t z, const GridPlace& p, const ColliderState& s) {
    if (slots_.empty()) return;
    const std::size_t i = slotOf(key(x, y, z), p.layer);
    const std::uint32_t first = slots_[i].head;
    if (first == kNone) return;
    const std::uint32_t at = p.where[cellIndex(p, x, y, z)];
    if (entryAt(at).state != &s) return;
    Chunk& head = chunks_[first];
    // The first chunk's last entry fills the hole, so the others stay full.
    const std::uint32_t last = spot(first, --head.count);
    // With three entries in chunk 5, taking out spot 40 moves the entry at spot 42 into it, and
    // that entry's collider is told its new spot.
    if (last != at) {
        const Entry& moved = head.entries[head.count];
        entryAt(at) = moved;
        GridPlace& theirs = gridPlaceOf(*moved.state);
        theirs.where[cellIndex(theirs, x, y, z)] = at;
    }
    if (head.count == 0) {
        slots_[i].head = head.next;
        freeChunk(first);
        if (slots_[i].head == kNone) dropSlot(i);
    }
}

std::uint32_t ColliderGrid::find(std::uint64_t k, std::uint8_t layer) const {
    if (slots_.empty()) return kNone;
    return slots_[slotOf(k, layer)].head;
}

std::size_t ColliderGrid::slotOf(std::uint64_t k, std::uint8_t layer) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = home(k, layer);
    while (slots_[i].head != kNone && (slots_[i].key != k || slots_[i].layer != layer)) i = (i + 1) & mask;
    return i;
}

// Empties the slot by shifting later members of its probe run back, so no tombstones build up
// as objects wander into new cells and out of old ones.
void ColliderGrid::dropSlot(std::size_t i) {
    const std::size_t mask = slots_.size() - 1;
    --used_;
    for (std::size_t j = (i + 1) & mask;; j = (j + 1) & mask) {
        if (slots_[j].head == kNone) break;
        // With the hole at 5, a member at 7 whose home is 5 moves back, since a probe for it would
        // stop at the hole; one whose home is 6 stays. The slot moved from becomes the next hole.
        const std::size_t h = home(slots_[j].key, slots_[j].layer);
        // Slot j stays when its home lies cyclically within (i, j].
        const bool stays = i <= j ? (i < h && h <= j) : (i < h || h <= j);
        if (stays) continue;
        slots_[i] = slots_[j];
        i = j;
    }
    slots_[i].head = kNone;
}

void ColliderGrid::grow() {
    std::vector<Slot> old = std::move(slots_);
    const std::size_t size = old.empty() ? kFirstSlots : old.size() * 2;
    slots_.assign(size, Slot{});
    // The size is a power of two, as the probe mask requires; 1024 slots give a shift of 54,
    // leaving the hash's top 10 bits as the home.
    shift_ = 64 - std::countr_zero(size);
    for (const Slot& s : old)
        if (s.head != kNone) slots_[slotOf(s.key, s.layer)] = s;
}

void ColliderGrid::prepare() {
    if (slots_.empty()) grow();
    chunks_.reserve(kFirstChunks);
    spare_.reserve(kFirstChunks);
    freeBits_.reserve(kFirstChunks / 64);
    packOrder_.reserve(kFirstSlots / 2);
}

void ColliderGrid::upkeep() {
    if (usedChunks_ < kPackFrom) return;
    // With 200 chunks in use, this packs once 201 have been taken or the pool exceeds 400.
    if (takenSincePack_ > usedChunks_ || usedChunks_ * 2 < chunks_.size()) pack();
}

void ColliderGrid::pack() {
    packOrder_.clear();
    for (const Slot& slot : slots_)
        if (slot.head != kNone) packOrder_.push_back({slot.key, slot.layer});
    std::sort(packOrder_.begin(), packOrder_.end());
    spare_.clear();
    // The room must be there beforehand: link points into spare_ while chunks are pushed, and a
    // reallocation would leave it dangling.
    spare_.reserve(chunks_.capacity());
    for (const CellLayer& cell : packOrder_) {
        std::uint32_t* link = &slots_[slotOf(cell.key, cell.layer)].head;
        const std::int32_t x = cellOfKey(cell.key, 42), y = cellOfKey(cell.key, 21), z = cellOfKey(cell.key, 0);
        // Walks the old chain, still intact in chunks_, while link patches the copy: first the
        // slot's head, then the next field of each copied chunk.
        for (std::uint32_t c = *link; c != kNone; c = chunks_[c].next) {
            const auto moved = static_cast<std::uint32_t>(spare_.size());
            *link = moved;
            spare_.push_back(chunks_[c]);
            const Chunk& chunk = spare_.back();
            for (std::uint32_t n = 0; n < chunk.count; ++n) {
                GridPlace& theirs = gridPlaceOf(*chunk.entries[n].state);
                theirs.where[cellIndex(theirs, x, y, z)] = spot(moved, n);
            }
            link = &spare_.back().next;
        }
    }
    chunks_.swap(spare_);
    // Everything copied is in use, so no bit is set, and the hint past the end makes newChunk
    // append.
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
        // Clears the lowest set bit, the one just chosen; bit 3 of word 1 is chunk 67.
        freeBits_[w] &= freeBits_[w] - 1;
        const auto c = static_cast<std::uint32_t>(w * 64 + bit);
        // A reused chunk still holds its old count and link.
        chunks_[c].count = 0;
        chunks_[c].next = kNone;
        return c;
    }
    freeHint_ = freeBits_.size();
    if (chunks_.empty()) chunks_.reserve(kFirstChunks);
    chunks_.emplace_back();
    if (chunks_.size() > freeBits_.size() * 64) freeBits_.push_back(0);
    return static_cast<std::uint32_t>(chunks_.size() - 1);
}

void ColliderGrid::freeChunk(std::uint32_t c) {
    --usedChunks_;
    freeBits_[c / 64] |= std::uint64_t{1} << (c % 64);
    // Lowering the hint keeps newChunk from searching past this free chunk.
    freeHint_ = std::min<std::size_t>(freeHint_, c / 64);
}

}  // namespace sextet::detail
