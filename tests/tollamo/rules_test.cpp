// Tollamo's pure rules: placement, hits and their pay, the damage colours, tap and ball values
// and prices, affordability.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "games/tollamo/rules/play.hpp"

namespace sextet::tollamo {
namespace {

// This text is rounded for display, so checks on tiny remainders and exact prices read value and
// valueType instead.
std::string text(const Number& n) { return std::string(n.numberString()); }

TEST(TollamoHits, PayWhatTheCircleHadAtMost) {
    struct Row {
        Number hit;
        const char* left;
        const char* paid;
        bool broken;
    };
    const Row rows[] = {
        {Number(3, 0), "5 ", "3 ", false},
        {Number(9, 0), "0 ", "8 ", true},
        {Number(8, 0), "0 ", "8 ", true},   // exactly zero breaks
        {Number(1, 1), "0 ", "8 ", true},
    };
    for (const Row& r : rows) {
        // applyHit changes the value in place, so each row starts from a new circle: 5 x 1.5 =
        // 7.5, rounded to 8. A hit of 3 leaves 5 and pays 3; a hit of 9 leaves 0 and pays 8.
        Number value = circleValue(5, 0, 2, 1.5f);
        ASSERT_EQ(text(value), "8 ");
        const HitOutcome o = applyHit(value, r.hit);
        EXPECT_EQ(text(value), r.left) << text(r.hit);
        EXPECT_EQ(text(o.paid), r.paid) << text(r.hit);
        EXPECT_EQ(o.broken, r.broken) << text(r.hit);
    }
}

TEST(TollamoHits, ATinyRemainderAcrossExponentsKeepsTheCircle) {
    Number value(1, 1);
    const HitOutcome o = applyHit(value, Number(999.99f, 0));   // rounds to 1000: exactly 0
    EXPECT_TRUE(o.broken);
    // 1.0005k is 1000.5 points, so a hit of 1000 leaves about half a point. The raw value is
    // checked because the text could round it away.
    Number other(1.0005f, 1);
    EXPECT_FALSE(applyHit(other, Number(1000, 0)).broken);
    EXPECT_GT(other.value, 0.0f);
}

TEST(TollamoPlacement, KeepsItsDistanceAndStaysInside) {
    std::mt19937 gen(3);
    auto uniform = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(gen); };
    const FieldBounds bounds{-3.8f, 3.8f, 4.6f, -2.0f};
    std::vector<Vec3> placed;
    // Each new point is tested against those already placed. 0.7 is the margin to the edges, which
    // leaves x from -3.1 to 3.1 and y from -1.3 to 3.9; 1.0 is the least distance between points.
    for (int i = 0; i < 12; ++i) placed.push_back(randomInbound(bounds, 0.7f, 1.0f, placed, uniform));
    for (size_t i = 0; i < placed.size(); ++i) {
        EXPECT_GE(placed[i].x, bounds.left + 0.7f);
        EXPECT_LE(placed[i].x, bounds.right - 0.7f);
        EXPECT_GE(placed[i].y, bounds.bottom + 0.7f);
        EXPECT_LE(placed[i].y, bounds.top - 0.7f);
        for (size_t j = 0; j < i; ++j) EXPECT_GT(distance(placed[i], placed[j]), 1.0f) << i << " and " << j;
    }
}

TEST(TollamoPlacement, AFullFieldStopsAfterItsDrawsWithTheRoomiestPoint) {
    int draws = 0;
    float next = 0;
    // Every draw lands on taken ground except the third, which is the least crowded.
    auto uniform = [&](float, float) {
        ++draws;
        // Calls 5 and 6 are the x and y of the third draw. (0.5, 0.5) is 0.71 from the taken
        // origin, still short of the required 1.0, so no draw is accepted and all ten are spent.
        // The fake ignores the range it is given, so its values must lie inside the field.
        return (draws == 5 || draws == 6) ? 0.5f : next;
    };
    const std::vector<Vec3> taken{{0, 0, 0}};
    const Vec3 p = randomInbound({-1, 1, 1, -1}, 0, 1.0f, taken, uniform, 10);
    EXPECT_EQ(draws, 20);   // two per draw
    EXPECT_FLOAT_EQ(p.x, 0.5f);
    EXPECT_FLOAT_EQ(p.y, 0.5f);
}

TEST(TollamoColors, RampByShareOfDamage) {
    const RampColors ramp{{0, 0, 0, 1}, {0.4f, 0, 0, 1}, {0.8f, 0, 0, 1}, {1, 0, 0, 1}};
    struct Row {
        Number start, value;
        bool changes;
        float red;
    };
    // The share is (start - value) / start: 8 down to 6 is 0.25, hence mid1. 1.2k down to 200 has
    // lost 1000, a share of 0.83. Each ramp colour has its own red, so red alone tells them apart.
    const Row rows[] = {
        {Number(8, 0), Number(8, 0), true, 0.0f},      // undamaged: base
        {Number(8, 0), Number(6, 0), true, 0.4f},      // a quarter: mid1
        {Number(8, 0), Number(4, 0), true, 0.8f},      // half: mid2
        {Number(8, 0), Number(1, 0), true, 1.0f},      // past three quarters: mid3
        {Number(1.2f, 1), Number(201, 0), false, 0},   // 999 damage of 1.2k: below the step
        {Number(1.2f, 1), Number(200, 0), true, 1.0f}, // 1k of 1.2k: mid3
    };
    for (const Row& r : rows) {
        // No ramp colour has a 9, so an unchanged c shows that a false result wrote nothing.
        Color c{9, 9, 9, 9};
        float lerpVal = -1;
        EXPECT_EQ(damageColor(ramp, r.start, r.value, c, lerpVal), r.changes) << text(r.start) << text(r.value);
        if (r.changes) {
            EXPECT_NEAR(c.r, r.red, 1e-3f) << text(r.start) << " with " << text(r.value) << " left";
        } else {
            EXPECT_EQ(c.r, 9.0f);
        }
    }
}

TEST(TollamoTap, RadiusFromTheScreenHeight) {
    // The height is divided by 100 in whole numbers first: 1920 gives 19, times 5 is 95, and 960
    // gives 9 x 5 = 45. Below 100 pixels the radius is therefore zero.
    EXPECT_FLOAT_EQ(tapRadiusPixels(5, 1920), 95);
    EXPECT_FLOAT_EQ(tapRadiusPixels(5, 960), 45);
    EXPECT_FLOAT_EQ(tapRadiusPixels(5, 99), 0);
}

TEST(TollamoTap, DamageAndPriceByLevel) {
    const GrowthLine line{1, 0, 1.25f};
    struct Row {
        int level;
        const char* damage;
        const char* price;
    };
    // The price follows 1.25^(level - 1): level 10 gives 1.25^9 = 7.45, shown as 7. Damage is the
    // level itself up to 39 and joins the price curve at 40, a jump from 39 to 6.02k. Level 0
    // gives 1 for both.
    const Row rows[] = {
        {0, "1 ", "1 "}, {1, "1 ", "1 "}, {2, "2 ", "1 "}, {10, "10 ", "7 "},
        {39, "39 ", "4.81k"}, {40, "6.02k", "6.02k"}, {41, "7.52k", "7.52k"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(text(tapDamage(line, r.level)), r.damage) << r.level;
        EXPECT_EQ(text(tapPrice(line, r.level)), r.price) << r.level;
    }
}

TEST(TollamoBalls, PriceAndDamageSteps) {
    const GrowthLine price{50, 0, 1.25f};
    EXPECT_EQ(text(ballPrice(price, 0, false)), "50 ");
    // 50 x 1.25 = 62.5 shows as 62, and the next level's 78.125 as 78.
    EXPECT_EQ(text(ballPrice(price, 1, false)), "62 ");
    EXPECT_EQ(text(ballPrice(price, 2, false)), "78 ");
    EXPECT_EQ(text(ballPrice(price, 1, true)), "50 ");   // the first ball: base x 1.25^(L - 1)
    EXPECT_EQ(text(ballPrice(price, 2, true)), "62 ");
    const GrowthLine damage{1, 0, 1.25f};
    EXPECT_EQ(text(ballDamage(damage, 62, true)), "62 ");
    // With the flag true, damage equals the level up to 62; level 63 moves to 1.25^62, about 1.02
    // million. With it false the curve applies at low levels too: 5 x 1.25^2 = 7.8125.
    EXPECT_EQ(text(ballDamage(damage, 63, true)), "1.02m");
    EXPECT_EQ(text(ballDamage(damage, 0, true)), "1 ");
    EXPECT_EQ(text(ballDamage(GrowthLine{5, 0, 1.25f}, 3, false)), "8 ");   // 7.8125
}

TEST(TollamoBalls, AffordabilityWithItsOnePointTolerance) {
    struct Row {
        Number points, price;
        bool affordable;
    };
    // At exponent 1, 0.3 points short passes and 1.2 short fails. At exponent 0 a whole point
    // short is already too much: 49 does not buy 50.
    const Row rows[] = {
        {Number(50, 0), Number(50, 0), true},
        {Number(49, 0), Number(50, 0), false},
        {Number(0, 0), Number(1, 0), false},
        {Number(1.2345f, 1), Number(1.2348f, 1), true},   // up to one point short at exponent 1
        {Number(1.2345f, 1), Number(1.2357f, 1), false},
        {Number(3, 2), Number(2.9f, 2), true},
    };
    for (const Row& r : rows)
        EXPECT_EQ(canAfford(r.points, r.price), r.affordable) << text(r.points) << " for " << text(r.price);
}

// Several levels at once: each at the price its own purchase has, all or none for a count,
// as many as the points reach for "max".
TEST(TollamoBulk, EachLevelAtItsOwnPrice) {
    const GrowthLine tap{1, 0, 1.25f};
    const GrowthLine spark{50, 0, 1.25f};
    // Value and exponent are compared exactly, since equal texts could hide a walk drifting from
    // the single-level rule. The last level is 399, where 50 x 1.25^399 is beyond what a plain
    // float can hold.
    for (int level = 0; level < 400; level += 7) {
        for (Upgrade item : {Upgrade::Tap, Upgrade::FirstBall, Upgrade::Ball}) {
            const GrowthLine& line = item == Upgrade::Tap ? tap : spark;
            PriceWalk walk(line, priceGrowthLevel(item, level));
            const Number rule = item == Upgrade::Tap ? tapPrice(line, level) : ballPrice(line, level, item == Upgrade::FirstBall);
            EXPECT_EQ(walk.price().value, rule.value) << level;
            EXPECT_EQ(walk.price().valueType, rule.valueType) << level;
        }
    }
    struct Row {
        const char* what;
        Upgrade item;
        int level, count;
        Number points;
        int levels;
        const char* cost;
    };
    // When nothing is bought, the cost still shows what was asked for: all ten, or the next price
    // for max. Prices are rounded before they are added: 50 + 62 + 78 + 98 = 288, and the next,
    // 122, would pass 300.
    const Row rows[] = {
        {"x1 is the next price", Upgrade::Ball, 0, 1, Number(50, 0), 1, "50 "},
        {"x10 of Spark from 0: 50, 62, 78, 98, 122, 153, 191, 238, 298, 373", Upgrade::Ball, 0, 10, Number(2, 1), 10, "1.66k"},
        {"x10 short of points buys none", Upgrade::Ball, 0, 10, Number(1, 1), 0, "1.66k"},
        {"max buys what the points reach", Upgrade::Ball, 0, kBuyMax, Number(300, 0), 4, "288 "},
        {"max short of one shows the one", Upgrade::Ball, 0, kBuyMax, Number(10, 0), 0, "50 "},
        {"the first ball's free level is bought alone", Upgrade::FirstBall, 0, 10, Number(0, 0), 1, "0 "},
        {"x10 of the tap from 1: 1, 1, 2, 2, 2, 3, 4, 5, 6, 7", Upgrade::Tap, 1, 10, Number(1, 3), 10, "33 "},
    };
    for (const Row& r : rows) {
        const Bulk b = bulkPurchase(r.item, r.item == Upgrade::Tap ? tap : spark, r.level, r.count, r.points);
        EXPECT_EQ(b.levels, r.levels) << r.what;
        EXPECT_EQ(text(b.cost), r.cost) << r.what;
    }
}

}  // namespace
}  // namespace sextet::tollamo
