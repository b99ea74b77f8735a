#pragma once
// The camera's cue at the end of a run: its first child's animator gets "GameOver", and the
// child shakes while that state plays.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/random.hpp"
#include "engine/math/math.hpp"
#include "games/dovrak/events.hpp"

namespace sextet::dovrak {

class CameraController final : public Component {
public:
    Ref<GameObject> player;
    bool isGameOver = false;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void onGameOver();
    Connection listener_;
};

// Jitters its object around its resting place while its animator is in `state`.
class CameraShake final : public Component {
public:
    std::string state = "GameOver";
    float amplitude = 0.18f;   // world units at the start of the state, fading to none

protected:
    void start() override;
    void lateUpdate() override;

private:
    Vec3 rest_{0, 0, 0};
    Rng rng_{0xca3e7aULL};
};

}  // namespace sextet::dovrak
