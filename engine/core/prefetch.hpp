#pragma once
// Asking the cache for memory ahead of its use: a walk over a large scene otherwise waits on
// memory at every member it reaches through a pointer.
#include <cstddef>
#include <cstdint>

namespace sextet {

inline constexpr std::size_t kCacheLine = 64;

// Every cache line of the `bytes` bytes from `p` on. Only a hint: `p` need not point anywhere
// valid, so the lines are reached by address, not by pointer arithmetic.
inline void prefetchBytes(const void* p, std::size_t bytes) {
    const auto base = reinterpret_cast<std::uintptr_t>(p);
    for (std::size_t at = 0; at < bytes; at += kCacheLine) __builtin_prefetch(reinterpret_cast<const void*>(base + at));
}

}  // namespace sextet
