#pragma once
// Exact tests on the two collider shapes, boxes (oriented) and spheres, in world space. The
// broadphase of Bullet's world finds candidates; these decide. Touching counts as overlap.
#include "engine/math/math.hpp"

namespace sextet::detail {

struct Solid {
    bool sphere = false;
    Vec3 center{0, 0, 0};
    glm::mat3 axes{1.0f};     // the box's unit axes in world space (columns)
    Vec3 half{0, 0, 0};       // box half extents; a sphere's radius in x

    float radius() const { return half.x; }
    Vec3 extents() const;     // half size of the world-space bounding box
};

// One contact for a solid pair: normal points from b toward a.
struct Contact {
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
    float separation = 0.0f;
};

bool overlaps(const Solid& a, const Solid& b);
// Contact of a pair with at least one sphere; false when they do not touch.
bool sphereContact(const Solid& a, const Solid& b, Contact& out);
// Entry distance along a unit direction within maxT; false when the ray misses or starts
// inside (a shape never stops a ray cast from within it).
bool rayEntry(const Solid& s, const Vec3& origin, const Vec3& dir, float maxT, float& t, Vec3& normal);

}  // namespace sextet::detail
