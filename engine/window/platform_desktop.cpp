// The desktop: an OpenGL 3.3 core context and a loop that blocks, pacing itself to the cap.
#include <SDL.h>

#include <chrono>
#include <thread>

#include "engine/core/threading.hpp"
#include "engine/window/platform.hpp"

namespace sextet::platform {

void requestGlContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
}

const char* glContextName() { return "an OpenGL 3.3 context"; }

bool hasDesktop() { return true; }

void runLoop(Loop loop) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    double dt = 1.0 / 60.0;
    for (;;) {
        const Step step = loop.step(dt);
        if (step == Step::Stop) break;
        Threading::runSlices();
        if (step == Step::Idle) {
            // The app is in the background: no frames until it comes back.
            SDL_WaitEventTimeout(nullptr, 100);
            last = Clock::now();
            continue;
        }
        if (const int cap = loop.paceTo(); cap > 0) {
            auto budget = std::chrono::duration<double>(1.0 / cap);
            if (Clock::now() - last < budget) std::this_thread::sleep_until(last + budget);
        }
        auto now = Clock::now();
        dt = std::chrono::duration<double>(now - last).count();
        last = now;
    }
    if (loop.finished) loop.finished();
}

bool loopBlocks() { return true; }

double monotonicSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

SafeInsets safeAreaInsets() { return {}; }

}  // namespace sextet::platform
