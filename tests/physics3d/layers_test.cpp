/*
 * Checks how layers decide which colliders pair up during a step and which ones a query sees. The
 * contact tests overlap shapes, set layers, switch pairs in the layer collision table, then step
 * the world and compare the journal's enter, stay and exit lines. The query tests cast rays and
 * probes without stepping first: a query goes by its own layer mask, not by the table.
 */
#include <set>

#include "tests/physics3d/physics_fixture.hpp"

namespace sextet::test {
namespace {

using Layers = PhysicsTest;

class LayerPairs : public PhysicsTest, public ::testing::WithParamInterface<LayerPairCase> {};

// With centres 0.2 apart and a size of 0.3 the two always overlap, so only the layers can keep
// them from pairing. The layers are set before the first step, since that step already journals
// contacts.
TEST_P(LayerPairs, OnlyCollidingLayersEverPair) {
    const LayerPairCase& c = GetParam();
    Physics::setLayerCollision(kBallLayer, kBallLayer, false);
    make({.name = "a", .sphere = true, .size = 0.3f, .trigger = c.trigger, .body = true}).layer = c.layerA;
    make({.name = "b", .position = {0.2f, 0, 0}, .sphere = true, .size = 0.3f, .body = true}).layer = c.layerB;
    h->step(3);
    const std::string kind = c.trigger ? "trigger" : "collision";
    // Three steps of unbroken overlap still give one enter on each side.
    EXPECT_EQ(count("a " + kind + "-enter b"), c.pairs ? 1 : 0);
    EXPECT_EQ(count("b " + kind + "-enter a"), c.pairs ? 1 : 0);
    // An empty journal also rules out stray stay or exit lines for a pair that never entered.
    if (!c.pairs) {
        EXPECT_TRUE(journal.empty());
    }
}

// After the name come the layers of a and b, whether a is a trigger, and whether they should pair.
// Wall with wall shows that switching off one layer against itself leaves other layers alone; -1
// has no entry in the table, so it collides even with the ball layer.
INSTANTIATE_TEST_SUITE_P(Cases, LayerPairs,
                         ::testing::Values(LayerPairCase{"BallWithBall", kBallLayer, kBallLayer, false, false},
                                           LayerPairCase{"BallTriggerWithBall", kBallLayer, kBallLayer, true, false},
                                           LayerPairCase{"BallWithWall", kBallLayer, kWallLayer, false, true},
                                           LayerPairCase{"WallWithWall", kWallLayer, kWallLayer, false, true},
                                           LayerPairCase{"DefaultWithBall", 0, kBallLayer, true, true},
                                           LayerPairCase{"OutsideTheTableCollides", -1, kBallLayer, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Layers, TheTableIsSymmetricAndOutOfRangeLayersAreRefused) {
    EXPECT_TRUE(Physics::getLayerCollision(3, 5));
    Physics::setLayerCollision(5, 3, false);
    EXPECT_FALSE(Physics::getLayerCollision(3, 5));
    EXPECT_FALSE(Physics::getLayerCollision(5, 3));
    EXPECT_TRUE(Physics::getLayerCollision(3, 3));
    EXPECT_TRUE(Physics::getLayerCollision(5, 5));
    Physics::setLayerCollision(32, 3, false);   // logged, ignored
    Physics::setLayerCollision(-1, 3, false);
    // Layer 31 is where -1 would land if it wrapped into the range 0 to 31, so this pair must be
    // untouched.
    EXPECT_TRUE(Physics::getLayerCollision(3, 31));
    // A layer outside the table reads as colliding, even after the attempt to switch it off.
    EXPECT_TRUE(Physics::getLayerCollision(32, 3));
    Physics::setLayerCollision(3, 5, true);
    EXPECT_TRUE(Physics::getLayerCollision(5, 3));
}

TEST_F(Layers, SwitchingAPairOfLayersOffEndsOpenContactsAndOnStartsThemAgain) {
    GameObject& zone = make({.name = "zone", .trigger = true});
    zone.layer = kWallLayer;
    make({.name = "ball", .sphere = true, .size = 0.25f, .body = true}).layer = kBallLayer;
    h->step(2);
    Physics::setLayerCollision(kBallLayer, kWallLayer, false);
    h->step(2);
    Physics::setLayerCollision(kBallLayer, kWallLayer, true);
    h->step();
    // Two steps give enter and stay, the two with the pair off give a single exit, and the last
    // gives a fresh enter.
    EXPECT_EQ(linesOf("zone"), (Journal{"zone trigger-enter ball", "zone trigger-stay ball", "zone trigger-exit ball",
                                        "zone trigger-enter ball"}));
    // An object moved onto another layer is judged by its new layer from the next step.
    journal.clear();
    // Ball against wall is still on, so only the zone's new layer can explain the exit.
    zone.layer = kBallLayer;
    Physics::setLayerCollision(kBallLayer, kBallLayer, false);
    h->step();
    EXPECT_EQ(linesOf("zone"), Journal{"zone trigger-exit ball"});
}

TEST_F(Layers, AMovingObjectPutOnAnotherLayerPairsByItsNewLayer) {
    Physics::setLayerCollision(kBallLayer, kBallLayer, false);
    make({.name = "other", .sphere = true, .size = 0.3f, .body = true}).layer = kBallLayer;
    GameObject& ball = make({.name = "ball", .position = {0.2f, 0, 0}, .sphere = true, .size = 0.3f, .body = true});
    h->step();
    ball.layer = kBallLayer;
    // Seen by its new layer at once, before any step (the ray passes the ball alone).
    RaycastHit hit;
    // The ball reaches x = 0.5 and the other ends at 0.3, so 0.45 meets just the one.
    EXPECT_TRUE(Physics::raycast({0.45f, 0, -5}, {0, 0, 1}, 10, hit, {.layerMask = 1u << kBallLayer}));
    // Mask 1 is layer 0, which the ball has just left.
    EXPECT_FALSE(Physics::raycast({0.45f, 0, -5}, {0, 0, 1}, 10, hit, {.layerMask = 1u}));
    h->step();
    ball.layer = 0;
    h->step();
    // One line for each of the three steps: layer 0 pairs, the ball layer does not, layer 0 pairs
    // again.
    EXPECT_EQ(linesOf("ball"), (Journal{"ball collision-enter other", "ball collision-exit other", "ball collision-enter other"}));
}

TEST_F(Layers, QueriesSeeOnlyTheLayersOfTheirMask) {
    make({.name = "near", .position = {0, 0, 3}}).layer = 2;
    make({.name = "far", .position = {0, 0, 6}}).layer = 4;
    make({.name = "plain", .position = {0, 0, 9}});
    struct Case {
        const char* name;
        std::uint32_t mask;
        const char* first;   // nullptr: nothing
        std::set<std::string> overlapping;
    } cases[] = {
        {"Everything", ~0u, "near", {"near", "far", "plain"}},
        {"OnlyFour", 1u << 4, "far", {"far"}},
        {"DefaultLayer", 1u << 0, "plain", {"plain"}},
        {"TwoAndDefault", (1u << 2) | 1u, "near", {"near", "plain"}},
        {"Nothing", 0u, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QueryFilter f{.layerMask = c.mask};
        RaycastHit hit;
        const bool got = Physics::raycast({0, 0, 0}, {0, 0, 1}, 100, hit, f);
        // Must stop here on a mismatch: the name comparison below needs a first that is not null.
        ASSERT_EQ(got, c.first != nullptr);
        if (got) {
            EXPECT_EQ(hit.collider->name(), c.first);
        }
        // All three objects lie on the ray, so it meets as many as the probes do.
        EXPECT_EQ(Physics::raycastAll({0, 0, 0}, {0, 0, 1}, 100, f).size(), c.overlapping.size());
        std::set<std::string> inBox, inSphere;
        // Half extents of 4 around z = 6 cover z from 2 to 10, as does the sphere's radius, taking
        // in the objects at 3, 6 and 9.
        for (Collider* col : Physics::overlapBox({0, 0, 6}, {1, 1, 4}, Quat(1, 0, 0, 0), f)) inBox.insert(col->name());
        for (Collider* col : Physics::overlapSphere({0, 0, 6}, 4, f)) inSphere.insert(col->name());
        EXPECT_EQ(inBox, c.overlapping);
        EXPECT_EQ(inSphere, c.overlapping);
    }
}

TEST_F(Layers, CollisionLayersDoNotFilterQueries) {
    // The table is about contacts; a query's own mask decides what it sees.
    make({.name = "box", .position = {0, 0, 3}}).layer = kBallLayer;
    // Ball is now off against both layer 0 and itself, so a query that consulted the table as
    // either layer would miss the box.
    Physics::setLayerCollision(kBallLayer, 0, false);
    Physics::setLayerCollision(kBallLayer, kBallLayer, false);
    RaycastHit hit;
    EXPECT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
}

}  // namespace
}  // namespace sextet::test
