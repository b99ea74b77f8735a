// The exact shape tests on random shapes, against Bullet's GJK/EPA distance and ray test.
#include <gtest/gtest.h>

#include <random>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletCollisionCommon.h>

#include "engine/physics3d/detail/geometry.hpp"

namespace sextet::detail {
namespace {

struct Sample {
    Solid solid;
    std::unique_ptr<btConvexShape> shape;
    btTransform where;
};

Sample randomSolid(std::mt19937& rng, bool sphere) {
    std::uniform_real_distribution<float> pos(-1.2f, 1.2f), size(0.1f, 1.0f), angle(-180.0f, 180.0f);
    Sample s;
    s.solid.sphere = sphere;
    s.solid.center = {pos(rng), pos(rng), pos(rng)};
    const Quat q = euler(angle(rng), angle(rng), angle(rng));
    s.solid.axes = glm::mat3_cast(q);
    if (sphere) {
        s.solid.half = Vec3(size(rng));
        s.shape = std::make_unique<btSphereShape>(s.solid.half.x);
    } else {
        s.solid.half = {size(rng), size(rng), size(rng)};
        auto box = std::make_unique<btBoxShape>(btVector3(s.solid.half.x, s.solid.half.y, s.solid.half.z));
        box->setMargin(0.0f);   // an exact box: the half extents are its faces
        s.shape = std::move(box);
    }
    s.where = btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(s.solid.center.x, s.solid.center.y, s.solid.center.z));
    return s;
}

TEST(Geometry, OverlapAgreesWithBulletsSignedDistance) {
    std::mt19937 rng(12345);
    struct Kinds {
        bool a, b;
        const char* name;
    } kinds[] = {{false, false, "box-box"}, {true, false, "sphere-box"}, {false, true, "box-sphere"}, {true, true, "sphere-sphere"}};
    for (const Kinds& k : kinds) {
        SCOPED_TRACE(k.name);
        int checked = 0, overlapping = 0;
        for (int i = 0; i < 4000; ++i) {
            Sample a = randomSolid(rng, k.a), b = randomSolid(rng, k.b);
            btGjkEpaSolver2::sResults r;
            btGjkEpaSolver2::SignedDistance(a.shape.get(), a.where, b.shape.get(), b.where, btVector3(1, 0, 0), r);
            // Bullet measures a sphere as its centre point: take the radii off.
            float d = r.status == btGjkEpaSolver2::sResults::Penetrating ? -std::fabs(r.distance) : r.distance;
            d -= (k.a ? a.solid.radius() : 0.0f) + (k.b ? b.solid.radius() : 0.0f);
            if (std::fabs(d) < 1e-3f || r.status >= btGjkEpaSolver2::sResults::GJK_Failed) continue;   // too close to call
            ++checked;
            overlapping += d < 0;
            ASSERT_EQ(overlaps(a.solid, b.solid), d < 0) << "pair " << i << " distance " << d;
            Contact c;
            if (k.a || k.b) {
                ASSERT_EQ(sphereContact(a.solid, b.solid, c), d < 0);
                if (d < 0) {
                    EXPECT_NEAR(c.separation, d, 2e-3f) << "pair " << i;
                }
            }
        }
        EXPECT_GT(checked, 3000);
        EXPECT_GT(overlapping, 300);   // both answers are well represented
        EXPECT_LT(overlapping, checked - 300);
    }
}

// Bullet's own ray test against the shape alone: the fraction of the way to `to`, or -1.
float bulletRay(const Sample& s, const Vec3& origin, const Vec3& to) {
    btCollisionObject obj;
    obj.setCollisionShape(s.shape.get());
    obj.setWorldTransform(s.where);
    const btVector3 a(origin.x, origin.y, origin.z), b(to.x, to.y, to.z);
    btCollisionWorld::ClosestRayResultCallback cb(a, b);
    btCollisionWorld::rayTestSingle(btTransform::getIdentity() * btTransform(btQuaternion::getIdentity(), a),
                                    btTransform(btQuaternion::getIdentity(), b), &obj, s.shape.get(), s.where, cb);
    return cb.hasHit() ? cb.m_closestHitFraction : -1.0f;
}

// 1 on the surface, below 1 inside, above 1 outside.
float surfaceRatio(const Solid& s, const Vec3& p) {
    const Vec3 d = p - s.center;
    if (s.sphere) return glm::length(d) / s.radius();
    float r = 0.0f;
    for (int i = 0; i < 3; ++i) r = std::max(r, std::fabs(glm::dot(d, s.axes[i])) / s.half[i]);
    return r;
}

TEST(Geometry, RaysEnterWhereBulletsRayTestDoesAndMissWhatItMisses) {
    std::mt19937 rng(99);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    constexpr float kLength = 20.0f;
    for (int i = 0; i < 3000; ++i) {
        Sample s = randomSolid(rng, i % 2 == 0);
        const Vec3 c = s.solid.center;
        const float inner = s.solid.sphere ? s.solid.radius() : std::min({s.solid.half.x, s.solid.half.y, s.solid.half.z});
        const float outer = s.solid.sphere ? s.solid.radius() : glm::length(s.solid.half);
        Vec3 origin{unit(rng), unit(rng), unit(rng)};
        origin = c + glm::normalize(origin) * (outer + 0.5f + 3.0f * std::fabs(unit(rng)));
        // Aimed inside the shape: both must hit, at the same distance.
        const Vec3 target = c + Vec3(unit(rng), unit(rng), unit(rng)) * (0.5f * inner);
        const Vec3 dir = glm::normalize(target - origin);
        float t;
        Vec3 n;
        ASSERT_TRUE(rayEntry(s.solid, origin, dir, kLength, t, n)) << "ray " << i;
        const float f = bulletRay(s, origin, origin + dir * kLength);
        ASSERT_GE(f, 0.0f) << "ray " << i;
        // Bullet's cast is iterative and stops a few hundredths short on boxes; ours must land
        // on the surface itself, coming from outside.
        EXPECT_LE(f * kLength, t + 1e-3f) << "ray " << i;
        EXPECT_NEAR(surfaceRatio(s.solid, origin + dir * t), 1.0f, 1e-4f) << "ray " << i;
        EXPECT_GT(surfaceRatio(s.solid, origin + dir * (t - 1e-3f)), 1.0f) << "ray " << i;
        EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
        EXPECT_LT(glm::dot(n, dir), 0.0f);   // the entry face looks back at the ray
        // Aimed past the bounding sphere: both must miss; and a hit beyond the limit is none.
        Vec3 side = glm::cross(dir, Vec3(unit(rng), unit(rng), unit(rng)));
        side = glm::normalize(side) * (outer + 0.05f);
        const Vec3 passDir = glm::normalize(c + side - origin);
        const Vec3 pass = c + side - origin;
        const Vec3 perp = pass - passDir * glm::dot(pass, passDir);
        if (glm::length(perp) <= outer + 0.01f) continue;   // the skew brought it back in
        EXPECT_FALSE(rayEntry(s.solid, origin, passDir, kLength, t, n)) << "ray " << i;
        EXPECT_LT(bulletRay(s, origin, origin + passDir * kLength), 0.0f) << "ray " << i;
        const float d = glm::distance(origin, target);
        EXPECT_FALSE(rayEntry(s.solid, origin, dir, d - outer - 0.01f, t, n)) << "ray " << i;
    }
}

}  // namespace
}  // namespace sextet::detail
