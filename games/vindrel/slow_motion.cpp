#include "games/vindrel/slow_motion.hpp"

#include "engine/core/time.hpp"
#include "games/vindrel/events.hpp"
#include "games/vindrel/game_manager.hpp"
#include "games/vindrel/shaker.hpp"

namespace sextet::vindrel {

void SlowMotion::DoSlow(float duration, float timeScale, bool shake) {
    stopRoutine(routine_);
    publish(events::OnSlowMotion{duration});
    if (!gameObject().activeInHierarchy()) return;
    routine_ = startRoutine(slow(duration, timeScale, shake));
}

void SlowMotion::onDisable() {
    // Routines stop with the component; the time scale must not stay slowed.
    if (isAuto) Time::setTimeScale(1.0f);
    isAuto = false;
}

void SlowMotion::play(const ClipRef& clip) {
    if (Source && clip && soundOn()) Source->playOneShot(clip);
}

Routine SlowMotion::slow(float duration, float timeScale, bool shake) {
    isAuto = true;
    play(SlowInAudio);
    currentSlowMo = timeScale;
    Time::setTimeScale(timeScale);
    co_await WaitSecondsRealtime{duration};
    // Paused meanwhile: the run comes back at full speed when the pause ends.
    auto* gm = GameManager::instance();
    if (gm && gm->isPause) gm->setResumeScale(1.0f);
    else Time::setTimeScale(1.0f);
    currentSlowMo = 1.0f;
    play(SlowOutAudio);
    isAuto = false;
    if (shake)
        if (auto* shaker = Shaker::findOrCreate()) shaker->Do(kEndShake);
}

}  // namespace sextet::vindrel
