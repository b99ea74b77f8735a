// Holders in the tunnel: the spawn interval, the variant each shows, items and their pool,
// the Free bonus, retiring at the camera, and reuse of the pool.
#include <set>

#include "engine/physics3d/physics3d.hpp"
#include "engine/camera/camera.hpp"
#include "games/vindrel/scene_parts.hpp"
#include "tests/vindrel/vindrel_fixture.hpp"

namespace sextet::vindrel::test {
namespace {

using namespace events;

// Ids are collected in a set, so variants that share an id count once: two active pillars with id
// 5 give {5}. A holder with no active variant gives an empty set, which callers must check before
// they dereference begin().
std::set<int> shownIds(const ObstacleRoot& root) {
    std::set<int> ids;
    for (const auto& v : root.AllObstacles)
        if (v && v->gameObject().activeSelf()) ids.insert(v->ID);
    return ids;
}

// Counts active objects, not ids, so the pillar pair adds up to 2 here while shownIds returns a
// single id. The pair test needs both helpers to tell "one id" from "one object".
int shownCount(const ObstacleRoot& root) {
    int n = 0;
    for (const auto& v : root.AllObstacles)
        if (v && v->gameObject().activeSelf()) ++n;
    return n;
}

TEST_F(VindrelTest, SpawnIntervalAfterItems) {
    struct Case {
        int bonus, items;
        bool pooled;
        float wait;
    };
    // The expected waits fit 2 seconds less 0.1 per point, never below 2/3, with points = bonus x
    // items. So 1 x 10 gives 1.0 and 3 x 3 gives 1.1, while 1 x 14 would give 0.6 and is held at
    // 2/3. No row turns pooling on; the extra time that comes with it has its own test below.
    const Case cases[] = {{1, 10, false, 1.0f}, {1, 14, false, 2.0f / 3}, {1, 20, false, 2.0f / 3},
                          {3, 3, false, 1.1f},  {3, 10, false, 2.0f / 3}, {1, 0, false, 2.0f}};
    for (const Case& c : cases) {
        boot(GameMode::PickUp, [&] {
            User::Instance().bonusPoint = c.bonus;
            User::Instance().saveUser();
        });
        om().UsePoolMethod = c.pooled;
        startQuiet();
        for (int i = 0; i < c.items; ++i) takeItem();
        // With no last variant, no ExtraSpaceTime can enter the wait, and the result depends on
        // the points alone.
        om().LastObstacle = nullptr;
        EXPECT_NEAR(om().nextWait(), c.wait, 1e-4f) << c.bonus << " x " << c.items;
    }
}

TEST_F(VindrelTest, PooledSpawningAddsTheVariantsExtraTime) {
    boot();
    startQuiet();
    ObstacleRoot* root = om().SpawnOne();
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(om().LastObstacle);
    // No item has been taken, so the base is the full 2 seconds; an ExtraSpaceTime of 5, for
    // example, would make the wait 2.5.
    EXPECT_NEAR(om().nextWait(), 2.0f + om().LastObstacle->ExtraSpaceTime / 10.0f, 1e-4f);
}

TEST_F(VindrelTest, EveryHolderShowsOneIdAndSharedIdsShowTogether) {
    boot();
    startQuiet();
    bool sawPair = false;
    for (int i = 0; i < 60; ++i) {
        ObstacleRoot* root = om().SpawnOne();
        ASSERT_NE(root, nullptr);
        const std::set<int> ids = shownIds(*root);
        // At most one id, not exactly one: a holder that shows nothing is accepted here, two
        // different ids at once are not.
        ASSERT_LE(ids.size(), 1u);
        if (!ids.empty() && *ids.begin() == 5) {
            EXPECT_EQ(shownCount(*root), 2);   // both pillars
            sawPair = true;
        }
        // Retiring the holder frees its slot for a fresh draw. A pooled holder that is still
        // travelling keeps its variant, so without this the later spawns would repeat the first
        // round of the pool and might never show id 5.
        root->Destroy();
    }
    EXPECT_TRUE(sawPair);
}

TEST_F(VindrelTest, RejectsAreHonouredInTheTunnel) {
    boot();
    startQuiet();
    int previous = -1;
    for (int i = 0; i < 200; ++i) {
        ObstacleRoot* root = om().SpawnOne();
        const std::set<int> ids = shownIds(*root);
        const int id = ids.empty() ? -1 : *ids.begin();
        // Inside a sequence the ids are dictated by the sequence, so the reject rules are checked
        // only outside one. The first spawn and any spawn after an empty holder are skipped too,
        // since previous is then -1. The pair 1 and 2 is checked in both orders, 7 and 6 only as 6
        // straight after 7.
        if (!om().selection.isInSequence && previous >= 0) {
            if (previous == 1) { EXPECT_NE(id, 2); }
            if (previous == 2) { EXPECT_NE(id, 1); }
            if (previous == 7) { EXPECT_NE(id, 6); }
        }
        previous = id;
        root->Destroy();
    }
}

TEST_F(VindrelTest, ASequenceShowsItsIdsThenZero) {
    boot();
    startQuiet();
    // Make the floor slab the last variant and its sequence certain.
    ObstacleRoot* first = om().SpawnOne();
    Obstacle* floor = nullptr;
    for (auto& v : first->AllObstacles)
        if (v->ID == 3) floor = v.get();
    ASSERT_NE(floor, nullptr);
    floor->Possibilities = 1;
    om().SetLastObstacle(floor);
    for (int i = 0; i < 5; ++i) takeItem();   // the countdown passes the space between sequences
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        ObstacleRoot* root = om().SpawnOne();
        const std::set<int> ids = shownIds(*root);
        // An empty holder is recorded as -1, so it cannot pass for the id 0 that must close the
        // sequence.
        seen.push_back(ids.empty() ? -1 : *ids.begin());
    }
    EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + 4), (std::vector<int>{4, 3, 4, 0}));
}

