#pragma once
// A half-line in world space: where screen picks start and what ray casts take.
#include "engine/math/math.hpp"

namespace sextet {

struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};   // unit length when made by a camera
    Vec3 getPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace sextet
