#pragma once
// How Tollamo's buttons use a rewarded-video slot: show its video (or learn that none is
// ready), then always request the next one; a failure is logged, never thrown at the player.
#include <string>

#include "ads/ad_manager.hpp"
#include "engine/core/guarded_call.hpp"
#include "engine/ui/ui.hpp"

namespace sextet::tollamo {

inline void showThenRequest(void (ADManager::*display)(), void (ADManager::*request)(), const char* site) {
    ADManager* ads = ADManager::instance();
    if (!ads) return;
    guardedCall(
        [&] {
            (ads->*display)();
            (ads->*request)();
        },
        "Tollamo: ", site);
}

// Dims a video button and says why while its slot has no video to show; a press still asks
// for one (a slot never loads again by itself). `readyText` is the label with a video ready.
void showVideoAvailability(ADManager::Slot slot, ui::Button& button, ui::Text& label, const std::string& readyText);

}  // namespace sextet::tollamo