TEST_F(VindrelTest, AHolderMovesAtTheLevelSpeedAndRetiresAtTheCamera) {
    boot();
    startQuiet();
    ObstacleRoot* root = om().SpawnOne();
    const float z0 = root->transform().position().z;
    h().step(60);
    const float expected = om().SpeedMultiplier * static_cast<float>(gm().GetLevelSpeed()) * 5.0f;
    // Holders travel towards smaller z, so the start minus the present position is the positive
    // distance covered, compared within 2 percent.
    EXPECT_NEAR(z0 - root->transform().position().z, expected, expected * 0.02f);
    // Kill-proof: the box goes away, the holder passes and is hidden once past the camera.
    box().gameObject().setActive(false);
    // The root pointer can still be read after this wait because a pooled holder is hidden, not
    // deleted, when it retires.
    ASSERT_TRUE(h().stepUntil([&] { return !root->gameObject().activeSelf(); }, 2000));
    EXPECT_TRUE(root->PassPlayer);
    EXPECT_LT(root->transform().position().z - Camera::main()->transform().position().z, 1.0f);
}

TEST_F(VindrelTest, FreeModePassingBonusAndNoItems) {
    boot(GameMode::Free);
    startQuiet();
    box().gameObject().setActive(false);
    ObstacleRoot* root = om().SpawnOne();
    // Items are placed while the game steps, not inside SpawnOne; checking straight after the
    // spawn would find none in any mode.
    h().step(2);
    for (auto& v : root->AllObstacles) EXPECT_FALSE(v->cacheObject) << "no items in Free mode";
    const int before = gm().progressiveScore;
    ASSERT_TRUE(h().stepUntil([&] { return !root->gameObject().activeSelf(); }, 2000));
    // The timed score moves too; the bonus is the jump of 5 on the retiring frame.
    EXPECT_GE(gm().progressiveScore - before, om().ProgressivePointsPerObstacles);
}

