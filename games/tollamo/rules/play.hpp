#pragma once
// Tollamo's rules that need no runtime: circle placement, hits and their pay, the damage
// colour ramp, tap and ball values and prices, affordability. No runtime header here.
#include <functional>
#include <span>

#include "engine/math/math.hpp"
#include "games/tollamo/rules/number.hpp"

namespace sextet::tollamo {

// ---- Circles -----------------------------------------------------------------------------

struct FieldBounds {
    float left = -3, right = 3, top = 3, bottom = -3;
};

// A spawn point inside the bounds less `inset`, farther than `minDistance` from every point
// in `taken`. `uniform(a, b)` draws a float in [a, b]. After `maxDraws` refused draws the
// draw farthest from the others is taken, so a crowded field never stalls a frame.
inline constexpr int kMaxPlacementDraws = 200;
Vec3 randomInbound(const FieldBounds& bounds, float inset, float minDistance, std::span<const Vec3> taken,
                   const std::function<float(float, float)>& uniform, int maxDraws = kMaxPlacementDraws);

// The hit points of a circle at a game level (5 x 1.5^(level - 1) by default).
Number circleValue(float baseValue, int baseValueType, int level, float multiplier);

// What one hit pays: the hit itself while the circle survives, else what it still had.
struct HitOutcome {
    Number paid;
    bool broken = false;
};
// Subtracts `hit` from `value` (a shortfall leaves 0).
HitOutcome applyHit(Number& value, const Number& hit);

// The disc colour for the damage taken so far, or false when the colour stays as it is
// (damage still below the thousands-step of the full value, or a failed quotient).
struct RampColors {
    Color base, mid1, mid2, mid3;
};
bool damageColor(const RampColors& ramp, const Number& startingValue, const Number& value, Color& out,
                 float& lerpVal);

// The tap radius in pixels: hundredths of the screen height, in whole hundredths.
float tapRadiusPixels(float clickDistanceMinimumValue, int screenHeight);

// ---- Tap upgrade and balls ---------------------------------------------------------------

struct GrowthLine {
    float baseValue = 1;
    int baseValueType = 0;
    float multiplier = 1.25f;
};

// Damage of one tap at tap level L (kind 1: the level itself below 40).
Number tapDamage(const GrowthLine& damage, int level);
// Price of the next tap upgrade from tap level L.
Number tapPrice(const GrowthLine& price, int level);
// Damage of one contact of a ball at level L; the first ball grows by kind 2.
Number ballDamage(const GrowthLine& damage, int level, bool firstBall);
// Price of a ball's next level from level L: the first ball's first level is free (the menu
// makes it so) and its later levels cost base x 1.25^(L - 1); any other ball base x 1.25^L.
Number ballPrice(const GrowthLine& price, int level, bool firstBall, int mod = 0);

// Several levels bought at once ("x10", "max"), each level at the price its own purchase has.
//
// The growth level of each purchase: the tap upgrade's price grows from its level L; a ball's
// from L, plus 1 from L >= 1 for any ball but the first (ballPrice). The first ball's level 0
// is free.
enum class Upgrade { Tap, FirstBall, Ball };
int priceGrowthLevel(Upgrade item, int level);

// The prices of successive growth levels, each exactly as AssignValue gives it, at one
// multiplication apiece.
class PriceWalk {
public:
    PriceWalk(const GrowthLine& price, int growthLevel);
    Number price() const;   // at the current growth level
    int growthLevel() const { return growth_; }
    void next();            // to the next growth level

private:
    float value_;
    int type_;
    float multiplier_;
    int growth_ = 0;
};

struct Bulk {
    int levels = 0;   // bought, 0 when the points do not reach
    Number cost;      // of those levels; of one level when none is bought
};
inline constexpr int kBuyMax = 0;            // `count` for as many as the points buy
inline constexpr int kMaxBulkLevels = 1000;  // one purchase buys no more
// `count` levels of the item from `level` (all or none), or with kBuyMax as many as `points`
// buy. The first ball's free level is bought alone.
Bulk bulkPurchase(Upgrade item, const GrowthLine& price, int level, int count, const Number& points);

// The heading (angle about the vertical axis, 0..360) of a look along a velocity in the x-y
// plane: 90 moving right, 270 moving left, 0 moving straight up or down (or not at all).
float headingDegrees(Vec2 velocity);

// Whether `points` buy `price`: points + 1 - price > 0, so an exact balance suffices and at
// exponents of 1 and more a price up to one point above the balance passes too.
bool canAfford(const Number& points, const Number& price);

}  // namespace sextet::tollamo
