// Coroutine frames of routines come from blocks kept for reuse: a routine started in the
// middle of play (a flip, a fade, a hit) takes a block a finished one gave back, or carves a
// new one from a chunk made ahead, instead of asking the heap. Blocks go by size class; a
// class's free blocks stay its own, so the store holds at most the most frames ever alive at
// once of each class. Routines are made on the main thread; the lock only keeps an odd one
// elsewhere from racing it.
#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "engine/core/routine.hpp"

namespace sextet::detail {
namespace {

constexpr std::size_t kGrain = 64;                   // class sizes are multiples of this
constexpr std::size_t kLargest = 4096;               // bigger frames go to the heap
constexpr std::size_t kClasses = kLargest / kGrain;
constexpr std::size_t kChunk = 128 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

class FrameStore {
public:
    void* take(std::size_t size) {
        if (size > kLargest) return ::operator new(size);
        const std::size_t c = (size + kGrain - 1) / kGrain - (size ? 1 : 0);
        std::lock_guard lock(mutex_);
        if (FreeBlock* b = free_[c]) {
            free_[c] = b->next;
            return b;
        }
        return carve((c + 1) * kGrain);
    }
    void give(void* p, std::size_t size) {
        if (size > kLargest) {
            ::operator delete(p);
            return;
        }
        const std::size_t c = (size + kGrain - 1) / kGrain - (size ? 1 : 0);
        std::lock_guard lock(mutex_);
        free_[c] = new (p) FreeBlock{free_[c]};
    }
    void prepare() {
        std::lock_guard lock(mutex_);
        if (chunks_.empty()) newChunk();
    }

private:
    void* carve(std::size_t bytes) {
        if (left_ < bytes) newChunk();
        void* p = next_;
        next_ += bytes;
        left_ -= bytes;
        return p;
    }
    void newChunk() {
        chunks_.push_back(std::unique_ptr<Chunk>(new Chunk));   // not cleared: only what is carved is touched
        next_ = chunks_.back()->bytes;
        left_ = kChunk;
    }
    struct Chunk {
        alignas(std::max_align_t) std::byte bytes[kChunk];
    };
    std::mutex mutex_;
    FreeBlock* free_[kClasses] = {};
    std::vector<std::unique_ptr<Chunk>> chunks_;   // never given back: blocks may be in use
    std::byte* next_ = nullptr;
    std::size_t left_ = 0;
};

FrameStore& store() {
    static FrameStore* s = new FrameStore;   // outlives every static that may hold a routine
    return *s;
}

}  // namespace

void* takeRoutineFrame(std::size_t size) { return store().take(size); }
void giveRoutineFrame(void* frame, std::size_t size) { store().give(frame, size); }
void prepareRoutineFrames() { store().prepare(); }

}  // namespace sextet::detail
