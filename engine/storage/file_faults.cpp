/*
 * Gives each guarded file call a number from one atomic counter and fails those the armed fault
 * selects.
 */
#include "engine/storage/file_faults.hpp"

#include <atomic>
#include <cerrno>

namespace sextet {
namespace {

std::atomic<std::int64_t> calls{0};
std::atomic<std::int64_t> failAt{-1};
std::atomic<int> failError{0};
std::atomic<bool> failPersistent{false};

}  // namespace

void injectFileFault(FileFault fault) {
    // Disarms first and arms last, so the new count and error are stored before failAt.
    failAt = -1;
    calls = 0;
    failError = fault.error;
    failPersistent = fault.persistent;
    failAt = fault.failAt;
}

std::int64_t fileCallsCounted() { return calls.load(); }

namespace detail {

bool fileCallFails() {
    const std::int64_t call = calls.fetch_add(1, std::memory_order_relaxed);
    const std::int64_t at = failAt.load(std::memory_order_relaxed);
    // With failAt 2, calls 0 and 1 pass, 2 fails, and later ones fail only if persistent.
    if (at < 0 || call < at || (call > at && !failPersistent.load(std::memory_order_relaxed))) return false;
    errno = failError.load(std::memory_order_relaxed);
    return true;
}

}  // namespace detail
}  // namespace sextet
