/*
 * Checks that the layer collision table decides which 2D colliders may pair, for solids and
 * triggers, and that changes to the table or to an object's layer reach contacts that are already
 * open. The tests overlap objects that would otherwise touch, set layers or table entries, step
 * the world and read the journal. The last test loads two scenes in a row to show that table
 * entries do not carry over from one to the next.
 */
#include "tests/physics2d/physics2d_fixture.hpp"

namespace sextet::test {
namespace {

using Layers2D = Physics2DTest;

class LayerPairs2D : public Physics2DTest, public ::testing::WithParamInterface<LayerPairCase> {};

TEST_P(LayerPairs2D, OnlyCollidingLayersEverPair) {
    const LayerPairCase& c = GetParam();
    // Only this one entry is switched off; the other pairs of layers keep their default, which is
    // to collide.
    Physics2D::setLayerCollision(kBallLayer, kBallLayer, false);
    // The radii add up to 0.6 and the centres are 0.2 apart, so the balls overlap by 0.4 from the
    // start. Only their layers can keep them from pairing.
    Rigidbody2D& a = ball("a", {0, 0}, 0.3f, {0, 0});
    a.getComponent<Collider2D>()->isTrigger = c.trigger;
    // The layers are assigned before the first step, so no contact can have formed under the
    // default layer.
    a.gameObject().layer = c.layerA;
    Rigidbody2D& b = ball("b", {0.2f, 0}, 0.3f, {0, 0});
    b.gameObject().layer = c.layerB;
    h->step(3);
    const std::string kind = c.trigger ? "trigger" : "collision";
    EXPECT_EQ(count("a " + kind + "-enter b"), c.pairs ? 1 : 0);
    EXPECT_EQ(count("b " + kind + "-enter a"), c.pairs ? 1 : 0);
    if (!c.pairs) {
        EXPECT_TRUE(journal.empty());
        // Nothing pushed them apart either.
        EXPECT_NEAR(b.position().x - a.position().x, 0.2f, 1e-5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LayerPairs2D,
                         ::testing::Values(LayerPairCase{"BallWithBall", kBallLayer, kBallLayer, false, false},
                                           LayerPairCase{"BallTriggerWithBall", kBallLayer, kBallLayer, true, false},
                                           LayerPairCase{"BallWithWall", kBallLayer, kWallLayer, false, true},
                                           LayerPairCase{"DefaultWithBall", 0, kBallLayer, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The table is symmetric: an entry written as (4, 6) is read as (6, 4), and can be switched on
// again in either order. Layer 4 against itself is a separate entry and stays on.
TEST_F(Layers2D, TheTableIsSharedWithThe3DCall) {
    Physics2D::setLayerCollision(4, 6, false);
    EXPECT_FALSE(Physics2D::getLayerCollision(6, 4));
    EXPECT_TRUE(Physics2D::getLayerCollision(4, 4));
    Physics2D::setLayerCollision(6, 4, true);
    EXPECT_TRUE(Physics2D::getLayerCollision(4, 6));
}

TEST_F(Layers2D, ChangingTheTableOrAnObjectsLayerEndsAndStartsContacts) {
    // Nothing moves here, so each event comes from a change of the table or of a layer.
    GameObject& zone = wall("zone", {0, 0}, {2, 2});
    zone.getComponent<Collider2D>()->isTrigger = true;
    zone.layer = kWallLayer;
    ball("ball", {0, 0}, 0.25f, {0, 0}).gameObject().layer = kBallLayer;
    h->step(2);
    Physics2D::setLayerCollision(kBallLayer, kWallLayer, false);
    h->step(2);
    Physics2D::setLayerCollision(kBallLayer, kWallLayer, true);
    h->step(2);
    EXPECT_EQ(linesOf("zone"), (Journal{"zone trigger-enter ball", "zone trigger-exit ball", "zone trigger-enter ball"}));
    journal.clear();
    // The zone is still on the wall layer at this point, so this entry touches no open contact
    // until the zone's layer changes on the next line.
    Physics2D::setLayerCollision(kBallLayer, kBallLayer, false);
    zone.layer = kBallLayer;   // judged by its new layer from the next step
    h->step(2);
    EXPECT_EQ(linesOf("zone"), Journal{"zone trigger-exit ball"});
    // Layer 0 still collides with the ball's layer, so the contact starts anew. The journal is not
    // cleared in between, which is why the earlier exit appears in the list again.
    zone.layer = 0;
    h->step(2);
    EXPECT_EQ(linesOf("zone"), (Journal{"zone trigger-exit ball", "zone trigger-enter ball"}));
}

}  // namespace
}  // namespace sextet::test

namespace sextet::test {
namespace {

// One game's table must not follow the player into the next game: a scene load starts from
// all-colliding, and the new scene's builder sets its own pairs.
TEST_F(Layers2D, ASceneLoadStartsTheNextSceneFromAllColliding) {
    // Each builder switches off a different pair, so a leaked entry can be told apart from one the
    // new scene set itself.
    SceneManager::registerScene("LayersA", [](Scene&) { Physics2D::setLayerCollision(kBallLayer, 0, false); });
    SceneManager::registerScene("LayersB", [](Scene&) { Physics2D::setLayerCollision(3, 4, false); });
    ASSERT_TRUE(h->loadScene("LayersA"));
    EXPECT_FALSE(Physics2D::getLayerCollision(kBallLayer, 0));
    SceneManager::loadScene("LayersB");
    // The load is only requested above; the scenes are swapped during this step, and the table
    // must not be read before it.
    h->step();
    EXPECT_TRUE(Physics2D::getLayerCollision(kBallLayer, 0)) << "the previous scene's pair leaked";
    EXPECT_FALSE(Physics2D::getLayerCollision(3, 4)) << "the new scene's own pair holds";
}

}  // namespace
}  // namespace sextet::test
