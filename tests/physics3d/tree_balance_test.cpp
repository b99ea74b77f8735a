// The moving colliders' trees stay shallow where a crowd is shown at one spot (balls leaving a
// muzzle), by laying out the part around it again, not the whole tree: the walks still find
// every leaf they should, and a leaf taken out before the upkeep is never touched by it.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics3d/detail/collider_tree.hpp"
#include "engine/physics3d/detail/world3d.hpp"
#include "tests/physics3d/physics_fixture.hpp"

namespace sextet::test {
namespace {

using detail::ColliderState;
using detail::ColliderTree;

struct Leaf {
    Vec3 lo, hi;
    btDbvtNode* node = nullptr;
};

// The tree never reads its leaves' states; distinct addresses name them.
ColliderState* tag(std::vector<int>& ids, std::size_t i) { return reinterpret_cast<ColliderState*>(&ids[i]); }

int depthOf(const btDbvtNode* n) {
    int d = 0;
    for (; n->parent; n = n->parent) ++d;
    return d;
}

// Every inner node holds its children's boxes and is their parent; returns the leaves.
int checkNode(const btDbvtNode* n) {
    if (n->isleaf()) return 1;
    int leaves = 0;
    for (const btDbvtNode* c : n->childs) {
        EXPECT_EQ(c->parent, n);
        EXPECT_TRUE(n->volume.Contain(c->volume));
        leaves += checkNode(c);
    }
    return leaves;
}

class TreeBalance : public PhysicsTest {
protected:
    std::vector<int> ids = std::vector<int>(4000);
    std::vector<Leaf> leaves;
    ColliderTree tree;

    void add(const Vec3& at, float half) {
        Leaf l{at - Vec3(half), at + Vec3(half)};
        l.node = tree.insert(l.lo, l.hi, tag(ids, leaves.size()));
        leaves.push_back(l);
    }
    // A field of leaves spread over a plane, as a lane of boxes and balls in flight.
    void spread(int count) {
        for (int i = 0; i < count; ++i) add({static_cast<float>(i % 40) * 0.7f, 0.5f, static_cast<float>(i / 40) * 0.7f}, 0.2f);
        tree.upkeep();
    }
    int deepest() const {
        int d = 0;
        for (const Leaf& l : leaves)
            if (l.node) d = std::max(d, depthOf(l.node));
        return d;
    }
    int limit() const { return static_cast<int>(2.0f * std::log2(static_cast<float>(tree.leaves()) + 1.0f)) + 8; }
    // What the walk finds in the box against the leaves that lie there.
    void expectFound(const Vec3& lo, const Vec3& hi) {
        std::vector<const void*> found, expected;
        auto visit = [&](const btDbvtNode* leaf) { found.push_back(leaf->data); };
        detail::visitOverlaps(tree.root(), btDbvtVolume::FromMM(detail::toBt(lo), detail::toBt(hi)), visit);
        for (std::size_t i = 0; i < leaves.size(); ++i)
            if (leaves[i].node && glm::all(glm::lessThanEqual(leaves[i].lo, hi)) && glm::all(glm::lessThanEqual(lo, leaves[i].hi)))
                expected.push_back(tag(ids, i));
        std::sort(found.begin(), found.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected);
    }
};

TEST_F(TreeBalance, ACrowdAtOneSpotIsLaidOutWhereItStands) {
    constexpr int kField = 3000;
    spread(kField);
    struct Case {
        const char* name;
        int count;     // leaves shown at the spot in one step
        long relaid;   // at most this many leaves laid out again for them
    };
    // A frame's worth of balls at a muzzle, a few more frames on the same spot, then a
    // crowd too large to place piece by piece. A whole new tree each time would lay out the
    // field in every one of them.
    const Case cases[] = {{"one frame", 80, kField / 8}, {"a second", 80, kField / 4}, {"a third", 80, kField / 2},
                          {"a crowd", 1000, 3 * (kField + 1400)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const long before = tree.rebuiltLeaves();
        for (int i = 0; i < c.count; ++i) add({-3, 0.5f, 2}, 0.13f);
        tree.upkeep();
        EXPECT_LE(tree.rebuiltLeaves() - before, c.relaid);
        EXPECT_LE(deepest(), limit());
        EXPECT_EQ(checkNode(tree.root()), tree.leaves());
        expectFound({-3.5f, 0, 1.5f}, {-2.5f, 1, 2.5f});
        expectFound({2, 0, 2}, {9, 1, 9});
        expectFound({-10, -10, -10}, {40, 10, 40});
    }
}

TEST_F(TreeBalance, LeavesMovedIntoACrowdOrTakenOutBeforeTheUpkeepStaySound) {
    spread(1500);
    // Leaves of the field moved onto one spot, some taken out while noted as too deep.
    for (std::size_t i = 0; i < 600; i += 3) {
        Leaf& l = leaves[i];
        l.lo = Vec3(5, 0.4f, 5);
        l.hi = Vec3(5.2f, 0.6f, 5.2f);
        tree.move(l.node, l.lo, l.hi);
    }
    for (std::size_t i = 0; i < 600; i += 6) {
        tree.remove(leaves[i].node);
        leaves[i].node = nullptr;
    }
    tree.upkeep();
    EXPECT_LE(deepest(), limit());
    EXPECT_EQ(checkNode(tree.root()), tree.leaves());
    expectFound({4.9f, 0, 4.9f}, {5.3f, 1, 5.3f});
    expectFound({-10, -10, -10}, {40, 10, 40});
    for (Leaf& l : leaves)
        if (l.node) tree.remove(l.node);
    EXPECT_TRUE(tree.empty());
}

class CountEnters : public Component {
public:
    int* enters = nullptr;

protected:
    void onTriggerEnter(Collider&) override { ++*enters; }
};

// Through the world: triggers shown at one spot among moving boxes each meet the box they
// reach, however deep their crowd first lands in their tree.
TEST_F(TreeBalance, ContactsOfACrowdShownAtOneSpot) {
    constexpr int kBalls = 200;
    constexpr int kBallLayer = 9;
    Physics::setLayerCollision(kBallLayer, kBallLayer, false);
    for (int i = 0; i < 60; ++i)
        make({.name = "box", .position = {static_cast<float>(i % 6) + 2, 0, static_cast<float>(i / 6) * 1.2f}, .size = 0.9f,
              .body = true});
    int enters = 0;
    for (int i = 0; i < kBalls; ++i) {
        GameObject& ball = make({.name = "ball", .position = {2, 0, -1}, .sphere = true, .size = 0.13f, .trigger = true,
                                 .body = true, .velocity = {0, 0, 10}});
        ball.layer = kBallLayer;
        ball.addComponent<CountEnters>().enters = &enters;
    }
    h->step();   // at z -0.8, short of the first box of their column
    EXPECT_EQ(enters, 0);
    h->step(6);   // at z 0.4, in it
    EXPECT_EQ(enters, kBalls);
}

}  // namespace
}  // namespace sextet::test
