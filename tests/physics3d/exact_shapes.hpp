#pragma once
// The colliders' exact shapes where their transforms stand, for checking the world's queries
// against the shape tests run on every collider (the ray and grid suites).
#include "engine/core/core.hpp"
#include "engine/physics3d/detail/geometry.hpp"
#include "engine/physics3d/physics3d.hpp"

namespace sextet::test {

// The collider's exact shape, grown (or shrunk, for a negative amount) on every side.
inline detail::Solid solidOf(const Collider& c, float grow = 0.0f) {
    detail::Solid s;
    const Bounds b = c.bounds();
    s.center = b.center;
    s.sphere = c.shape() == Collider::Shape::Sphere;
    if (s.sphere) {
        s.half = Vec3(b.extents.x + grow);
    } else {
        s.axes = glm::mat3_cast(c.transform().rotation());
        s.half = static_cast<const BoxCollider&>(c).size * c.transform().lossyScale() * 0.5f + grow;
    }
    return s;
}

inline bool meets(const Collider& c, const Vec3& origin, const Vec3& dir, float length, float grow, float* at = nullptr) {
    float t;
    Vec3 n;
    if (!detail::rayEntry(solidOf(c, grow), origin, dir, length, t, n)) return false;
    if (at) *at = t;
    return true;
}

// Whether a point lies on the collider's surface, give or take `slack`.
inline bool onSurface(const Collider& c, const Vec3& p, float slack) {
    detail::Solid in = solidOf(c, -slack), out = solidOf(c, slack);
    detail::Solid dot;
    dot.sphere = true;
    dot.center = p;
    return detail::overlaps(out, dot) && !detail::overlaps(in, dot);
}

// Whether a query with this filter should see the collider: in play, and passing the filter.
inline bool seenBy(const Collider& c, const QueryFilter& f) {
    if (!c.isActiveAndEnabled()) return false;
    if (c.isTrigger && !f.hitTriggers) return false;
    const int layer = c.gameObject().layer;
    return f.layerMask == ~0u || (layer >= 0 && layer < 32 && (f.layerMask & (1u << layer)));
}

}  // namespace sextet::test
