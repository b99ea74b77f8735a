#pragma once
// The bonus effects' flags, read by the turret, the balls and the box field.
#include "engine/core/component.hpp"

namespace sextet::brakka {

class BonusManager final : public Component {
public:
    static BonusManager* INSTANCE;
    static bool bonusVector;          // double shot
    static bool bonusDamageBall;      // quad damage
    static bool bonusSlow;
    static bool bonusSpeedBall;
    static bool bonusDestroyAllBox;   // clear-all
    static float slowOn;              // box speed while slowed

    static bool getbonusVector() { return bonusVector; }
    static bool getbonusDamageBall() { return bonusDamageBall; }
    static bool getbonusSlow() { return bonusSlow; }
    static bool getbonusSpeedBall() { return bonusSpeedBall; }
    static bool getbonusDestroyAllBox() { return bonusDestroyAllBox; }

    // The speed boxes, pick-ups and floor move with: the slow value while slowed.
    static float laneSpeed();
    static void clearFlags();

protected:
    void awake() override;
    void onDestroy() override;
};

}  // namespace sextet::brakka