TEST_F(VindrelTest, APooledHolderStillInTheTunnelKeepsItsVariant) {
    boot();
    startQuiet();
    const int pool = static_cast<int>(om().PoolArray.size());
    ASSERT_EQ(pool, 2 * om().maxObstacles);
    ObstacleRoot* first = om().SpawnOne();
    const std::set<int> ids = shownIds(*first);
    h().step(10);
    EXPECT_LT(first->transform().position().z, layout::kSpawnZ);
    // The first spawn already used one slot, so the count starts at 1. With a pool of 8, seven
    // more spawns use up the round and the ninth lands on the first holder again.
    for (int i = 1; i < pool; ++i) om().SpawnOne();
    ObstacleRoot* again = om().SpawnOne();   // the slot comes round while it travels
    EXPECT_EQ(again, first);
    EXPECT_EQ(shownIds(*again), ids);
    // The reused holder is put back at the start although it had already moved off, so only its
    // variant is kept, not its place.
    EXPECT_NEAR(again->transform().position().z, layout::kSpawnZ, 1e-3f);
}

TEST_F(VindrelTest, ItemsSitOnFreeWallSpotsAndAreTaken) {
    boot();
    startQuiet();
    int placed = 0;
    // Not every holder has to carry an item, so up to 40 are tried until five items have been
    // seen.
    for (int i = 0; i < 40 && placed < 5; ++i) {
        ObstacleRoot* root = om().SpawnOne();
        h().step();
        for (auto& v : root->AllObstacles) {
            if (!v || !v->gameObject().activeSelf() || !v->cacheObject) continue;
            ++placed;
            const Vec3 p = v->cacheObject->transform().position();
            // HorizontalLimit.y is compared with the absolute x, so it covers the left and right
            // walls alike. VerticalLimit.y is the height of the top and VerticalLimit.x that of
            // the floor.
            const bool onSide = std::abs(std::abs(p.x) - root->HorizontalLimit.y) < 1e-3f;
            const bool onTop = std::abs(p.y - root->VerticalLimit.y) < 1e-3f;
            EXPECT_TRUE(onSide || onTop) << p.x << "," << p.y;
            // An item at floor height is allowed only in a lower corner, where it also touches a
            // side wall.
            EXPECT_FALSE(std::abs(p.y - root->VerticalLimit.x) < 1e-3f && !onSide) << "on the floor";
        }
        root->Destroy();
    }
    EXPECT_GE(placed, 5);

    // A pick-up: an item on the box counts one.
    GameObject* item = om().GetItem();
    ASSERT_NE(item, nullptr);
    ObstacleRoot* root = om().SpawnOne();
    Obstacle* shown = root->TheObstacle();
    ASSERT_NE(shown, nullptr);
    // Parent first, position second: the item joins this holder, whose PickupEffect is checked at
    // the end, and then goes to the box wherever the holder stands.
    item->transform().setParent(&shown->transform(), true);
    item->transform().setPosition(box().position());
    for (auto& v : root->AllObstacles)
        for (auto* part : v->gameObject().getComponentsInChildren<ObstacleCollision>(true))
            part->gameObject().setActive(false);   // no deadly part in the way
    // Shown only after the deadly parts are off, so the steps below can bring a pick-up but no
    // crash.
    item->setActive(true);
    const int before = gm().point();
    h().step(3);
    EXPECT_EQ(gm().point(), before + 1);
    EXPECT_FALSE(item->activeSelf());
    EXPECT_TRUE(root->PickupEffect->activeSelf());
}

TEST_F(VindrelTest, AHolderTemplateWithoutVariantsLogsAndTravelsEmpty) {
    boot();
    om().UsePoolMethod = false;
    om().ObstacleTemplates = {Template{"Bare", [](GameObject& r) { r.addComponent<ObstacleRoot>(); }}};
    startQuiet();
    ObstacleRoot* root = om().SpawnOne();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->TheObstacle(), nullptr);
    EXPECT_TRUE(h().log().contains("has no variants"));
    gm().currentObstacleLevel = 5;   // past the list: the last template, with one line
    EXPECT_NE(om().SpawnOne(), nullptr);
    EXPECT_TRUE(h().log().contains("no holder template for obstacle level 5"));
}

