#pragma once
// A seam for tests: makes the storage layer's system calls fail as a sick disk would. Every
// open, read, stat, temporary-file creation, write, sync, close and rename of the file and
// data-folder code counts as one call, on any thread.
#include <cstdint>

namespace sextet {

struct FileFault {
    std::int64_t failAt = -1;   // the call (0 = the next one) that fails; negative: none
    int error = 0;              // the errno it fails with (EIO, ENOSPC, EACCES, ...)
    bool persistent = false;    // every call from then on fails too
};

// Starts counting calls from zero under the new fault; FileFault{} stops injecting.
void injectFileFault(FileFault fault);
// File calls since the last injectFileFault (a test learns a run's calls from a clean run).
std::int64_t fileCallsCounted();

namespace detail {
// True (with errno set) if this file call is one to fail; the calls above go through it.
bool fileCallFails();
}  // namespace detail

}  // namespace sextet
