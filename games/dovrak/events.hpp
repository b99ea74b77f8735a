#pragma once
// The game-over broadcast. Listeners live for the whole process (it is class-level state), so
// every component that listens keeps the Connection as a member and drops it in onDisable.
#include "engine/core/signal.hpp"

namespace sextet::dovrak {

class Events {
public:
    static inline Signal<> GameOverEvent{"Dovrak game-over listener"};
    static void CallGameOver() { GameOverEvent.emit(); }
};

}  // namespace sextet::dovrak
