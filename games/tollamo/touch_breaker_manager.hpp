#pragma once
// Taps: every touch that begins hits every circle within the tap radius. Also owns the tap
// upgrade's level, its damage and the price of its next level.
#include <vector>

#include "engine/core/core.hpp"
#include "games/common/scene_singleton.hpp"
#include "games/tollamo/rules/number.hpp"
#include "games/tollamo/rules/play.hpp"

namespace sextet::tollamo {

class HitCircle;

class TouchBreakerManager final : public SceneSingleton<TouchBreakerManager> {
public:
    Number value;   // damage of one tap at the current tap level
    float baseValue = 1;
    int baseValueType = 0;
    float damageIncreaseMultiplier = 1.25f;
    float priceBaseValue = 1;
    int priceBaseValueType = 0;
    float priceIncreaseMultiplier = 1.25f;
    float clickDistanceMinimumValue = 5;   // hundredths of the screen height; pixels after start
    int level = 0;                         // the saved game sets it (1 on a first visit)
    int savedLevel = 0;
    Template hitEffect;

    // One tap at a screen position, in pixels.
    void ClickBreak(Vec2 pos);
    Number getCurrentLevelDamageNumber() const;
    Number getNextLevelPriceNumber() const;
    void IncreaseLevel() { ++level; }

protected:
    void start() override;
    void update() override;

private:
    Routine CheckLevelIncrease();
    GrowthLine damageLine() const { return {baseValue, baseValueType, damageIncreaseMultiplier}; }
    GrowthLine priceLine() const { return {priceBaseValue, priceBaseValueType, priceIncreaseMultiplier}; }
    std::vector<HitCircle*> snapshot_;
};

}  // namespace sextet::tollamo
