#pragma once
// Node tables whose nodes come from a pool kept for reuse, under the names the engine uses
// (sextet::pmr). Older libc++ (emscripten's) has polymorphic allocators only in
// <experimental/memory_resource>, without its pool resources: there ReusingPool stands in.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <new>
#include <vector>

#if __has_include(<memory_resource>)
#include <memory_resource>
#include <unordered_map>
#define SEXTET_STD_POOL_RESOURCE 1
namespace sextet::pmr::detail {
namespace lib = std::pmr;
template <class K, class V, class H, class E>
using unordered_map = std::pmr::unordered_map<K, V, H, E>;
}  // namespace sextet::pmr::detail
#else
#include <experimental/memory_resource>
#include <experimental/unordered_map>
#define SEXTET_STD_POOL_RESOURCE 0
namespace sextet::pmr::detail {
namespace lib = std::experimental::pmr;
template <class K, class V, class H, class E>
using unordered_map = std::experimental::pmr::unordered_map<K, V, H, E>;
}  // namespace sextet::pmr::detail
#endif

namespace sextet::pmr {

using memory_resource = detail::lib::memory_resource;

// A block given back is kept on a list of its size and alignment and handed out again for the
// same request; nothing returns to the heap before the pool ends. Enough for node tables,
// whose requests come in a few sizes. One thread at a time.
class ReusingPool final : public memory_resource {
public:
    ReusingPool() = default;
    ReusingPool(const ReusingPool&) = delete;
    ReusingPool& operator=(const ReusingPool&) = delete;
    ~ReusingPool() override { release(); }

    void release() {
        for (const Owned& o : owned_) ::operator delete(o.block, std::align_val_t(o.align));
        owned_.clear();
        free_.clear();
    }
    std::size_t blocksFromHeap() const { return owned_.size(); }

private:
    struct Owned {
        void* block;
        std::size_t align;
    };
    struct FreeList {
        std::size_t size, align;
        void* head;
    };
    // A kept block holds the link to the next one.
    static std::size_t sizeFor(std::size_t bytes) { return std::max(bytes, sizeof(void*)); }
    static std::size_t alignFor(std::size_t align) { return std::max(align, alignof(void*)); }
    FreeList* listFor(std::size_t size, std::size_t align) {
        for (FreeList& l : free_)
            if (l.size == size && l.align == align) return &l;
        return nullptr;
    }

    void* do_allocate(std::size_t bytes, std::size_t requested) override {
        const std::size_t size = sizeFor(bytes), align = alignFor(requested);
        if (FreeList* l = listFor(size, align); l && l->head) {
            void* block = l->head;
            l->head = *static_cast<void**>(block);
            return block;
        }
        owned_.reserve(owned_.size() + 1);   // before the block, so a full list cannot leak it
        void* block = ::operator new(size, std::align_val_t(align));
        owned_.push_back({block, align});
        return block;
    }
    void do_deallocate(void* block, std::size_t bytes, std::size_t requested) override {
        const std::size_t size = sizeFor(bytes), align = alignFor(requested);
        FreeList* l = listFor(size, align);
        if (!l) l = &free_.emplace_back(FreeList{size, align, nullptr});
        *static_cast<void**>(block) = l->head;
        l->head = block;
    }
    bool do_is_equal(const memory_resource& other) const noexcept override { return this == &other; }

    std::vector<Owned> owned_;
    std::vector<FreeList> free_;
};

#if SEXTET_STD_POOL_RESOURCE
using unsynchronized_pool_resource = std::pmr::unsynchronized_pool_resource;
#else
using unsynchronized_pool_resource = ReusingPool;
#endif

template <class K, class V, class H = std::hash<K>, class E = std::equal_to<K>>
using unordered_map = detail::unordered_map<K, V, H, E>;

}  // namespace sextet::pmr
