#pragma once
// The turret: follows the finger (or Left/Right) along the near end of the lane, fires balls
// from every muzzle of its gun on the shooting-speed timer, and breaks when a box reaches it.
#include "engine/audio/audio.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/resources.hpp"
#include "engine/math/math.hpp"
#include "engine/math/pacing.hpp"
#include "engine/render/material.hpp"

namespace sextet::brakka {

class Player final : public Component {
public:
    Template ball_0, ball_1, ball_2;
    Template effectBox;                 // shown when the turret breaks
    Ref<GameObject> spawnBallplace;     // the chosen gun; its children are the muzzles
    Vec3 standardDirection{0, 0, 10};
    Vec3 bonusDirectionL{-2, 0, 10};
    Vec3 bonusDirectionR{2, 0, 10};
    float endRightMove = 2.65f;
    float speedMove = 1.5f;             // drag gain
    // The turret eases toward where the drag puts it, most of the way in this many seconds
    // (whatever the frame rate), so a jump of the pointer does not spray a stream across.
    float followSeconds = 0.05f;
    float keySpeed = 6.0f;              // units per second under Left/Right
    Cadence nextShoot;                  // the next shot, a shot interval after the last one was due
    float timeSpawnBall = 0.4f;
    // The interval 0 of the top levels is a shot every frame at 60 fps: 60 a second.
    static constexpr float kShortestInterval = 1.0f / 60.0f;
    bool canDestroyPlayer = true;
    Vec3 TempPos{0, 0, 0}, targetPos{0, 0, 0}, tempX{0, 0, 0};
    ClipRef shotClip;

    float setBallTime(float multiply);
    // `late`: seconds since the shot fell due, which the balls have already flown.
    void SpawnBall(const Vec3& direction, float late = 0);
    void InstantiateBall(const Vec3& position, const Vec3& direction, float late = 0);
    void move();

protected:
    void start() override;
    void update() override;
    void onCollisionEnter(Collision& collision) override;
    void onTriggerEnter(Collider& other) override;   // the guard line across the lane

private:
    Vec3 fingerPoint() const;
    void steerByKeys();
    void breakApart();
    void fire();
    void boxReached(GameObject& box);
    const Template& ballTemplate() const;
    void follow();
    bool dragging_ = false;
    bool following_ = false;
    float followX_ = 0;   // where the drag last put the turret
    std::shared_ptr<Material> ballMaterial_;
};

}  // namespace sextet::brakka
