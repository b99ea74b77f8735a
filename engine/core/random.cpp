/*
 * Produces repeatable pseudo-random numbers and points. Every result is derived from next(), so
 * the same seed and the same sequence of calls give the same values. The Random functions all draw
 * from one shared generator, so each call shifts what later callers get.
 */
#include "engine/core/random.hpp"

#include <cmath>

namespace sextet {
namespace {
std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}
}  // namespace

void Rng::setSeed(std::uint64_t seed) {
    // splitmix() advances `seed` through its reference, so the two words differ and cannot both be
    // zero, a state xorshift would never leave.
    s_[0] = splitmix(seed);
    s_[1] = splitmix(seed);
}

std::uint32_t Rng::next() {
    // xorshift128+: small, fast and identical on every platform (unlike std distributions).
    std::uint64_t a = s_[0];
    const std::uint64_t b = s_[1];
    s_[0] = b;
    a ^= a << 23;
    s_[1] = a ^ b ^ (a >> 17) ^ (b >> 26);
    return static_cast<std::uint32_t>((s_[1] + b) >> 32);
}

int Rng::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Scales a 32-bit draw to the span: for range(1, 7) a draw of 0x80000000 gives 3, hence 4. The
    // draw is below 2^32, so the maximum is not reached.
    return minInclusive + static_cast<int>((static_cast<std::uint64_t>(next()) * span) >> 32);
}

// Keeps 24 bits, which a float holds exactly; dividing by 2^24 - 1 makes 1 reachable.
float Rng::value() { return static_cast<float>(next() >> 8) / static_cast<float>((1u << 24) - 1); }

float Rng::range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

// Redraws points of the square that miss the circle, which keeps the spread even but makes the
// number of draws vary.
Vec2 Rng::insideUnitCircle() {
    for (;;) {
        Vec2 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vec3 Rng::insideUnitSphere() {
    for (;;) {
        Vec3 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vec3 Rng::onUnitSphere() {
    for (;;) {
        Vec3 p = insideUnitSphere();
        float l = glm::length(p);
        // Tiny vectors are redrawn, as dividing by a length near zero would give a poor direction.
        if (l > 1e-3f) return p / l;
    }
}

Rng& Random::shared() {
    static Rng rng;
    return rng;
}
void Random::initState(std::uint64_t seed) { shared().setSeed(seed); }
int Random::range(int a, int b) { return shared().range(a, b); }
float Random::range(float a, float b) { return shared().range(a, b); }
float Random::value() { return shared().value(); }
Vec2 Random::insideUnitCircle() { return shared().insideUnitCircle(); }
Vec3 Random::insideUnitSphere() { return shared().insideUnitSphere(); }
Vec3 Random::onUnitSphere() { return shared().onUnitSphere(); }

}  // namespace sextet
