#pragma once
// The two blocks: gestures set where they go, a damped spring takes them there, and a spike
// that touches either one ends the run.
#include "engine/audio/audio.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/resources.hpp"
#include "games/dovrak/events.hpp"
#include "games/dovrak/input_manager.hpp"
#include "games/dovrak/rules/pair.hpp"

namespace sextet::dovrak {

class PlayerController final : public Component {
public:
    Template explosionTemplate;
    ClipRef explosionClip;
    float Speed = 0;    // velocity state of the left block's smoothing
    float Speed1 = 0;   // and of the right block's
    Pair<Ref<GameObject>> playerTransform;   // first child left, second child right
    Ref<GameObject> connector;               // decoration between the blocks, may be absent
    Pair<float> currentX{0, 0};
    Pair<float> targetX{0, 0};
    float timeToMove = 0;   // smoothing time, follows the falling speed at the start
    Ref<AudioSource> source;

    // Sets the targets of a gesture and advances the smoothing by one frame.
    void Move(InputType input);
    // A spike touched a block (-1 left, 1 right; the value is not used).
    void Dead(int index);
    bool isDead() const { return dead_; }

protected:
    void start() override;
    void fixedUpdate() override;

private:
    bool dead_ = false;
};

class PlayerManager final : public Component {
public:
    InputManager* input = nullptr;   // on the same object
    bool gameOver = false;
    Ref<PlayerController> player;

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    Connection listener_;
};

}  // namespace sextet::dovrak
