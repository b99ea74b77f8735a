/*
 * Implements the scalar, vector, colour and quaternion helpers on top of GLM. The functions keep
 * no state and read no clock: the damping helpers take the time step and hand the carried velocity
 * back through a reference. Clamped interpolation goes through clamp01, and the angle helpers
 * build on repeat. Degrees are turned into radians in angleAxis, which euler uses for each of its
 * three turns, and results go back to degrees on the way out.
 */
#include "engine/math/math.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

namespace sextet {

Color operator*(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a * k}; }
Color operator*(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
Color operator+(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }

Color32::Color32(const Color& c) {
    // Clamping comes first because a value outside 0..255 would not survive the cast to a byte.
    // 0.5 gives 127.5, which lround takes away from zero to 128.
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    r = byte(c.r);
    g = byte(c.g);
    b = byte(c.b);
    a = byte(c.a);
}

float Mathf::clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
int Mathf::clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Mathf::clamp01(float v) { return clamp(v, 0.0f, 1.0f); }
float Mathf::lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
float Mathf::lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Works for a falling range too: a = 20, b = 10, v = 15 gives -5 / -10 = 0.5. An empty range gives
// 0 instead of dividing by zero.
float Mathf::inverseLerp(float a, float b, float v) { return a != b ? clamp01((v - a) / (b - a)) : 0.0f; }

float Mathf::repeat(float t, float length) {
    // floor, unlike fmod, keeps negative input in range: t = -30 with length 360 gives -30 + 360 =
    // 330. The clamp catches rounding at the ends.
    return clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::pingPong(float t, float length) {
    t = repeat(t, length * 2.0f);
    // A triangle wave over twice the length: t = 4 with length 3 stays 4 in the 0..6 period and
    // gives 3 - |4 - 3| = 2.
    return length - std::fabs(t - length);
}

float Mathf::deltaAngle(float current, float target) {
    // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it is 340, which becomes -20.
    // An exact half turn comes out as 180, not -180.
    float d = repeat(target - current, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}

// The result is not wrapped: halfway from 350 to 10 is 360.
float Mathf::lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }

float Mathf::moveTowards(float current, float target, float maxDelta) {
    // Returning the target itself stops overshoot and lets callers compare for equality on
    // arrival. A negative maxDelta fails this test and moves away from the target.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + sign(target - current) * maxDelta;
}

float Mathf::sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

bool Mathf::approximately(float a, float b) {
    // The tolerance grows with the larger magnitude; the tiny second term keeps it above zero so
    // that two zeros still compare equal.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.1754944e-38f * 8.0f);
}

float Mathf::round(float v) { return std::nearbyint(v); }   // default FE_TONEAREST: half to even
int Mathf::roundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
int Mathf::floorToInt(float v) { return static_cast<int>(std::floor(v)); }
int Mathf::ceilToInt(float v) { return static_cast<int>(std::ceil(v)); }

float Mathf::smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    // Game Programming Gems 4, 1.10: a critically damped spring, approximated.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Approximates e^-x without calling the exponential: x = 1 gives 1 / 2.715, about 0.368.
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    // Limits speed by limiting the distance the spring sees: with maxSpeed 10 and smoothTime 0.5,
    // a target 20 away is treated as 5 away. originalTo keeps the real target for the overshoot
    // test.
    change = clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Both comparisons agree when the step has passed the real target, so the result is pinned
    // there rather than swinging back.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        velocity = (output - originalTo) / deltaTime;
    }
    return output;
}

