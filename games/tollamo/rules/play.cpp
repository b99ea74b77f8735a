/*
 * Computes circle placement, hit results, damage colours, growth values and prices from the
 * arguments alone, keeping no state between calls. Amounts are Numbers, and the code leans on Sum
 * returning false once a subtraction reaches zero: applyHit reads that as a broken circle,
 * canAfford as too few points. Single prices come from AssignValue, while bulkPurchase steps a
 * PriceWalk along the same curve, so the two must keep the same growth levels and rounding.
 */
#include "games/tollamo/rules/play.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sextet::tollamo {
namespace {

// With nothing taken yet this is the largest float, so the first draw passes any ordinary minimum
// distance.
float nearestDistance(const Vec3& p, std::span<const Vec3> taken) {
    float best = std::numeric_limits<float>::max();
    for (const Vec3& q : taken) best = std::min(best, distance(p, q));
    return best;
}

}  // namespace

Vec3 randomInbound(const FieldBounds& b, float inset, float minDistance, std::span<const Vec3> taken,
                   const std::function<float(float, float)>& uniform, int maxDraws) {
    Vec3 best{0, 0, 0};
    // Below any real distance, so the first refused draw is already kept as a fallback.
    float bestDistance = -1;
    for (int draw = 0; draw < std::max(1, maxDraws); ++draw) {
        const Vec3 p{uniform(b.left + inset, b.right - inset), uniform(b.bottom + inset, b.top - inset), 0};
        const float d = nearestDistance(p, taken);
        if (d > minDistance) return p;
        if (d > bestDistance) {
            bestDistance = d;
            best = p;
        }
    }
    return best;
}

Number circleValue(float baseValue, int baseValueType, int level, float multiplier) {
    Number n;
    n.AssignValue(baseValue, baseValueType, static_cast<float>(level), multiplier, kCircleGrowth);
    return n;
}

HitOutcome applyHit(Number& value, const Number& hit) {
    // Sum leaves 0 behind on a shortfall, so the remainder is copied first: a hit of 8 on 5 pays 5
    // and breaks the circle, as does a hit of exactly 5.
    const Number before = value;
    if (value.Sum(hit, true)) return {hit, false};
    return {before, true};
}

bool damageColor(const RampColors& ramp, const Number& startingValue, const Number& value, Color& out,
                 float& lerpVal) {
    Number damageTaken = startingValue;
    damageTaken.Sum(value, true);
    const Number colorLerper = damageTaken.Divide(startingValue);
    // Damage of 0.5k on a full value of 2k is normalised to 500 at exponent 0, so the colour holds
    // until the damage reaches 1k.
    if (damageTaken.valueType < startingValue.valueType) return false;
    float t = 4 * colorLerper.value;
    // A starting value of 0 divides zero by zero, and the NaN ends here.
    if (!std::isfinite(t)) return false;
    Color from = ramp.base, to = ramp.mid1;
    // Each quarter of damage moves one colour on. With 60 of 100 taken t is 2.4, and the two steps
    // leave 0.4 of the way from mid2 to mid3.
    if (t >= 1) {
        from = ramp.mid1;
        to = ramp.mid2;
        t -= 1;
    }
    if (t >= 1) {
        from = ramp.mid2;
        to = ramp.mid3;
        t -= 1;
    }
    lerpVal = t;
    out = lerp(from, to, t);
    return true;
}

float tapRadiusPixels(float clickDistanceMinimumValue, int screenHeight) {
    // The integer division comes first: a height of 1080 counts as 10, not 10.8.
    return clickDistanceMinimumValue * static_cast<float>(screenHeight / 100);
}

Number tapDamage(const GrowthLine& d, int level) {
    Number n;
    n.AssignValue(d.baseValue, d.baseValueType, static_cast<float>(level), d.multiplier, kTapDamageGrowth);
    return n;
}

Number tapPrice(const GrowthLine& p, int level) {
    Number n;
    n.AssignValue(p.baseValue, p.baseValueType, static_cast<float>(level), p.multiplier, kPriceGrowth);
    return n;
}

Number ballDamage(const GrowthLine& d, int level, bool firstBall) {
    Number n;
    n.AssignValue(d.baseValue, d.baseValueType, static_cast<float>(level), d.multiplier,
                  firstBall ? kFirstBallGrowth : kPriceGrowth);
    return n;
}

Number ballPrice(const GrowthLine& p, int level, bool firstBall, int mod) {
    int growthLevel = level + mod;
    // Growth levels 0 and 1 both give the base price, so skipping 1 keeps a ball from costing the
    // base at level 0 and again at level 1.
    if (level >= 1 && !firstBall) ++growthLevel;
    Number n;
    n.AssignValue(p.baseValue, p.baseValueType, static_cast<float>(growthLevel), p.multiplier, kPriceGrowth);
    return n;
}

int priceGrowthLevel(Upgrade item, int level) {
    // Must agree with ballPrice at mod 0, or bulk and single purchases would charge differently.
    return item == Upgrade::Ball && level >= 1 ? level + 1 : level;
}

// AssignValue multiplies level - 1 times, renormalising after each step; levels of 1 or less
// keep the base.
PriceWalk::PriceWalk(const GrowthLine& p, int growthLevel)
    : value_(p.baseValue), type_(p.baseValueType), multiplier_(p.multiplier) {
    while (growth_ < growthLevel) next();
}

void PriceWalk::next() {
    if (++growth_ <= 1) return;
    value_ = multiplier_ * value_;
    while (value_ > Number::kValueLimit) {
        value_ /= 1000.0f;
        ++type_;
    }
}

Number PriceWalk::price() const {
    // Sum rounds at exponent 0, but value_ stays unrounded for the next step. From base 10 at
    // 1.25, 12.5 is priced 12 and the next 15.625 is priced 16; stepping from 12 would give 15.
    Number n;
    n.Sum(Number(value_, type_), false, true);
    return n;
}

Bulk bulkPurchase(Upgrade item, const GrowthLine& price, int level, int count, const Number& points) {
    if (item == Upgrade::FirstBall && level == 0) return {1, Number(0, 0)};
    PriceWalk walk(price, priceGrowthLevel(item, level));
    // The cost starts as the next level's price, which is what remains when kBuyMax can afford
    // nothing.
    Bulk out{0, walk.price()};
    Number total(0, 0);
    const int want = count == kBuyMax ? kMaxBulkLevels : std::clamp(count, 1, kMaxBulkLevels);
    for (int k = 0; k < want; ++k) {
        while (walk.growthLevel() < priceGrowthLevel(item, level + k)) walk.next();
        Number more = total;
        more.Sum(walk.price());
        // For a ball at level 0 with base 100, multiplier 1.25 and 230 points, 100 and 125 fit,
        // and adding 156 makes 381, so two levels are bought for 225.
        if (count == kBuyMax && !canAfford(points, more)) break;
        total = more;
        out.levels = k + 1;
    }
    if (count != kBuyMax && !canAfford(points, total)) {
        out.levels = 0;
        out.cost = total;   // what the whole step would cost
        return out;
    }
    if (out.levels > 0) out.cost = total;
    return out;
}

float headingDegrees(Vec2 velocity) {
    if (velocity.x > 0) return 90;
    if (velocity.x < 0) return 270;
    return 0;
}

bool canAfford(const Number& points, const Number& price) {
    // The extra 1 turns an exact balance into a remainder above zero: 50 points against 50 leave 1
    // and pass, against 51 they leave 0 and fail.
    Number test(1, 0);
    test.Sum(points);
    return test.Sum(price, true);
}

}  // namespace sextet::tollamo
