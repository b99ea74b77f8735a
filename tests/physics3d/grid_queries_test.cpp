// Short rays and small probes, which the world answers from its grid of small colliders and
// a tree of the large ones: against the exact shape tests and the long queries' pair trees,
// in a field across cell borders and negative coordinates with moving, growing, vanishing
// and returning colliders, at the grid's far edges, and for one collider that grows past the
// grid or goes far out of it and comes back.
#include <cmath>
#include <limits>

#include "tests/physics3d/grid_checks.hpp"

namespace sextet::test {
namespace {

class GridQueries : public PhysicsTest {
protected:
    std::vector<Collider*> colliders;   // every one not destroyed, in play or not
    GridChecks checks{colliders};

    void runChecks(QueryDice& dice, int rays, int probes) {
        for (int i = 0; i < rays; ++i) {
            const QueryDice::Ray r = dice.ray(colliders);
            const QueryFilter f = dice.filter();
            checks.ray(r.origin, r.dir, r.length, f);
            checks.rayAll(r.origin, r.dir, r.length, f);
        }
        for (int i = 0; i < probes; ++i) checks.overlap(dice.probe(colliders), dice.filter());
    }
};

// Small boxes and balls across the field, a third of them centred on a cell border, some
// turned, some triggers, on layers 0 to 3, most moving (a few fast enough for their loose
// boxes to span three cells); floors and walls too large for the grid.
Shape randomShape(QueryDice& dice, int i) {
    std::uniform_real_distribution<float> size(0.1f, 1.2f), speed(-3, 3), angle(-180, 180);
    Shape s;
    s.name = numbered("s", i);
    s.position = dice.point();
    if (dice.chance(3)) {
        const int axis = dice.pick(3);
        s.position[axis] = 2.0f * std::round(s.position[axis] * 0.5f);
    }
    s.sphere = dice.chance(2);
    s.size = s.sphere ? Vec3(size(dice.rng()) * 0.5f) : Vec3(size(dice.rng()), size(dice.rng()), size(dice.rng()));
    if (!s.sphere && dice.chance(5)) s.euler = {angle(dice.rng()), angle(dice.rng()), angle(dice.rng())};
    s.trigger = dice.chance(6);
    s.layer = dice.pick(4);
    s.body = !dice.chance(3);
    if (s.body) s.velocity = Vec3(speed(dice.rng()), speed(dice.rng()), speed(dice.rng())) * (dice.chance(15) ? 12.0f : 1.0f);
    return s;
}

void buildLarge(std::vector<Collider*>& out) {
    out.push_back(&spawn({.name = "floor", .position = {0, -4, 0}, .size = {30, 0.5f, 30}}));
    out.push_back(&spawn({.name = "wall", .position = {-10, 0, 0}, .size = {0.5f, 10, 20}, .layer = 1}));
    out.push_back(&spawn({.name = "slab", .position = {4, 0, 4}, .size = {6, 0.3f, 6}, .euler = {0, 30, 0}}));
    out.push_back(&spawn({.name = "dome", .position = {-4, 1, -4}, .sphere = true, .size = {3, 0, 0}, .trigger = true}));
    out.push_back(&spawn({.name = "lift", .position = {0, 0, 8}, .size = {5, 0.4f, 5}, .layer = 2, .body = true,
                          .velocity = {0, 1, 0}}));
}

// Between rounds: objects switched off and on, destroyed and replaced, grown past the grid
// and back, sent far out of it and back, moved to other layers or made triggers.
void churn(QueryDice& dice, std::vector<Collider*>& colliders, int& made) {
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        Collider& c = *colliders[i];
        GameObject& go = c.gameObject();
        Transform& t = go.transform();
        switch (dice.pick(50)) {
        case 0:
        case 1: go.setActive(!go.activeSelf()); break;
        case 2:
            Object::destroy(go);
            colliders[i] = &spawn(randomShape(dice, made++));
            break;
        case 3: t.setLocalScale(t.localScale().x > 1.5f ? Vec3(1) : Vec3(5)); break;
        case 4:
            if (auto* box = dynamic_cast<BoxCollider*>(&c)) box->size = box->size.x > 1.5f ? Vec3(0.5f) : Vec3(4, 0.3f, 4);
            else static_cast<SphereCollider&>(c).radius = static_cast<SphereCollider&>(c).radius > 1 ? 0.3f : 2.5f;
            break;
        case 5: t.setPosition(t.position().x > 1e6f ? dice.point() : Vec3(1e7f, t.position().y, -1e7f)); break;
        case 6: go.layer = dice.pick(4); break;
        case 7: c.isTrigger = !c.isTrigger; break;
        case 8: c.setEnabled(!c.enabled()); break;
        default: break;
        }
    }
}

TEST_F(GridQueries, ShortQueriesInAChangingFieldAgreeWithTheTreesAndTheExactShapes) {
    QueryDice dice(11, {-8, -3, -8}, {8, 3, 8});
    buildLarge(colliders);
    int made = 0;
    for (; made < 650;) colliders.push_back(&spawn(randomShape(dice, made++)));
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        h->step(round == 0 ? 1 : 4);
        runChecks(dice, 120, 40);
        if (HasFatalFailure()) return;
        churn(dice, colliders, made);
    }
    EXPECT_GT(checks.hits(), 600);
}

