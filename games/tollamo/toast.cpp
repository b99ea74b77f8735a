/*
 * Shows one line of text at full alpha, then fades it out.
 */
#include "games/tollamo/toast.hpp"

namespace sextet::tollamo {

void Toast::start() {
    if (group) group->alpha = 0;
}

void Toast::show(const std::string& text) {
    if (label) label->text = text;
    // Without this, an earlier fade would go on lowering the alpha of the new text.
    stopRoutine(running_);
    running_ = startRoutine(fade());
}

Routine Toast::fade() {
    if (group) group->alpha = 1;
    co_await WaitSeconds{kShowSeconds};
    for (float t = 0; t < 1;) {
        t += Time::deltaTime() / kFadeSeconds;
        if (group) group->alpha = 1 - Mathf::clamp01(t);
        co_await WaitNextFrame{};
    }
}

}  // namespace sextet::tollamo
