#pragma once
// Value types and the engine-standard helpers, on GLM. The world is left-handed as the games
// assume: x right, y up, z forward (away from a default camera). Angles are in degrees.
#include <cstdint>
#include <limits>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sextet {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Vec2i = glm::ivec2;

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    Vec4 vec() const { return {r, g, b, a}; }
    bool operator==(const Color&) const = default;
};
Color operator*(const Color& c, float k);
Color operator*(const Color& a, const Color& b);
Color operator+(const Color& a, const Color& b);

struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_ = 255)
        : r(r_), g(g_), b(b_), a(a_) {}
    Color32(const Color& c);   // rounds each channel of a clamped 0..1 colour to a byte
    operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    bool operator==(const Color32&) const = default;
};

// Scalar helpers named and behaving as the engines the games were designed on.
struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    static constexpr float Epsilon = 1.401298e-45f;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static float clamp(float v, float lo, float hi);
    static int clamp(int v, int lo, int hi);
    static float clamp01(float v);
    static float lerp(float a, float b, float t);            // t clamped to 0..1
    static float lerpUnclamped(float a, float b, float t);
    static float inverseLerp(float a, float b, float v);     // clamped to 0..1
    static float lerpAngle(float a, float b, float t);
    static float moveTowards(float current, float target, float maxDelta);
    static float deltaAngle(float current, float target);    // shortest, in -180..180
    static float repeat(float t, float length);
    static float pingPong(float t, float length);
    static float sign(float v);                              // 1 for v >= 0, else -1
    static bool approximately(float a, float b);
    // Half-to-even rounding, as the engines' Round does (2.5 -> 2, 3.5 -> 4).
    static float round(float v);
    static int roundToInt(float v);
    static int floorToInt(float v);
    static int ceilToInt(float v);
    // Critically damped spring toward target; `velocity` is carried between calls. Callers
    // pass the step (usually Time::deltaTime()): math reads no clock of its own.
    static float smoothDamp(float current, float target, float& velocity, float smoothTime,
                            float maxSpeed, float deltaTime);
    static float smoothStep(float from, float to, float t);
    static float perlinNoise(float x, float y);
};

// Vector and colour interpolation, clamped like Mathf::lerp.
Vec2 lerp(const Vec2& a, const Vec2& b, float t);
Vec3 lerp(const Vec3& a, const Vec3& b, float t);
Vec3 lerpUnclamped(const Vec3& a, const Vec3& b, float t);
Color lerp(const Color& a, const Color& b, float t);
// The relative luminance of an sRGB colour (alpha ignored) and the contrast ratio of two, as
// the web's accessibility guidelines define them: 1 (none) to 21 (black on white).
float relativeLuminance(const Color& c);
float contrastRatio(const Color& a, const Color& b);
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta);
Vec2 moveTowards(const Vec2& current, const Vec2& target, float maxDelta);
Vec3 smoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime,
                float maxSpeed, float deltaTime);
float distance(const Vec3& a, const Vec3& b);
float distance(const Vec2& a, const Vec2& b);
Vec3 normalizedOrZero(const Vec3& v);
Vec3 clampMagnitude(const Vec3& v, float maxLength);
float angleBetween(const Vec3& from, const Vec3& to);      // degrees, 0..180
float signedAngle(const Vec2& from, const Vec2& to);       // degrees, counter-clockwise positive

// Quaternions. euler() applies z, then x, then y (degrees).
Quat identityQuat();
Quat euler(float x, float y, float z);
Quat euler(const Vec3& degrees);
Vec3 eulerAngles(const Quat& q);                            // each component in 0..360
Quat angleAxis(float degrees, const Vec3& axis);
Quat quatLerp(const Quat& a, const Quat& b, float t);       // normalised, t clamped
Quat slerp(const Quat& a, const Quat& b, float t);          // t clamped
Quat lookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees);
float angleBetween(const Quat& a, const Quat& b);           // degrees

// Unit vectors of the left-handed world.
inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};

}  // namespace sextet

namespace sextet {

// An axis-aligned rectangle; for screen rectangles y grows upward from the lower-left corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vec2 size() const { return {width, height}; }
    bool contains(const Vec2& p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool operator==(const Rect&) const = default;
};

}  // namespace sextet
