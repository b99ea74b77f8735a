/*
 * Holds the shake presets, the rest pose and the state of the one shake that may run at a time.
 */
#pragma once
// Camera shakes from presets.
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/math/math.hpp"
#include "games/common/scene_singleton.hpp"

namespace sextet::vindrel {

class Shaker final : public SceneSingleton<Shaker, SingletonRule::FoundOnFirstUse> {
public:
    struct Info {
        std::string Name = "Shake Name";
        float ShakeDecay = 0.002f;      // per frame
        float ShakeIntensity = 0.02f;
        float ShakeAmount = 0.2f;
        float Delay = 0.0f;             // seconds
    };
    Ref<GameObject> ShakeObject;
    Vec3 originPosition{0, 0, 0};
    Quat originRotation{1, 0, 0, 0};
    // Current strength, lowered every frame; a new shake sets it only after its delay.
    float shakeIntensity = 0;
    std::vector<Info> ShakePresets;

    void Do() { Do(0); }
    void Do(int index);   // an index without preset logs once and shakes nothing
    void Do(const Info& info);
    // Already true during a shake's delay, before anything moves.
    bool shaking() const { return running_; }

protected:
    void start() override;

private:
    // Takes its Info by value because the coroutine outlives the call, and a reference could
    // dangle across a wait.
    Routine shake(Info info);
    RoutineHandle routine_;
    bool running_ = false;
    bool warned_ = false;
};

}  // namespace sextet::vindrel
