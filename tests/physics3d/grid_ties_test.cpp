// Ties between colliders at the same distance, and the order of overlap results: both go by
// the colliders' slots (handed out in the order they come into play, freed ones first), so
// they are the same whichever index (the grid of small colliders, the tree of large ones,
// the pair trees of long queries) found each side, and whatever order it found them in.
#include "tests/physics3d/grid_checks.hpp"

namespace sextet::test {
namespace {

using GridTies = PhysicsTest;

// Two colliders whose tops lie at y = 1 under a ray straight down from (1, 2, 1): either
// both small (grid), or one of them a floor (tree of large colliders).
struct TieCase {
    const char* name;
    Shape a, b;
};

const Shape kBox{.name = "box", .position = {1, 0.5f, 1}};
const Shape kOtherBox{.name = "other", .position = {1.2f, 0.5f, 0.9f}, .size = {0.8f, 1, 0.8f}};
const Shape kBall{.name = "ball", .position = {1, 0.5f, 1}, .sphere = true, .size = {0.5f, 0, 0}};
const Shape kFloor{.name = "floor", .position = {0, 0.5f, 0}, .size = {20, 1, 20}};
const Shape kBigBall{.name = "big", .position = {1, -2, 1}, .sphere = true, .size = {3, 0, 0}};

// The first collider hit straight down from above (1, y, 1), by a short ray and a long one.
void expectTopHit(const std::vector<Collider*>& order) {
    for (float length : {1.5f, kShortRay, kTreeRay, 50.0f}) {
        SCOPED_TRACE(testing::Message() << "length " << length);
        RaycastHit hit;
        ASSERT_TRUE(Physics::raycast({1, 2, 1}, {0, -1, 0}, length, hit));
        EXPECT_EQ(hit.collider, order[0]) << hit.collider->name();
        EXPECT_EQ(hit.distance, 1.0f);
        std::vector<Collider*> all = collidersOf(Physics::raycastAll({1, 2, 1}, {0, -1, 0}, length));
        all.resize(std::min(all.size(), order.size()));
        EXPECT_EQ(all, order);
    }
}

// Each case in a world of its own, so that no freed slots wait from an earlier case.
class GridTieCases : public PhysicsTest, public ::testing::WithParamInterface<TieCase> {};

TEST_P(GridTieCases, TheColliderInPlayFirstWinsATieWhicheverIndexHoldsIt) {
    const TieCase& c = GetParam();
    Collider& first = spawn(c.a);
    Collider& second = spawn(c.b);
    h->step();
    expectTopHit({&first, &second});
    // The winner goes; a third like it takes its slot, and so the lead.
    Shape again = c.a;
    again.name += "-again";
    Object::destroy(first.gameObject());
    h->step();
    Collider& third = spawn(again);
    h->step();
    expectTopHit({&third, &second});
    // Both out and back in: whichever leads now, both ways of asking agree.
    second.gameObject().setActive(false);
    third.gameObject().setActive(false);
    second.gameObject().setActive(true);
    third.gameObject().setActive(true);
    h->step();
    RaycastHit shortHit, longHit;
    ASSERT_TRUE(Physics::raycast({1, 2, 1}, {0, -1, 0}, 1.5f, shortHit));
    ASSERT_TRUE(Physics::raycast({1, 2, 1}, {0, -1, 0}, kTreeRay, longHit));
    EXPECT_EQ(shortHit.collider, longHit.collider);
    EXPECT_EQ(collidersOf(Physics::raycastAll({1, 2, 1}, {0, -1, 0}, 1.5f)),
              collidersOf(Physics::raycastAll({1, 2, 1}, {0, -1, 0}, kTreeRay)));
}

// Every pair both ways round: the one made first wins.
INSTANTIATE_TEST_SUITE_P(Cases, GridTieCases,
                         ::testing::Values(TieCase{"TwoBoxes", kBox, kOtherBox}, TieCase{"TwoBoxesSwapped", kOtherBox, kBox},
                                           TieCase{"BoxAndBall", kBox, kBall}, TieCase{"BallAndBox", kBall, kBox},
                                           TieCase{"BoxAndFloor", kBox, kFloor}, TieCase{"FloorAndBox", kFloor, kBox},
                                           TieCase{"BallAndBigBall", kBall, kBigBall}, TieCase{"BigBallAndBall", kBigBall, kBall},
                                           TieCase{"FloorAndBigBall", kFloor, kBigBall},
                                           TieCase{"BigBallAndFloor", kBigBall, kFloor}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridTies, OverlapsListCollidersInTheOrderTheyCameIntoPlay) {
    // Boxes in the eight cells around the origin made in a scattered order, one spanning all
    // eight, one large in the other tree, made in between: a probe over the eight cells meets
    // the spanning one in each, and lists it once.
    std::vector<Collider*> made;
    const Vec3 octants[] = {{0.5f, -0.5f, 0.5f}, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, 0.5f},
                            {0.5f, 0.5f, 0.5f},  {-0.5f, 0.5f, -0.5f},  {0.5f, -0.5f, -0.5f}, {-0.5f, -0.5f, 0.5f}};
    for (int i = 0; i < 8; ++i) {
        made.push_back(&spawn({.name = numbered("o", i), .position = octants[i], .sphere = i % 2 == 1, .size = Vec3(0.2f)}));
        if (i == 3) made.push_back(&spawn({.name = "floor", .position = {0, -0.3f, 0}, .size = {20, 0.2f, 20}}));
        if (i == 5) made.push_back(&spawn({.name = "middle", .size = Vec3(1.5f)}));
    }
    h->step();
    auto expectOrder = [&](const std::vector<Collider*>& want) {
        for (float half : {0.9f, kTreeProbeHalf}) {
            SCOPED_TRACE(testing::Message() << "half " << half);
            EXPECT_EQ(Physics::overlapBox({0, 0, 0}, Vec3(half)), want);
            EXPECT_EQ(Physics::overlapSphere({0, 0, 0}, half * 1.5f), want);
        }
    };
    expectOrder(made);
    // One goes, and the next one made takes its place in the order.
    Object::destroy(made[2]->gameObject());
    h->step();
    made[2] = &spawn({.name = "late", .position = {0.4f, 0.4f, 0.4f}, .size = Vec3(0.3f)});
    expectOrder(made);
}

}  // namespace
}  // namespace sextet::test
