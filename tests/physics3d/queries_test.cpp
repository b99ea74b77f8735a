/*
 * Checks what rays and overlap probes report in small scenes whose answers can be worked out by
 * hand. The lane fixture puts three boxes in a row for the tests of distance limits, hit order and
 * filters; the other tests make the colliders they need themselves. New colliders are queried
 * without a step in between, but the ray tests step or sync after moving or turning an object
 * before they ask again. Expected colliders are compared by name, and the overlap results as sets.
 */
#include <algorithm>
#include <set>

#include "engine/physics3d/detail/world3d.hpp"
#include "tests/physics3d/physics_fixture.hpp"

namespace sextet::test {
namespace {

using Queries = PhysicsTest;

// The set drops order and repeats, so a comparison through it proves which colliders were found,
// not their order or that each was listed once. Names must differ within a scene, or two colliders
// would count as one.
std::set<std::string> names(const std::vector<Collider*>& cs) {
    std::set<std::string> out;
    for (Collider* c : cs) out.insert(c->name());
    return out;
}

// Unit boxes ahead of the origin along +z, faces at 2.5, 5.5 and 8.5.
class RayLane : public PhysicsTest {
protected:
    // Made in neither near-to-far nor far-to-near order, so a result that merely followed creation
    // would fail the nearest-first checks. The middle box is a trigger, which lets the filter test
    // drop it without touching the others.
    void SetUp() override {
        PhysicsTest::SetUp();
        make({.name = "far", .position = {0, 0, 9}});
        make({.name = "near", .position = {0, 0, 3}});
        make({.name = "mid", .position = {0, 0, 6}, .trigger = true});
    }
};

TEST_F(RayLane, ClosestHitWithinTheDistanceLimit) {
    // Distances are in world units from the ray's origin, whatever the direction's length. From z
    // = 4 the near box ends behind the start at 3.5, and the middle face at 5.5 gives 1.5; from z
    // = 20 looking back, the far box's rear face at 9.5 gives 10.5.
    struct Case {
        Vec3 origin, direction;
        float maxDistance;
        const char* hit;   // nullptr: nothing
        float distance;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 1}, 100, "near", 2.5f},
        {{0, 0, 0}, {0, 0, 1}, 2.49f, nullptr, 0},
        {{0, 0, 0}, {0, 0, 1}, 2.51f, "near", 2.5f},
        {{0, 0, 0}, {0, 0, 7}, Mathf::Infinity, "near", 2.5f},   // direction need not be unit
        {{0, 0, 4}, {0, 0, 1}, 100, "mid", 1.5f},                 // starts behind the first box
        {{0, 0, 20}, {0, 0, -1}, 100, "far", 10.5f},              // from the other end
        {{0, 0, 0}, {0, 0, -1}, 100, nullptr, 0},                 // away from everything
        {{0.49f, 0, 0}, {0, 0, 1}, 100, "near", 2.5f},            // grazing the edge
        {{0.51f, 0, 0}, {0, 0, 1}, 100, nullptr, 0},
        {{0, 0, 0}, {0, 0, 0}, 100, nullptr, 0},                  // no direction at all
        {{0, 0, 0}, {0, 0, 1}, 0, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "origin z " << c.origin.z << " x " << c.origin.x << " dir z " << c.direction.z
                                        << " max " << c.maxDistance);
        RaycastHit hit;
        bool got = Physics::raycast(c.origin, c.direction, c.maxDistance, hit);
        ASSERT_EQ(got, c.hit != nullptr);
        if (!got) continue;
        EXPECT_EQ(hit.collider->name(), c.hit);
        EXPECT_NEAR(hit.distance, c.distance, 2e-3f);
        // Rows expecting no hit have already moved on, so the zero direction is never normalised
        // here, which would give NaN.
        EXPECT_NEAR(glm::distance(hit.point, c.origin + glm::normalize(c.direction) * c.distance), 0.0f, 2e-3f);
        // The sign depends on the side the ray comes from, and the table has hits from both, so
        // only the size of z is checked.
        EXPECT_NEAR(std::fabs(hit.normal.z), 1.0f, 1e-3f);
    }
}

TEST_F(RayLane, RaycastAllListsHitsNearestFirst) {
    auto hits = Physics::raycastAll({0, 0, 0}, {0, 0, 1}, 100);
    // An assert, because the indexing below needs three entries.
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->name(), "near");
    EXPECT_EQ(hits[1].collider->name(), "mid");
    EXPECT_EQ(hits[2].collider->name(), "far");
    EXPECT_LT(hits[0].distance, hits[1].distance);
    EXPECT_LT(hits[1].distance, hits[2].distance);
    // A length of 6 reaches the faces at 2.5 and 5.5 but stops short of 8.5.
    EXPECT_EQ(Physics::raycastAll({0, 0, 0}, {0, 0, 1}, 6).size(), 2u);
}

