#pragma once
// A bought ball: dormant until its level first reaches 1, then bouncing at a steady speed
// and damaging every circle it touches.
#include <string>
#include <vector>

#include "engine/core/core.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/render/render.hpp"
#include "games/common/scene_singleton.hpp"
#include "games/tollamo/rules/number.hpp"
#include "games/tollamo/rules/play.hpp"

namespace sextet::tollamo {

class Ball final : public Component {
public:
    static constexpr float kResetDistance = 20;
    static constexpr float kVerticalHeading = 10;   // degrees

    std::string name = "Null";
    Number value;   // damage of one contact at the current level
    float baseValue = 1;
    int baseValueType = 0;
    float priceBaseValue = 1;
    int priceBaseValueType = 0;
    float damageIncreaseMultiplier = 1.25f;
    float priceIncreaseMultiplier = 1.25f;
    Ref<Rigidbody2D> rigid;
    float speed = 6.5f;
    int ballIndex = 0;
    Ref<SpriteRenderer> spriteRenderer;
    Ref<CircleCollider2D> circleCollider;
    float minVelocity = 5.5f, maxVelocity = 7.5f;
    bool active = false;
    int savedLevel = 0;
    Vec3 startingPosition{0, 0, 0};
    // The heading of the look along the velocity, 0..360 degrees (90 or 270 unless the ball
    // moves straight up or down). Kept here rather than turning the flat picture edge-on.
    float heading = 90;

    void LoadBall(const Vec3& pos, const Vec2& power);
    void IncreaseLevel();
    Number getNextLevelPriceNumber(int mod = 0) const;
    Number getCurrentLevelDamageNumber(int mod = 0) const;
    // The damage of one contact at the level bought, already before `value` catches up.
    Number damageAtBoughtLevel() const;
    void AssignValues();
    void Shot();

protected:
    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;

private:
    Routine ListenForActivation();
    Routine CheckLevelIncrease();
    int currentLevel() const;
    GrowthLine damageLine() const { return {baseValue, baseValueType, damageIncreaseMultiplier}; }
    GrowthLine priceLine() const { return {priceBaseValue, priceBaseValueType, priceIncreaseMultiplier}; }
};

class BallsContainer final : public SceneSingleton<BallsContainer> {
public:
    std::vector<Ball*> balls;   // in button order; index = ballIndex
};

}  // namespace sextet::tollamo
