#pragma once
// Bonus pick-ups sliding down the lane with the boxes, their spin, and the clear-all sweeper.
#include "engine/core/component.hpp"
#include "engine/math/math.hpp"

namespace sextet::brakka {

// A pick-up: its kind is drawn once; it takes effect only on the turret and is lost on any
// other contact.
class BonusScript final : public Component {
public:
    int whichBonus = 0;
    float speedBonus = 0;
    Vec3 tempRb{0, 0, 1};   // up the lane: the reverse of its launch velocity

    static constexpr float kBehindTheTurret = -6;   // a missed pick-up leaves the lane here

protected:
    void onEnable() override;
    void start() override;
    void update() override;
    void onCollisionEnter(Collision& collision) override;

private:
    void begin();           // on its first frame, and on the first after each reuse
    bool beginDue_ = false;
};

class RotateBonus final : public Component {
protected:
    void update() override;
};

// The sweeper the clear-all effect sends along the lane: whatever box or pick-up it touches goes.
class DestroyBox final : public Component {
protected:
    void onCollisionEnter(Collision& collision) override;
};

}  // namespace sextet::brakka