// The steps build on each other: the near box stays inactive until it is switched on again further
// down, and the far box keeps layer 3 to the end.
TEST_F(RayLane, FiltersSkipTriggersLayersAndObjectsOnTheirWayOut) {
    RaycastHit hit;
    GameObject& near = *h->find("near");
    near.setActive(false);
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.collider->name(), "mid");   // triggers are hit by default
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 100, hit, {.hitTriggers = false}));
    EXPECT_EQ(hit.collider->name(), "far");
    h->find("far")->layer = 3;
    // The start at 5.9 lies inside the middle box (5.5 to 6.5), which the filter skips as a
    // trigger. The far box is still met on layer 3, as no mask is given.
    ASSERT_TRUE(Physics::raycast({0, 0, 5.9f}, {0, 0, 1}, 100, hit, {.hitTriggers = false}) == true);
    // Nothing is left to hit: the near box is inactive, the middle one is a trigger, and clearing
    // bit 3 of the mask drops the far one.
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 100, hit, {.layerMask = ~(1u << 3), .hitTriggers = false}));
    // Active again first, so that only the destroy can be what hides it from the next ray.
    near.setActive(true);
    Object::destroy(near);   // removed at the end of the frame, but already out of queries
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.collider->name(), "mid");
}

TEST_F(Queries, RaysMeetTurnedBoxesAndSpheresAtTheirSurface) {
    GameObject& diamond = make({.name = "diamond", .position = {0, 0, 5}});
    diamond.transform().setEulerAngles({0, 45, 0});
    make({.name = "ball", .position = {3, 0, 5}, .sphere = true, .size = 1.0f});
    h->step();   // queries see the turn from the next step on
    // The turned unit box points an edge at the rays, half a diagonal (about 0.707) before its
    // centre, at z = 4.293. A ray 0.2 to the side meets the 45 degree face 0.2 later, at 4.493.
    // For the ball of radius 1, a ray 0.6 off centre meets it sqrt(1 - 0.36) = 0.8 before z = 5,
    // so at 4.2.
    struct Case {
        Vec3 origin, direction;
        const char* hit;
        float distance;
        Vec3 normal;
    } cases[] = {
        {{-0.2f, 0, 0}, {0, 0, 1}, "diamond", 5 - std::sqrt(0.5f) + 0.2f, {-std::sqrt(0.5f), 0, -std::sqrt(0.5f)}},
        {{0.2f, 0, 0}, {0, 0, 1}, "diamond", 5 - std::sqrt(0.5f) + 0.2f, {std::sqrt(0.5f), 0, -std::sqrt(0.5f)}},
        {{3.6f, 0, 0}, {0, 0, 1}, "ball", 4.2f, {0.6f, 0, -0.8f}},
        {{3, 0, 10}, {0, 0, -1}, "ball", 4.0f, {0, 0, 1}},
        {{3, 1.01f, 0}, {0, 0, 1}, nullptr, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "origin " << c.origin.x << "," << c.origin.y << "," << c.origin.z);
        RaycastHit hit;
        bool got = Physics::raycast(c.origin, c.direction, 20, hit);
        ASSERT_EQ(got, c.hit != nullptr);
        if (!got) continue;
        EXPECT_EQ(hit.collider->name(), c.hit);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        EXPECT_NEAR(glm::distance(hit.normal, c.normal), 0.0f, 1e-4f);
    }
}

TEST_F(Queries, RaysStartingInsideAColliderDoNotHitIt) {
    // A ball casting from its own centre sees the box ahead, not itself.
    for (bool sphere : {true, false}) {
        SCOPED_TRACE(sphere ? "sphere" : "box");
        GameObject& ball = make({.name = "ball", .sphere = sphere, .size = 0.3f, .body = true});
        make({.name = "box", .position = {0, 0, 2}});
        h->step();
        RaycastHit hit;
        ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 5, hit));
        EXPECT_EQ(hit.collider->name(), "box");
        EXPECT_NEAR(hit.distance, 1.5f, 2e-3f);
        // Only the collider around the start lies this way, so leaving through its surface must
        // not count as a hit.
        EXPECT_FALSE(Physics::raycast({0, 0, 0}, {-1, 0, 0}, 5, hit));
        Object::destroy(ball);
        Object::destroy(*h->find("box"));
        // Lets the destroyed pair go before the next round makes objects with the same names.
        h->step();
    }
}

