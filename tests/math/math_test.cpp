/*
 * Pins down the conventions of the engine's maths that callers depend on: rounding, clamping,
 * rotation order, angle ranges, colour conversion and integer limits. The tests share no state;
 * most run small tables of inputs with worked results. Exact comparison is used where the result
 * is exact, and a tolerance where float trigonometry or powers come in.
 */
#include <gtest/gtest.h>

#include "engine/math/math.hpp"
#include "engine/math/saturate.hpp"

using namespace sextet;

namespace {

// Compares by component with an absolute tolerance, since rotated vectors carry float error: a
// zero may come back as something like 1e-8.
void expectVec(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Mathf, RoundIsHalfToEven) {
    struct Case { float in, out; };
    // Ties go to the even neighbour, so 0.5 gives 0 and 2.5 gives 2, where std::round would give 1
    // and 3. The -0.4 case may yield negative zero, which compares equal to 0.
    for (auto c : {Case{0.5f, 0}, Case{1.5f, 2}, Case{2.5f, 2}, Case{3.5f, 4}, Case{-2.5f, -2}, Case{2.6f, 3}, Case{-0.4f, 0}})
        EXPECT_EQ(Mathf::round(c.in), c.out) << c.in;
    EXPECT_EQ(Mathf::roundToInt(12.5f), 12);
}

TEST(Mathf, LerpClampsAndUnclampedDoesNot) {
    EXPECT_EQ(Mathf::lerp(0, 10, 1.5f), 10);
    EXPECT_EQ(Mathf::lerp(0, 10, -1), 0);
    EXPECT_EQ(Mathf::lerp(0, 10, 0.25f), 2.5f);
    EXPECT_EQ(Mathf::lerpUnclamped(0, 10, 1.5f), 15);
    // Without the clamp this would be 1.5.
    EXPECT_EQ(Mathf::inverseLerp(10, 20, 25), 1);
    EXPECT_EQ(Mathf::moveTowards(0, 10, 3), 3);
    // 9 + 3 would overshoot, so the step stops at the target.
    EXPECT_EQ(Mathf::moveTowards(9, 10, 3), 10);
    // The short way round through 0, not -340.
    EXPECT_NEAR(Mathf::deltaAngle(350, 10), 20, 1e-4f);
    // Wraps into 0 to 3 even for negative input, where std::fmod would give -1.
    EXPECT_NEAR(Mathf::repeat(-1, 3), 2, 1e-5f);
    // Up to 3, then 1 back down.
    EXPECT_NEAR(Mathf::pingPong(4, 3), 2, 1e-5f);
}

TEST(Mathf, SmoothDampConvergesWithoutOvershoot) {
    // v is the velocity that smoothDamp carries from one call to the next, so a new motion has to
    // start with it at 0.
    float v = 0, x = 0;
    float prev = 0;
    // 120 frames are 2 seconds, more than six times the smoothing time of 0.3.
    for (int i = 0; i < 120; ++i) {
        x = Mathf::smoothDamp(x, 10, v, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
        EXPECT_GE(x, prev);
        EXPECT_LE(x, 10.0f);
        prev = x;
    }
    EXPECT_NEAR(x, 10.0f, 0.05f);
    // Known value: one 0.02 s step from 0 toward 1 with smoothTime 0.1.
    v = 0;
    float one = Mathf::smoothDamp(0, 1, v, 0.1f, Mathf::Infinity, 0.02f);
    EXPECT_NEAR(one, 0.0615f, 0.002f);
    // The speed limit holds.
    v = 0;
    // A top speed of 1 for 0.1 s allows a move of 0.1 at most, however far the target is.
    float limited = Mathf::smoothDamp(0, 100, v, 1.0f, 1.0f, 0.1f);
    EXPECT_LE(limited, 0.1f + 1e-4f);
}

TEST(Quaternions, EulerAppliesZThenXThenY) {
    expectVec(euler(0, 90, 0) * kForward, {1, 0, 0});
    // A positive turn about x tips forward downwards.
    expectVec(euler(90, 0, 0) * kForward, {0, -1, 0});
    expectVec(euler(0, 0, 90) * kRight, {0, 1, 0});
    // Order check: z then x then y equals qy * qx * qz.
    Quat q = euler(30, 40, 50);
    Quat manual = angleAxis(40, kUp) * angleAxis(30, kRight) * angleAxis(50, kForward);
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
    EXPECT_NEAR(std::fabs(glm::dot(q, manual)), 1.0f, 1e-5f);
}

TEST(Quaternions, EulerAnglesRoundTripInZeroTo360) {
    struct Case { Vec3 in, out; };
    for (auto c : {Case{{0, -90, 0}, {0, 270, 0}}, Case{{10, 20, 30}, {10, 20, 30}},
                   Case{{-10, 0, 0}, {350, 0, 0}}, Case{{0, 0, -45}, {0, 0, 315}}, Case{{0, 0, 0}, {0, 0, 0}}}) {
        Vec3 e = eulerAngles(euler(c.in));
        expectVec(e, c.out, 2e-3f);
        // 360 itself is excluded: a full turn has to read as 0.
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
        }
    }
}

TEST(Quaternions, LookRotationAndInterpolation) {
    expectVec(lookRotation({1, 0, 0}) * kForward, {1, 0, 0});
    // With no up direction given, up stays +y.
    expectVec(lookRotation({0, 0, 1}) * kUp, {0, 1, 0});
    Quat half = slerp(identityQuat(), euler(0, 90, 0), 0.5f);
    expectVec(eulerAngles(half), {0, 45, 0});
    // The factor 2 is clamped to 1, so the result stops at 90 degrees and does not run on to 180.
    Quat clamped = quatLerp(identityQuat(), euler(0, 90, 0), 2.0f);
    expectVec(eulerAngles(clamped), {0, 90, 0});
    EXPECT_NEAR(angleBetween(identityQuat(), euler(0, 90, 0)), 90.0f, 1e-2f);
}

TEST(Colors, Color32RoundsAndConverts) {
    Color32 c(Color(1.0f, 0.5f, 0.0f, 2.0f));
    // 0.5 * 255 is 127.5 and rounds to 128; the alpha of 2 is clamped to 255.
    EXPECT_EQ(c, Color32(255, 128, 0, 255));
    Color back = c;
    // The round trip is not exact: 0.5 comes back as 128 / 255, about 0.502.
    EXPECT_NEAR(back.g, 128 / 255.0f, 1e-6f);
    EXPECT_EQ(lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
}

// Reference figures of the web's contrast checkers.
TEST(Colors, ContrastRatioFollowsTheAccessibilityGuidelines) {
    struct Case {
        Color a, b;
        float ratio;
    };
    // The ratio is (lighter + 0.05) / (darker + 0.05), so black and white give 1.05 / 0.05 = 21 in
    // either order. Pure red has luminance 0.2126, hence 0.2626 / 0.05 = 5.25 on black.
    const Case cases[] = {
        {Color::black(), Color::white(), 21.0f},
        {Color::white(), Color::black(), 21.0f},
        {Color(0.5f, 0.5f, 0.5f), Color(0.5f, 0.5f, 0.5f), 1.0f},
        {Color(0x77 / 255.0f, 0x77 / 255.0f, 0x77 / 255.0f), Color::white(), 4.48f},   // #777 just fails AA
        {Color(0x76 / 255.0f, 0x76 / 255.0f, 0x76 / 255.0f), Color::white(), 4.54f},   // #767676 just passes
        {Color(0, 0, 1), Color::white(), 8.59f},
        {Color(1, 0, 0, 0.2f), Color::black(), 5.25f},   // alpha plays no part
    };
    for (const Case& c : cases) EXPECT_NEAR(contrastRatio(c.a, c.b), c.ratio, 0.01f);
    // The channel weights sum to 1, so a grey's luminance is its linearised channel value: 0.04 /
    // 12.92, about 0.0031.
    EXPECT_NEAR(relativeLuminance(Color(0.04f, 0.04f, 0.04f)), 0.04f / 12.92f, 1e-6f) << "the linear toe";
}

}  // namespace

// ---- Saturating integers (stored values come from files a player can edit)


TEST(Saturate, StopsAtTheLimitsInsteadOfWrapping) {
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    // Signed overflow is undefined in C++, so the limits need cases of their own. kMin * -1 is one
    // more than kMax and stops there; 65536 * 65536 is 2^32, whose low 32 bits are 0, so a wrapped
    // product would look like a harmless zero.
    struct Case {
        int a, b, sum, product;
    } cases[] = {
        {2, 3, 5, 6},
        {kMax, 1, kMax, kMax},
        {kMax, kMax, kMax, kMax},
        {kMin, -1, kMin, kMax},
        {kMin, 1, kMin + 1, kMin},
        {-kMax, kMax, 0, kMin},
        {65536, 65536, 131072, kMax},
        {-65536, 65536, 0, kMin},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << ", " << c.b);
        EXPECT_EQ(sextet::saturatingAdd(c.a, c.b), c.sum);
        EXPECT_EQ(sextet::saturatingMul(c.a, c.b), c.product);
    }
    // Repeated for 64 bits, where going through std::int64_t, enough for int, would no longer
    // help.
    EXPECT_EQ(sextet::saturatingAdd(std::numeric_limits<std::int64_t>::max(), std::int64_t{1}),
              std::numeric_limits<std::int64_t>::max());
}
