/*
 * Answers time queries from the one clock the Engine holds, with time() and deltaTime() switching
 * to its fixed-step values while a fixed step runs.
 */
#include "engine/core/time.hpp"

#include "engine/core/detail/engine_internals.hpp"

namespace sextet {
namespace {
Engine::Clock& clock() { return Engine::get().clock(); }
}

float Time::time() {
    auto& c = clock();
    return static_cast<float>(c.inFixedStep ? c.fixedTime : c.time);
}
float Time::deltaTime() {
    // Gives 0 when no engine exists; the check must come before clock(), which goes through
    // Engine::get().
    if (!Engine::exists()) return 0.0f;
    auto& c = clock();
    return static_cast<float>(c.inFixedStep ? c.fixedDeltaTime : c.deltaTime);
}
float Time::unscaledTime() { return static_cast<float>(clock().unscaledTime); }
float Time::unscaledDeltaTime() { return static_cast<float>(clock().unscaledDeltaTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(clock().realtime); }
float Time::fixedTime() { return static_cast<float>(clock().fixedTime); }
float Time::fixedDeltaTime() { return static_cast<float>(clock().fixedDeltaTime); }
void Time::setFixedDeltaTime(float seconds) {
    // A zero or negative step is ignored and the previous one stays, whereas a negative time scale
    // is stored as 0.
    if (seconds > 0.0f) clock().fixedDeltaTime = seconds;
}
float Time::timeScale() { return static_cast<float>(clock().timeScale); }
void Time::setTimeScale(float scale) { clock().timeScale = scale < 0.0f ? 0.0f : scale; }
int Time::frameCount() { return static_cast<int>(clock().frameCount); }
bool Time::inFixedStep() { return clock().inFixedStep; }

std::chrono::system_clock::time_point Time::now() {
    // Without an engine, or with no wall clock injected, the system clock answers.
    if (Engine::exists() && clock().wallClock) return clock().wallClock();
    return std::chrono::system_clock::now();
}

}  // namespace sextet
