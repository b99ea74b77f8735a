#pragma once
// Slow motion at level-ups: the time scale drops for some real seconds, with a sound in and out.
#include "engine/audio/audio.hpp"
#include "engine/core/object.hpp"
#include "games/common/scene_singleton.hpp"

namespace sextet::vindrel {

class SlowMotion final : public SceneSingleton<SlowMotion, SingletonRule::FoundOnFirstUse> {
public:
    float SlowTarget = 0.3f;
    float slowTimeAllowed = 2.0f;
    Ref<AudioSource> Source;
    ClipRef SlowInAudio, SlowOutAudio;
    float currentSlowMo = 0;
    bool isAuto = false;

    static constexpr int kEndShake = 3;

    void DoSlow(float duration, float timeScale, bool shake);

protected:
    void onDisable() override;

private:
    Routine slow(float duration, float timeScale, bool shake);
    void play(const ClipRef& clip);
    RoutineHandle routine_;
};

}  // namespace sextet::vindrel
