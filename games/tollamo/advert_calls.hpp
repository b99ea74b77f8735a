#pragma once
// How Tollamo's buttons use a rewarded-video slot: show its video (or learn that none is
// ready), then always request the next one; a failure is logged, never thrown at the player.
#include "ads/ad_manager.hpp"
#include "engine/core/guarded_call.hpp"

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

}  // namespace sextet::tollamo
