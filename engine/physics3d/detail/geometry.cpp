/*
 * Decides exactly whether two shapes, each an oriented box or a sphere, touch, and finds the
 * contact of a pair with a sphere in it and the point where a ray enters a shape. The public
 * functions at the end look at the sphere flags and hand over to the helpers at the top. One
 * helper serves both orders of a sphere and a box; it takes the sphere first, so callers swap the
 * arguments and turn the normal where that matters. Nothing is kept between calls, and outputs are
 * written only when the result is true.
 */
#include "engine/physics3d/detail/geometry.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sextet::detail {

namespace {

// Keeps the separating-axis test sound for nearly parallel edges (their cross product
// vanishes and would otherwise report a false gap).
constexpr float kParallel = 1e-6f;

// Looks for an axis on which the boxes' shadows are apart: three of a, three of b, nine cross
// products. One gap settles it, so the cheap face axes go first. Comparisons are strict, so boxes
// that just touch overlap.
bool boxesOverlap(const Solid& a, const Solid& b) {
    glm::mat3 r, absR;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(a.axes[i], b.axes[j]);
            absR[i][j] = std::fabs(r[i][j]) + kParallel;
        }
    const Vec3 d = b.center - a.center;
    const Vec3 t{glm::dot(d, a.axes[0]), glm::dot(d, a.axes[1]), glm::dot(d, a.axes[2])};
    for (int i = 0; i < 3; ++i) {
        float rb = b.half[0] * absR[i][0] + b.half[1] * absR[i][1] + b.half[2] * absR[i][2];
        if (std::fabs(t[i]) > a.half[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = a.half[0] * absR[0][j] + a.half[1] * absR[1][j] + a.half[2] * absR[2][j];
        // t is in a's frame, so the column of r turns it onto b's axis j.
        float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(tj) > ra + b.half[j]) return false;
    }
    // The nine axes a_i x b_j.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // The cross product is not normalised; both sides carry the same factor, so the
            // comparison still holds. Axis i of a is perpendicular to it and adds nothing.
            float ra = a.half[i1] * absR[i2][j] + a.half[i2] * absR[i1][j];
            float rb = b.half[j1] * absR[i][j2] + b.half[j2] * absR[i][j1];
            float tl = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::fabs(tl) > ra + rb) return false;
        }
    }
    return true;
}

// Sphere s against box b; normal from the box toward the sphere.
bool sphereBox(const Solid& s, const Solid& b, Contact& out) {
    const Vec3 d = s.center - b.center;
    const Vec3 local{glm::dot(d, b.axes[0]), glm::dot(d, b.axes[1]), glm::dot(d, b.axes[2])};
    // The box point nearest the centre, in the box's frame; it equals local when the centre is
    // inside.
    const Vec3 q = glm::clamp(local, -b.half, b.half);
    const Vec3 gap = local - q;
    const float dist2 = glm::dot(gap, gap);
    const float r = s.radius();
    if (dist2 > r * r) return false;
    if (dist2 > 0.0f) {
        const float dist = std::sqrt(dist2);
        out.normal = b.axes * (gap / dist);
        out.point = b.center + b.axes * q;
        out.separation = dist - r;
        return true;
    }
    // The centre is inside: leave through the nearest face.
    int axis = 0;
    // With half (1, 2, 3), local (0.5, 0, 0) and radius 0.25 the rooms are 0.5, 2 and 3, so axis 0
    // wins and the separation is -0.75. Equal rooms keep the lower axis.
    float best = std::numeric_limits<float>::max();
    for (int i = 0; i < 3; ++i) {
        float room = b.half[i] - std::fabs(local[i]);
        if (room < best) {
            best = room;
            axis = i;
        }
    }
    const float sign = local[axis] < 0.0f ? -1.0f : 1.0f;
    Vec3 face = local;
    face[axis] = sign * b.half[axis];
    out.normal = b.axes[axis] * sign;
    out.point = b.center + b.axes * face;
    out.separation = -(best + r);
    return true;
}