float Mathf::smoothStep(float from, float to, float t) {
    t = clamp01(t);
    // The cubic is flat at both ends: t = 0.25 becomes 0.15625, and t = 0.5 stays 0.5.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

namespace {
// First and second derivatives are zero at 0 and 1, so neighbouring noise cells join without a
// visible crease.
float fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
float grad(int h, float x, float y) {
    switch (h & 3) {
    case 0: return x + y;
    case 1: return -x + y;
    case 2: return x - y;
    default: return -x - y;
    }
}
int perm(int i) {
    // A fixed hash in place of a permutation table; only smoothness matters here.
    unsigned h = static_cast<unsigned>(i) * 2654435761u;
    // The arithmetic is unsigned so that overflow wraps in a defined way; the final mask leaves
    // 0..255.
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return static_cast<int>((h ^ (h >> 15)) & 255u);
}
}  // namespace

float Mathf::perlinNoise(float x, float y) {
    int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    float xf = x - xi, yf = y - yi;
    float u = fade(xf), v = fade(yf);
    // Each corner's hash depends only on its lattice coordinates, so adjacent cells agree on the
    // corners they share. At whole-number x and y the gradient term is zero and the noise is 0.5.
    int aa = perm(perm(xi) + yi), ab = perm(perm(xi) + yi + 1);
    int ba = perm(perm(xi + 1) + yi), bb = perm(perm(xi + 1) + yi + 1);
    float x1 = lerpUnclamped(grad(aa, xf, yf), grad(ba, xf - 1, yf), u);
    float x2 = lerpUnclamped(grad(ab, xf, yf - 1), grad(bb, xf - 1, yf - 1), u);
    return clamp01((lerpUnclamped(x1, x2, v) + 1.0f) * 0.5f);
}

Vec2 lerp(const Vec2& a, const Vec2& b, float t) { return a + (b - a) * Mathf::clamp01(t); }
Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Mathf::clamp01(t); }
Vec3 lerpUnclamped(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
Color lerp(const Color& a, const Color& b, float t) {
    t = Mathf::clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

static float linearChannel(float c) {
    // The sRGB decoding curve: a straight line near black, a power curve above it. Clamping keeps
    // the power's base positive.
    c = Mathf::clamp01(c);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float relativeLuminance(const Color& c) {
    return 0.2126f * linearChannel(c.r) + 0.7152f * linearChannel(c.g) + 0.0722f * linearChannel(c.b);
}

float contrastRatio(const Color& a, const Color& b) {
    const float la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

template <class V> static V moveTowardsImpl(const V& current, const V& target, float maxDelta) {
    V d = target - current;
    float len = glm::length(d);
    // The zero-length test matters when maxDelta is negative, where the first test fails and the
    // division below would be by zero.
    if (len <= maxDelta || len == 0.0f) return target;
    return current + d / len * maxDelta;
}
Vec3 moveTowards(const Vec3& c, const Vec3& t, float m) { return moveTowardsImpl(c, t, m); }
Vec2 moveTowards(const Vec2& c, const Vec2& t, float m) { return moveTowardsImpl(c, t, m); }

Vec3 smoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float maxSpeed,
                float deltaTime) {
    // Per axis, with the speed limit applied to the whole vector like the classic helper.
    Vec3 change = current - target;
    float maxChange = maxSpeed * std::max(0.0001f, smoothTime);
    // Scales all axes together so the direction survives: a limit of 5 turns (6, 0, 8) into (3, 0,
    // 4). The per-axis calls then get an infinite maxSpeed so they don't limit again.
    if (glm::length(change) > maxChange) change = glm::normalize(change) * maxChange;
    Vec3 limitedTarget = current - change;
    Vec3 out;
    for (int i = 0; i < 3; ++i)
        out[i] = Mathf::smoothDamp(current[i], limitedTarget[i], velocity[i], smoothTime, Mathf::Infinity, deltaTime);
    return out;
}

float distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }
float distance(const Vec2& a, const Vec2& b) { return glm::length(a - b); }
Vec3 normalizedOrZero(const Vec3& v) {
    float l = glm::length(v);
    return l > 1e-5f ? v / l : Vec3(0);
}
Vec3 clampMagnitude(const Vec3& v, float maxLength) {
    float l = glm::length(v);
    return l > maxLength ? v / l * maxLength : v;
}
float angleBetween(const Vec3& from, const Vec3& to) {
    float d = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (d < 1e-15f) return 0.0f;
    // Rounding can push the cosine slightly past 1, where acos would return NaN.
    return std::acos(Mathf::clamp(glm::dot(from, to) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}
float signedAngle(const Vec2& from, const Vec2& to) {
    return std::atan2(from.x * to.y - from.y * to.x, glm::dot(from, to)) * Mathf::Rad2Deg;
}

Quat identityQuat() { return Quat(1, 0, 0, 0); }

Quat angleAxis(float degrees, const Vec3& axis) {
    // The axis may have any length except zero, which cannot be normalised.
    return glm::angleAxis(degrees * Mathf::Deg2Rad, glm::normalize(axis));
}

Quat euler(float x, float y, float z) {
    // z first, then x, then y: q = qy * qx * qz.
    return angleAxis(y, kUp) * angleAxis(x, kRight) * angleAxis(z, kForward);
}
Quat euler(const Vec3& d) { return euler(d.x, d.y, d.z); }

Vec3 eulerAngles(const Quat& qIn) {
    Quat q = glm::normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q);   // column-major: m[col][row]
    // For R = Ry * Rx * Rz: R[1][2] (row 1, col 2) = -sin(x).
    float r12 = m[2][1];
    float x = std::asin(Mathf::clamp(-r12, -1.0f, 1.0f));
    float y, z;
    if (std::fabs(r12) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);   // r02, r22
        z = std::atan2(m[0][1], m[1][1]);   // r10, r11
    } else {
        // Gimbal lock: fold the whole roll into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    auto wrap = [](float rad) {
        float d = rad * Mathf::Rad2Deg;
        d = std::fmod(d, 360.0f);
        if (d < 0) d += 360.0f;
        // A tiny negative angle lands just under 360 after the wrap; reporting 0 keeps it from
        // jumping to the far end of the range.
        if (d >= 359.9999f) d = 0.0f;
        return d;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

Quat quatLerp(const Quat& a, const Quat& b, float t) {
    t = Mathf::clamp01(t);
    // q and -q are the same rotation, so flipping b when the dot product is negative takes the
    // shorter way round. The straight blend leaves unit length, hence the normalise at the end.
    Quat bb = glm::dot(a, b) < 0 ? -b : b;
    Quat r(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t, a.z + (bb.z - a.z) * t);
    return glm::normalize(r);
}

Quat slerp(const Quat& a, const Quat& b, float t) { return glm::normalize(glm::slerp(a, b, Mathf::clamp01(t))); }

Quat lookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = normalizedOrZero(forward);
    if (f == Vec3(0)) return identityQuat();
    Vec3 r = glm::cross(up, f);   // left-handed: right = up x forward
    if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, 1) == f ? Vec3(1, 0, 0) : Vec3(0, 0, 1), f);
    r = glm::normalize(r);
    // The given up is only a hint; this one is perpendicular to both other axes, as a rotation
    // matrix requires.
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);   // columns: the images of x, y, z
    return glm::normalize(glm::quat_cast(m));
}

float angleBetween(const Quat& a, const Quat& b) {
    float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    // The dot product is the cosine of half the angle, hence the doubling. Angles under about 0.16
    // degrees count as 0.
    return d > 0.999999f ? 0.0f : 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = angleBetween(from, to);
    // Avoids dividing by zero and snaps the last fraction of a degree onto the target. Otherwise
    // 30 of 90 degrees becomes a slerp factor of 1/3.
    if (angle == 0.0f) return to;
    return slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace sextet
