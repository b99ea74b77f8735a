#pragma once
// Whether this build runs work on threads of its own. The web build has none (threads there
// need SharedArrayBuffer, which needs server headers simple hosts cannot set): the saves'
// writer, the services' task runner, the sound synthesis and the audio opener then do the same
// work on the main thread, a slice at a time between frames, and the run loop calls
// runSlices() after each frame.
#include <cstdint>
#include <functional>

namespace sextet::Threading {

bool available();
// Tests run the single-thread modes on a build that has threads; set before the users start.
void setAvailableForTests(bool available);

// A slice does a little of its owner's work and returns; it stays registered until removed.
// Returns the id removeSlice takes. Main thread only, as are the slices.
std::uint64_t addSlice(std::function<void()> slice);
void removeSlice(std::uint64_t id);
// Runs every slice once (the run loop, between frames; a test, when it wants the work done).
void runSlices();

}  // namespace sextet::Threading