TEST_F(VindrelTest, MovingPartsGoBackAndForthAndStartOverWhenShownAgain) {
    boot();
    startQuiet();
    ObstacleRoot* root = nullptr;
    // Lists the ids drawn, so that a failed search for variant 6 reports what came up instead.
    std::string seen;
    for (int i = 0; i < 200 && !root; ++i) {
        ObstacleRoot* r = om().SpawnOne();
        for (int id : shownIds(*r)) seen += std::to_string(id) + " ";
        if (shownIds(*r) == std::set<int>{6}) root = r;
        else r->Destroy();   // retired, so its slot draws anew
    }
    ASSERT_NE(root, nullptr) << seen;
    ASSERT_NE(root, nullptr);
    auto* dyn = root->TheObstacle()->getComponent<ObstacleDynamic>();
    ASSERT_NE(dyn, nullptr);
    Transform& bar = dyn->Objects[0].Transform->transform();
    const Vec3 home = dyn->Objects[0].Position.defaultPosition;
    const Vec3 far = dyn->Objects[0].Position.To;
    // The far end comes first on purpose: being near home proves a return only once the bar has
    // been away.
    ASSERT_TRUE(h().stepUntil([&] { return distance(bar.localPosition(), far) < 0.25f; }, 600));
    ASSERT_TRUE(h().stepUntil([&] { return distance(bar.localPosition(), home) < 0.25f; }, 600));
    // The bar may be up to 0.25 from home when the holder is hidden. Showing it again must not
    // take that spot as the new defaultPosition, or the travel would drift with each reuse; home
    // is a copy made earlier, so the comparison would reveal it.
    root->Destroy();
    root->gameObject().setActive(true);
    EXPECT_EQ(dyn->Objects[0].Position.defaultPosition, home);
}

// An item on a variant whose parts move must stay out of their way over the whole travel,
// not only where the parts stood when it was placed: the sweeper's bar reaches the right
// wall's lower corner and the spinner's arms the middle of every wall.
TEST_F(VindrelTest, ItemsOnMovingPartsStayOutOfTheirWay) {
    boot();
    startQuiet();
    // Indexed by variant id, hence eight entries for ids up to 7; only 6 and 7 are counted.
    int checked[8] = {};
    for (int round = 0; round < 40 && (checked[6] < 12 || checked[7] < 12); ++round) {
        std::vector<ObstacleRoot*> moving;
        // One spawn per slot, so no holder kept in moving is handed out a second time within the
        // round.
        for (std::size_t slot = 0; slot < om().PoolArray.size(); ++slot) {
            ObstacleRoot* r = om().SpawnOne();
            const std::set<int> ids = shownIds(*r);
            if (ids == std::set<int>{6} || ids == std::set<int>{7}) moving.push_back(r);
            else r->Destroy();
        }
        for (std::size_t k = 0; k < moving.size(); ++k)   // apart, so none is in another's way
            moving[k]->transform().setPosition({0, 0, layout::kSpawnZ - 12.0f * static_cast<float>(k)});
        h().step();   // the items are placed
        std::vector<std::pair<ObstacleRoot*, GameObject*>> items;
        for (ObstacleRoot* r : moving)
            if (GameObject* item = r->TheObstacle()->cacheObject.get(); item && item->activeSelf()) {
                items.emplace_back(r, item);
                ++checked[r->TheObstacle()->ID];
            }
        // Out and back for the bar, a full turn and more for the arms.
        for (int frame = 0; frame < 60 * 5; ++frame) {
            h().step();
            // The parts have just moved; the sync brings the colliders up to date so that the
            // overlap query does not test old places.
            Physics::syncTransforms();
            for (auto [root, item] : items)
                for (Collider* c : Physics::overlapBox(item->transform().position(), {0.45f, 0.45f, layout::kPartDepth / 2}))
                    ASSERT_EQ(c->getComponent<ObstacleCollision>(), nullptr)
                        << "variant " << root->TheObstacle()->ID << ", item at " << item->transform().position().x
                        << "," << item->transform().position().y << ", frame " << frame;
        }
        for (ObstacleRoot* r : moving) r->Destroy();
    }
    // The loop also ends after 40 rounds, so these counts make sure the test did not pass for lack
    // of items to check.
    EXPECT_GE(checked[6], 12);
    EXPECT_GE(checked[7], 12);
}

}  // namespace
}  // namespace sextet::vindrel::test
