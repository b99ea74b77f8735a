#pragma once
// The engine's shared random generator, and independent generators for components owning one.
#include <cstdint>

#include "engine/math/math.hpp"

namespace sextet {

class Rng {
public:
    explicit Rng(std::uint64_t seed = 0x5eedULL) { setSeed(seed); }
    void setSeed(std::uint64_t seed);
    std::uint32_t next();
    int range(int minInclusive, int maxExclusive);        // max <= min gives min
    float range(float minInclusive, float maxInclusive);
    float value();                                        // 0..1 inclusive
    Vec2 insideUnitCircle();
    Vec3 insideUnitSphere();
    Vec3 onUnitSphere();

private:
    std::uint64_t s_[2];
};

class Random {
public:
    static void initState(std::uint64_t seed);
    static int range(int minInclusive, int maxExclusive);
    static float range(float minInclusive, float maxInclusive);
    static float value();
    static Vec2 insideUnitCircle();
    static Vec3 insideUnitSphere();
    static Vec3 onUnitSphere();
    static Rng& shared();
};

}  // namespace sextet
