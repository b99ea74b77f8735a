#include "shell/components/fps_display.hpp"

#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/graphic.hpp"

namespace sextet::shell {

std::string FpsDisplay::format(float framesPerSecond) {
    // std::lround rounds halves away from zero, as the "0." number format does.
    return std::to_string(std::lround(framesPerSecond)) + " FPS";
}

void FpsDisplay::awake() {
    text = getComponent<ui::Text>();
    if (!text) Log::warning("FpsDisplay on '", name(), "' has no Text to write to");
}

void FpsDisplay::start() { startRoutine(measure()); }

// Waits on real time so the rate keeps coming while the game is paused or slowed.
Routine FpsDisplay::measure() {
    for (;;) {
        const int frames0 = Time::frameCount();
        const float time0 = Time::realtimeSinceStartup();
        co_await WaitSecondsRealtime{updateFrequency};
        const float elapsed = Time::realtimeSinceStartup() - time0;
        if (elapsed > 0 && text) text->text = format(static_cast<float>(Time::frameCount() - frames0) / elapsed);
    }
}

}  // namespace sextet::shell
