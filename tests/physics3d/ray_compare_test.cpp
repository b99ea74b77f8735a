// Our rays in a world as large as the biggest scene we run (the shooter lane at eight times
// its length), after its trees have seen moves, re-insertions and removals: against the exact
// shape tests run on every collider, and against Bullet's own rayTest on a Bullet world
// holding the same shapes.
#include <random>

#include "tests/physics3d/bullet_mirror.hpp"
#include "tests/physics3d/exact_shapes.hpp"
#include "tests/physics3d/physics_fixture.hpp"

namespace sextet::test {
namespace {

constexpr int kColumns = 7;
constexpr float kLaneLength = 144.0f * 8;

class RayCompare : public PhysicsTest {
protected:
    // Boxes moving one way and balls the other, some boxes turned and some still, as dense as
    // the shooter lane; a few balls are destroyed again so the trees have holes.
    void buildLane() {
        std::mt19937 rng(2024);
        std::uniform_real_distribution<float> angle(-180, 180);
        for (int i = 0; i < 500 * 8; ++i) {
            GameObject& go = GameObject::create("box" + std::to_string(i));
            go.transform().setPosition({(i % kColumns) - 0.5f, 0.5f, 2.0f * (i / kColumns)});
            go.addComponent<BoxCollider>().size = Vec3(0.9f);
            if (i % 10 == 0) go.transform().setEulerAngles({angle(rng), angle(rng), angle(rng)});
            if (i % 3 != 0) go.addComponent<Rigidbody>().setVelocity({0, 0, -3.5f});
            colliders.push_back(go.getComponent<Collider>());
        }
        for (int i = 0; i < 900 * 8; ++i) {
            GameObject& go = GameObject::create("ball" + std::to_string(i));
            go.transform().setPosition({(i % kColumns) - 0.5f, 0.5f, 0.3f + 1.1f * (i / kColumns)});
            auto& c = go.addComponent<SphereCollider>();
            c.radius = 0.1f;
            c.isTrigger = true;
            go.addComponent<Rigidbody>().setVelocity({0, 0, 10});
            if (i % 50 == 0) Object::destroy(go);
            else colliders.push_back(&c);
        }
    }

    // The first collider along the ray by the exact tests on every collider.
    Collider* bruteForce(const Vec3& origin, const Vec3& dir, float length, float& distance) const {
        Collider* best = nullptr;
        for (Collider* c : colliders) {
            float t;
            if (meets(*c, origin, dir, length, 0.0f, &t) && (!best || t < distance)) {
                best = c;
                distance = t;
            }
        }
        return best;
    }

    std::vector<Collider*> colliders;
};

struct RandomRay {
    Vec3 origin, dir;
    float length;
};

std::vector<RandomRay> randomRays(int count) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(-2.0f, 7.0f), y(-0.5f, 1.5f), z(-5.0f, kLaneLength + 5.0f), unit(-1, 1);
    std::uniform_real_distribution<float> shortLength(0.05f, 3.0f), longLength(3.0f, 300.0f);
    std::vector<RandomRay> out;
    for (int i = 0; i < count; ++i) {
        RandomRay r{{x(rng), y(rng), z(rng)}, {unit(rng), unit(rng) * 0.3f, unit(rng)}, 0};
        if (i % 4 == 0) r.dir = {0, 0, unit(rng) < 0 ? -1.0f : 1.0f};   // straight along the lane
        r.dir = glm::normalize(r.dir);
        r.length = i % 2 == 0 ? shortLength(rng) : longLength(rng);
        out.push_back(r);
    }
    return out;
}

TEST_F(RayCompare, RandomRaysAtEightTimesTheShooterLaneMeetWhatTheExactTestsMeet) {
    buildLane();
    h->step(12);   // far enough for most balls and boxes to have left their first tree boxes
    int hits = 0, i = 0;
    for (const RandomRay& r : randomRays(1500)) {
        SCOPED_TRACE(testing::Message() << "ray " << i++);
        RaycastHit hit;
        const bool ours = Physics::raycast(r.origin, r.dir, r.length, hit);
        float distance = 0;
        Collider* want = bruteForce(r.origin, r.dir, r.length, distance);
        ASSERT_EQ(ours, want != nullptr);
        if (!ours) continue;
        ++hits;
        EXPECT_NEAR(hit.distance, distance, 1e-4f);
        if (hit.collider != want) {
            EXPECT_NEAR(hit.distance, distance, 1e-6f) << "a tie, or a wrong collider";
        }
    }
    EXPECT_GT(hits, 300);   // both outcomes well represented
    EXPECT_LT(hits, 1200);
}

TEST_F(RayCompare, RandomRaysAtEightTimesTheShooterLaneDifferFromBulletsOnlyWhereBulletsCastIsApproximate) {
    // Bullet's rayTest on boxes and spheres is an iterative convex cast. It takes rays that
    // pass a hair outside a sphere, ignores a box whose face is a few hundredths from the
    // ray's start, and on turned boxes without a margin now and then reports a hit far off
    // the box. Every other ray must agree. (The exact test above shows which side is right.)
    buildLane();
    h->step(12);
    BulletMirror mirror;
    constexpr float kHair = 0.01f;   // Bullet's tolerance at the edges of turned boxes
    int differing = 0, i = 0;
    for (const RandomRay& r : randomRays(1500)) {
        SCOPED_TRACE(testing::Message() << "ray " << i++);
        RaycastHit hit;
        Collider* mine = Physics::raycast(r.origin, r.dir, r.length, hit) ? hit.collider : nullptr;
        float fraction = 0;
        Vec3 point{0};
        Collider* theirs = mirror.firstHit(r.origin, r.origin + r.dir * r.length, &fraction, &point);
        if (mine == theirs) {
            if (mine) {
                EXPECT_NEAR(hit.distance, fraction * r.length, 0.1f);   // Bullet may stop a little short
            }
            continue;
        }
        ++differing;
        auto grazes = [&](const Collider* c) {
            return c && meets(*c, r.origin, r.dir, r.length, kHair) && !meets(*c, r.origin, r.dir, r.length, -kHair);
        };
        const bool grazing = grazes(theirs) || grazes(mine);
        const bool startsAtAFace = mine && hit.distance < 0.05f;
        const bool offTheShape = theirs && !onSurface(*theirs, point, 0.05f);
        EXPECT_TRUE(grazing || startsAtAFace || offTheShape)
            << "ours " << (mine ? mine->name() : "none") << " at " << hit.distance << ", Bullet's "
            << (theirs ? theirs->name() : "none") << " at " << fraction * r.length;
    }
    EXPECT_LT(differing, 150);
}

}  // namespace
}  // namespace sextet::test
