#pragma once
// Counts heap allocations made through operator new on the threads that ask for it. Linking
// alloc_counter.cpp into an executable replaces the global operator new there; other threads
// (the software rasteriser, the audio device, the save writer) are not counted.
#include <cstdint>

namespace sextet::bench {

class AllocCounter {
public:
    static void countThisThread(bool on);   // start or stop counting this thread's allocations
    static std::uint64_t count();           // allocations counted so far, on every counting thread
    // Called on each counted allocation (on the allocating thread, counting paused meanwhile), so
    // a test can tell where it came from; null for none.
    static void onCount(void (*hook)());
};

}  // namespace sextet::bench
