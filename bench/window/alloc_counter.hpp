#pragma once
// Counts heap allocations made on the threads that ask for it: operator new, malloc, calloc,
// realloc and the aligned forms. Linking alloc_counter.cpp into an executable replaces the
// global operator new there and puts counting malloc and friends in front of the C library's
// (or a sanitizer's), so calls from shared libraries are seen too. Other threads (the software
// rasteriser, the audio device, the save writer) are not counted.
//
// Each counted allocation is told apart by whose code made it: this executable's (the C and
// C++ runtimes working for it included, such as a std::string growing) or a shared library's
// (the GL driver, the windowing system, a physics library), by the first frame of the stack
// that is neither the counter nor a runtime.
#include <cstdint>

namespace sextet::bench {

struct LibraryCount {
    const char* name = "";   // the library's file name
    std::uint64_t count = 0;
};

class AllocCounter {
public:
    static void countThisThread(bool on);   // start or stop counting this thread's allocations
    static std::uint64_t count();           // allocations counted so far, on every counting thread
    static std::uint64_t countInLibraries();   // those of them made by shared libraries' code
    // The libraries that allocated, most allocations first; returns how many were written.
    static int libraries(LibraryCount* out, int most);
    // Called on each counted allocation (on the allocating thread, counting paused meanwhile), so
    // a test can tell where it came from; null for none.
    static void onCount(void (*hook)());
};

}  // namespace sextet::bench
