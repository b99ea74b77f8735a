#include "games/tollamo/advert_pause.hpp"

#include "ads/ad_manager.hpp"

namespace sextet::tollamo {

void AdvertPause::update() {
    const ADManager* ads = ADManager::instance();
    const bool onScreen = ads && ads->videoOnScreen();
    if (onScreen && !holding_) hold();
    else if (!onScreen && holding_) release();
}

void AdvertPause::hold() {
    holding_ = true;
    timeScale_ = Time::timeScale();
    Time::setTimeScale(0);
}

void AdvertPause::release() {
    if (!holding_) return;
    holding_ = false;
    if (pauseCard && pauseCard->showing()) {
        // The card came up during the video and took the stopped clock for the game's own:
        // it must go back to the game's pace when the player continues.
        pauseCard->Continue();
        Time::setTimeScale(timeScale_);
        pauseCard->Pause();
        return;
    }
    Time::setTimeScale(timeScale_);
}

bool gameFrozen() { return Time::timeScale() == 0; }

}  // namespace sextet::tollamo