TEST_F(GridQueries, ShortQueriesWorkAtTheFarEdgesOfTheGridAndPastThem) {
    // The grid reaches about a million units each way; around and past that everything is in
    // the tree of large colliders, and queries that leave the grid take the pair trees.
    const float edge = 1048576.0f;
    std::vector<Vec3> spots = {{edge - 3, 0, 0}, {-(edge - 3), -(edge - 3), edge - 3}, {edge + 5, 0, 0}, {0, -edge - 5, 0}};
    int i = 0;
    for (const Vec3& at : spots) {
        for (float dx : {-1.0f, 0.0f, 1.5f}) {
            colliders.push_back(&spawn({.name = numbered("b", i++), .position = at + Vec3(dx, 0, 0), .size = Vec3(0.5f)}));
            colliders.push_back(&spawn({.name = numbered("s", i++), .position = at + Vec3(dx, 0.75f, 0.5f), .sphere = true,
                                        .size = Vec3(0.3f), .body = true, .velocity = {0.5f, 0, 0}}));
        }
    }
    h->step(3);
    for (const Vec3& at : spots) {
        QueryDice dice(static_cast<unsigned>(i++), at - Vec3(3), at + Vec3(3));
        runChecks(dice, 60, 20);
    }
}

// One collider next to a neighbour that shares its cells, before, while and after it grows
// or goes far out: found where it is, once, and never where it is not.
struct ChangeCase {
    const char* name;
    bool sphere;
    void (*change)(Collider&);
    void (*undo)(Collider&);
};

void growBox(Collider& c) { static_cast<BoxCollider&>(c).size = Vec3(7, 1, 7); }
void shrinkBox(Collider& c) { static_cast<BoxCollider&>(c).size = Vec3(1); }
void growBall(Collider& c) { static_cast<SphereCollider&>(c).radius = 3.5f; }
void shrinkBall(Collider& c) { static_cast<SphereCollider&>(c).radius = 0.5f; }
void scaleUp(Collider& c) { c.transform().setLocalScale({6, 6, 6}); }
void scaleDown(Collider& c) { c.transform().setLocalScale({1, 1, 1}); }
void sendFar(Collider& c) { c.transform().setPosition({3e6f, 0, -3e6f}); }
void sendVeryFar(Collider& c) { c.transform().setPosition({1e7f, 1e7f, -1e7f}); }
void sendToInfinity(Collider& c) { c.transform().setPosition({std::numeric_limits<float>::infinity(), 0, 0}); }
void bringHome(Collider& c) { c.transform().setPosition({2, 0.5f, -2}); }

constexpr float kFloatsStillFine = 4e6f;

class GridChanges : public GridQueries, public ::testing::WithParamInterface<ChangeCase> {
protected:
    // Rays and probes around the collider's home and around wherever it is now.
    void checkAround(const Collider& c) {
        QueryDice home(5, {-1, -1, -5}, {5, 2, 1});
        runChecks(home, 40, 15);
        const Bounds b = c.bounds();
        // Past a few million units a float step is half a unit or more: loose boxes there no
        // longer hold their shapes (and no game goes there), so only home is checked.
        if (!(glm::length(b.center) < kFloatsStillFine)) return;
        QueryDice there(6, b.min() - Vec3(1), b.max() + Vec3(1));
        runChecks(there, 40, 15);
        // Toward its surface from every diagonal: met once.
        for (int k = 0; k < 8; ++k) {
            const Vec3 diag = glm::normalize(Vec3(k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 1 : -1));
            const Vec3 surface = c.shape() == Collider::Shape::Sphere ? b.center + diag * b.extents.x
                                                                      : b.center + b.extents * glm::sign(diag) * 0.99f;
            const std::vector<Collider*> met = collidersOf(Physics::raycastAll(surface + diag * 0.5f, -diag, 1.0f));
            EXPECT_EQ(std::count(met.begin(), met.end(), &c), 1) << "diagonal " << k;
        }
    }
};

TEST_P(GridChanges, FoundWhereItIsOnceAndNeverWhereItIsNot) {
    const ChangeCase& p = GetParam();
    Collider& mover = spawn({.name = "mover", .position = {2, 0.5f, -2}, .sphere = p.sphere, .size = Vec3(p.sphere ? 0.5f : 1.0f)});
    colliders.push_back(&mover);
    colliders.push_back(&spawn({.name = "neighbour", .position = {1.8f, 0.6f, -1.7f}, .size = Vec3(0.6f)}));
    colliders.push_back(&spawn({.name = "floor", .position = {0, -1, 0}, .size = {20, 0.5f, 20}}));
    h->step();
    checkAround(mover);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(testing::Message() << "pass " << pass);
        p.change(mover);
        h->step();
        {
            SCOPED_TRACE("changed");
            checkAround(mover);
        }
        p.undo(mover);
        h->step();
        SCOPED_TRACE("undone");
        checkAround(mover);
    }
    Object::destroy(mover.gameObject());
    colliders.erase(colliders.begin());
    // Out of the queries at once, though it leaves the grid at the end of the frame.
    EXPECT_EQ(collidersOf(Physics::raycastAll({1.9f, 2.5f, -1.8f}, {0, -1, 0}, 2.0f)), std::vector<Collider*>{colliders[0]});
    h->step();
    checkAround(*colliders[0]);
}

INSTANTIATE_TEST_SUITE_P(Cases, GridChanges,
                         ::testing::Values(ChangeCase{"BoxGrowsPastTheGrid", false, growBox, shrinkBox},
                                           ChangeCase{"BallGrowsPastTheGrid", true, growBall, shrinkBall},
                                           ChangeCase{"ScaledPastTheGrid", false, scaleUp, scaleDown},
                                           ChangeCase{"BallScaledPastTheGrid", true, scaleUp, scaleDown},
                                           ChangeCase{"SentFarOut", false, sendFar, bringHome},
                                           ChangeCase{"BallSentFarOut", true, sendFar, bringHome},
                                           ChangeCase{"SentTenMillionOut", false, sendVeryFar, bringHome},
                                           ChangeCase{"SentToInfinity", false, sendToInfinity, bringHome}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sextet::test
