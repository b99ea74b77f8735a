// Bullet's blocks (tree nodes, box shapes, its arrays) come from a store kept for reuse: a
// collider leaving the world and one joining it, as pooled objects do all through play, trade
// the same blocks instead of going to the heap each time. Blocks go by power-of-two class; the
// free ones of a class stay in it, so the store holds at most the most blocks ever alive at
// once of each class. Installed before main, ahead of any Bullet allocation.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

#include <LinearMath/btAlignedAllocator.h>

namespace sextet::detail {
namespace {

constexpr int kClasses = 12;                        // 32 bytes to 64 KB
constexpr std::size_t kSmallest = 32;
constexpr std::size_t kLargest = kSmallest << (kClasses - 1);
constexpr std::size_t kChunk = 256 * 1024;
constexpr std::size_t kLarge = ~std::size_t{0};

// Just before every block handed out.
struct alignas(16) Header {
    void* start;         // of the block (or of the heap allocation, for a large one)
    std::size_t klass;   // kLarge for one that bypassed the store
};

struct FreeBlock {
    FreeBlock* next;
};

class BulletMemory {
public:
    void* take(std::size_t size, int alignment) {
        const std::size_t align = alignment > 16 ? static_cast<std::size_t>(alignment) : 16;
        if (align > 16 || size > kLargest - sizeof(Header)) return takeLarge(size, align);
        std::size_t klass = 0;
        while ((kSmallest << klass) < size + sizeof(Header)) ++klass;
        std::lock_guard lock(mutex_);
        void* start = free_[klass];
        if (start) free_[klass] = free_[klass]->next;
        else start = carve(kSmallest << klass);
        if (!start) return nullptr;
        auto* h = new (start) Header{start, klass};
        return h + 1;
    }
    void give(void* p) {
        if (!p) return;
        Header* h = static_cast<Header*>(p) - 1;
        if (h->klass == kLarge) {
            std::free(h->start);
            return;
        }
        std::lock_guard lock(mutex_);
        void* start = h->start;
        const std::size_t klass = h->klass;
        free_[klass] = new (start) FreeBlock{free_[klass]};
    }

private:
    static void* takeLarge(std::size_t size, std::size_t align) {
        void* start = std::malloc(size + align + sizeof(Header));
        if (!start) return nullptr;
        const auto at = (reinterpret_cast<std::uintptr_t>(start) + sizeof(Header) + align - 1) / align * align;
        auto* h = reinterpret_cast<Header*>(at) - 1;
        *h = Header{start, kLarge};
        return h + 1;
    }
    // Chunks are never given back: their blocks stay with the store.
    void* carve(std::size_t bytes) {
        if (left_ < bytes) {
            next_ = static_cast<std::byte*>(std::aligned_alloc(16, kChunk));
            left_ = next_ ? kChunk : 0;
            if (!next_) return nullptr;
        }
        void* p = next_;
        next_ += bytes;
        left_ -= bytes;
        return p;
    }

    std::mutex mutex_;
    FreeBlock* free_[kClasses] = {};
    std::byte* next_ = nullptr;
    std::size_t left_ = 0;
};

BulletMemory& memory() {
    static BulletMemory* m = new BulletMemory;   // outlives every static that holds Bullet blocks
    return *m;
}

void* take(std::size_t size, int alignment) { return memory().take(size, alignment); }
void give(void* p) { memory().give(p); }

const bool installed = [] {
    btAlignedAllocSetCustomAligned(take, give);
    give(take(1, 16));   // the first chunk, made now rather than in the middle of play
    return true;
}();

}  // namespace

bool bulletMemoryInstalled() { return installed; }

}  // namespace sextet::detail
