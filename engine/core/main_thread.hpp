#pragma once
// Work handed to the main thread from other threads; drained once per frame.
#include <functional>

namespace sextet {

class MainThread {
public:
    static void post(std::function<void()> work);   // thread-safe
    static bool isMainThread();
    static void drain();                            // main thread only (the engine calls it)
    static void discardPending();                   // an ending engine drops work meant for it
};

}  // namespace sextet
