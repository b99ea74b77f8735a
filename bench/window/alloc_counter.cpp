/*
 * Replaces the global operator new and delete for the whole executable, so that the throwing and
 * nothrow forms defined here reach allocate, which adds to a process-wide counter when the calling
 * thread has counting switched on. The switch is thread-local, while the counter and the optional
 * hook are shared atomics. The total is not reset here, so a caller measures a stretch of code by
 * subtracting two readings.
 */
#include "bench/window/alloc_counter.hpp"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace sextet::bench {
namespace {
std::atomic<std::uint64_t> allocations{0};
thread_local bool counting = false;
std::atomic<void (*)()> countHook{nullptr};

void counted() {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (auto* hook = countHook.load(std::memory_order_relaxed)) {
        // Left on, a hook that allocates would come back through counted and recurse.
        counting = false;   // the hook may allocate; that is not the frame's
        hook();
        counting = true;
    }
}

void* allocate(std::size_t size, std::size_t align) {
    if (counting) counted();
    // malloc(0) may return null, which the check below would take for a failure.
    if (size == 0) size = 1;
    // aligned_alloc gets a multiple of the alignment: 100 bytes at 64 become (100 + 63) / 64 * 64
    // = 128. Plain new passes 0 and takes malloc.
    void* p = align > alignof(std::max_align_t) ? std::aligned_alloc(align, (size + align - 1) / align * align)
                                                : std::malloc(size);
    if (!p) throw std::bad_alloc();
    return p;
}
}  // namespace

void AllocCounter::countThisThread(bool on) { counting = on; }
std::uint64_t AllocCounter::count() { return allocations.load(std::memory_order_relaxed); }
void AllocCounter::onCount(void (*hook)()) { countHook.store(hook, std::memory_order_relaxed); }

}  // namespace sextet::bench

using sextet::bench::allocate;

void* operator new(std::size_t n) { return allocate(n, 0); }
void* operator new[](std::size_t n) { return allocate(n, 0); }
void* operator new(std::size_t n, std::align_val_t a) { return allocate(n, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return allocate(n, static_cast<std::size_t>(a)); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    // An exception leaving a noexcept function would end the program, so failure becomes null.
    try { return allocate(n, 0); } catch (...) { return nullptr; }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try { return allocate(n, 0); } catch (...) { return nullptr; }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