bool rayBox(const Solid& s, const Vec3& origin, const Vec3& dir, float maxT, float& t, Vec3& normal) {
    const Vec3 d = origin - s.center;
    float tmin = 0.0f, tmax = maxT;
    int entryAxis = -1;
    float entrySign = 0.0f;
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        const float o = glm::dot(d, s.axes[i]), v = glm::dot(dir, s.axes[i]), h = s.half[i];
        if (std::fabs(o) >= h) inside = false;
        // Parallel to this pair of faces: dividing would blow up, and only a start beyond them is
        // a miss.
        if (std::fabs(v) < 1e-12f) {
            if (std::fabs(o) > h) return false;
            continue;
        }
        float t1 = (-h - o) / v, t2 = (h - o) / v;
        float sign = -1.0f;   // entering through the -h face
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1.0f;
        }
        // With o = 3, h = 1, v = -1 the distances 4 and 2 swap, giving entry at 2 through the +h
        // face. Equality lets a ray that starts on a face and heads inward hit at 0.
        if (t1 >= tmin) {
            tmin = t1;
            entryAxis = i;
            entrySign = sign;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    if (inside || entryAxis < 0) return false;
    t = tmin;
    normal = s.axes[entryAxis] * entrySign;
    return true;
}

bool raySphere(const Solid& s, const Vec3& origin, const Vec3& dir, float maxT, float& t, Vec3& normal) {
    const Vec3 m = origin - s.center;
    const float r = s.radius();
    // dir must be unit length, so that -b is the distance to the closest approach. A sphere of
    // radius 1 centred 10 ahead gives b = -10, disc = 1 and a hit at 9.
    const float b = glm::dot(m, dir), c = glm::dot(m, m) - r * r;
    if (c < 0.0f || b > 0.0f) return false;   // inside, or leaving (or grazing) from outside
    // The squared gap from the centre to the line, taken from the perpendicular part of m:
    // far more precise than b * b - c when the sphere is small and far away.
    const Vec3 perp = m - dir * b;
    const float disc = r * r - glm::dot(perp, perp);
    if (disc < 0.0f) return false;
    const float hit = std::max(-b - std::sqrt(disc), 0.0f);
    if (hit > maxT) return false;
    t = hit;
    const Vec3 out = m + dir * hit;
    const float len = glm::length(out);
    // The length is zero only for a sphere without radius, hit at its centre.
    normal = len > 0.0f ? out / len : -dir;
    return true;
}

}  // namespace

Vec3 Solid::extents() const {
    if (sphere) return Vec3(radius());
    return glm::abs(axes[0]) * half.x + glm::abs(axes[1]) * half.y + glm::abs(axes[2]) * half.z;
}

bool overlaps(const Solid& a, const Solid& b) {
    if (a.sphere && b.sphere) {
        const float r = a.radius() + b.radius();
        const Vec3 d = a.center - b.center;
        return glm::dot(d, d) <= r * r;
    }
    Contact unused;
    if (a.sphere) return sphereBox(a, b, unused);
    if (b.sphere) return sphereBox(b, a, unused);
    return boxesOverlap(a, b);
}

// At least one must be a sphere: of two boxes, b would be read as a sphere of radius half.x.
bool sphereContact(const Solid& a, const Solid& b, Contact& out) {
    if (a.sphere && b.sphere) {
        const Vec3 d = a.center - b.center;
        const float dist = glm::length(d), r = a.radius() + b.radius();
        if (dist > r) return false;
        out.normal = dist > 0.0f ? d / dist : Vec3(0, 1, 0);
        // Midway through the overlap: radii 1 and 1 at distance 1.5 put it 0.75 from b's centre.
        out.point = b.center + out.normal * (b.radius() + (dist - r) * 0.5f);
        out.separation = dist - r;
        return true;
    }
    if (a.sphere) return sphereBox(a, b, out);
    if (!sphereBox(b, a, out)) return false;
    out.normal = -out.normal;   // sphereBox points toward the sphere, here b
    return true;
}

bool rayEntry(const Solid& s, const Vec3& origin, const Vec3& dir, float maxT, float& t, Vec3& normal) {
    return s.sphere ? raySphere(s, origin, dir, maxT, t, normal) : rayBox(s, origin, dir, maxT, t, normal);
}

}  // namespace sextet::detail