TEST_F(Queries, QueriesSeeMovedObjectsAfterAStepOrASync) {
    GameObject& box = make({.name = "box", .position = {0, 0, 3}});
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 10, hit));   // seen at once when enabled
    box.transform().setPosition({5, 0, 3});
    Physics::syncTransforms();
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 10, hit));
    // Back in the ray's path after a confirmed miss, so the hit below can only come from the step
    // picking up the move.
    box.transform().setPosition({0, 0, 3});
    h->step();
    EXPECT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 10, hit));
}

TEST_F(Queries, OverlapBoxFindsExactlyTheCollidersItTouches) {
    make({.name = "inside", .position = {0, 0, 0}, .size = 0.5f});
    make({.name = "edge", .position = {1.2f, 0, 0}, .size = 0.5f});        // spans 0.95 .. 1.45
    make({.name = "corner", .position = {1.2f, 1.2f, 0}, .size = 0.5f});   // only the turned box reaches
    make({.name = "trigger", .position = {0, -1.1f, 0}, .sphere = true, .size = 0.2f, .trigger = true});
    make({.name = "away", .position = {3, 0, 0}});
    // The axis-aligned box reaches 1, just past the 0.95 where "edge" and "corner" begin, and the
    // trigger ball's top is at y = -0.9. Turned by 45 degrees, the long box runs along the
    // diagonal: it reaches 2, past the centre of "corner" at about 1.7, while the nearest point of
    // "edge" (0.95, 0.25) is about 0.5 off the diagonal, beyond the 0.1 half width.
    struct Case {
        const char* name;
        Vec3 half;
        Quat rotation;
        QueryFilter filter;
        std::set<std::string> want;
    } cases[] = {
        {"Axis", {1, 1, 1}, Quat(1, 0, 0, 0), {}, {"inside", "edge", "corner", "trigger"}},
        {"NoTriggers", {1, 1, 1}, Quat(1, 0, 0, 0), {.hitTriggers = false}, {"inside", "edge", "corner"}},
        {"Thin", {0.1f, 0.1f, 0.1f}, Quat(1, 0, 0, 0), {}, {"inside"}},
        {"Long", {2, 0.1f, 0.1f}, Quat(1, 0, 0, 0), {}, {"inside", "edge"}},
        {"LongTurned", {2, 0.1f, 0.1f}, euler(0, 0, 45), {}, {"inside", "corner"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(names(Physics::overlapBox({0, 0, 0}, c.half, c.rotation, c.filter)), c.want);
        // Every row expects at least "inside", so the answer is true throughout; the false answer
        // is checked after the loop.
        EXPECT_TRUE(Physics::checkBox({0, 0, 0}, c.half, c.rotation, c.filter)) << "checkBox answers as overlapBox";
    }
    EXPECT_FALSE(Physics::checkBox({6, 0, 0}, {1, 1, 1})) << "nothing there";
    // The box's face is at z = 0.5: a sphere of radius 0.5 reaches 0.4 from here, but only 0.6
    // from z = 1.1 below.
    EXPECT_EQ(names(Physics::overlapSphere({3, 0, 0.9f}, 0.5f)), std::set<std::string>{"away"});
    EXPECT_TRUE(Physics::overlapSphere({3, 0, 1.1f}, 0.5f).empty());
}

// A pointer press in a scene of widgets alone (a menu) picks through the 3D queries: they
// find nothing and make no world, which would take memory in the middle of play.
TEST_F(Queries, QueriesWithoutCollidersMakeNoWorld) {
    RaycastHit hit;
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 10, hit));
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 10).has_value());
    EXPECT_TRUE(Physics::raycastAll({0, 0, 0}, {0, 0, 1}, 10).empty());
    EXPECT_FALSE(Physics::checkBox({0, 0, 0}, {1, 1, 1}));
    Physics::syncTransforms();
    // Asked after all the calls above, so a world made by any one of them would show.
    EXPECT_EQ(detail::World3D::current(), nullptr);
    make({.name = "box", .position = {0, 0, 3}});   // the first collider brings the world
    EXPECT_NE(detail::World3D::current(), nullptr);
    EXPECT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 10, hit));
}

// No step or sync comes between the move and the probe. At its first place the box starts at x =
// 9.5, far outside the probe's reach of 2, so only the new position can give a match.
TEST_F(Queries, OverlapSeesObjectsMovedThisFrame) {
    GameObject& box = make({.name = "box", .position = {10, 0, 0}});
    box.transform().setPosition({0, 0, 0});
    EXPECT_EQ(names(Physics::overlapBox({0, 0, 0}, {2, 2, 2})), std::set<std::string>{"box"});
}

}  // namespace
}  // namespace sextet::test
