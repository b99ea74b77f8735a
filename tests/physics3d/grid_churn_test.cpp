// A crowd streaming through the short queries' grid for many frames: cells filling past one
// chunk and emptying again, cells taken and given up all over a table that has grown past its
// first size, objects switched off, destroyed and replaced. Every collider in play stays
// found, once, by short rays from all sides; none out of play is; random short queries agree
// with the long ones and the exact shapes throughout.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <tuple>

#include "tests/physics3d/grid_checks.hpp"

namespace sextet::test {
namespace {

constexpr int kCrowd = 1100;
constexpr int kFrames = 60;

class GridChurn : public PhysicsTest {
protected:
    GridChurn() : dice(3, {-28, -4, -28}, {28, 4, 28}) {}

    Collider& add(const Shape& s) {
        colliders.push_back(&spawn(s));
        return *colliders.back();
    }
    Shape wanderer() {
        std::uniform_real_distribution<float> size(0.1f, 0.6f), speed(-6, 6);
        Shape s;
        s.name = numbered("w", made++);
        s.position = dice.point();
        s.sphere = dice.chance(2);
        s.size = s.sphere ? Vec3(size(dice.rng()) * 0.5f) : Vec3(size(dice.rng()));
        s.body = true;
        s.velocity = {speed(dice.rng()), speed(dice.rng()) * 0.3f, speed(dice.rng())};
        return s;
    }
    // Tiny balls that leave one point in all directions, and others that all pass through one
    // point at the same frame: cells with chains of chunks that fill and drain one by one.
    void crowdAt(const Vec3& at, int count, float throughAt) {
        std::uniform_real_distribution<float> speed(-3, 3);
        for (int i = 0; i < count; ++i) {
            const Vec3 v{speed(dice.rng()), speed(dice.rng()), speed(dice.rng())};
            add({.name = numbered("c", made++), .position = at - v * throughAt, .sphere = true, .size = Vec3(0.05f),
                 .body = true, .velocity = v});
        }
    }

    // From just outside each corner of the collider's box toward its centre: all eight rays
    // are short, and each meets the collider exactly once (or never, out of play).
    void expectFoundFromAllSides(const Collider& c, bool inPlay) {
        const Bounds b = c.bounds();
        for (int k = 0; k < 8; ++k) {
            const Vec3 corner = b.center + b.extents * Vec3(k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 1 : -1);
            const Vec3 from = corner + glm::normalize(corner - b.center) * 0.1f;
            const std::vector<Collider*> met = collidersOf(Physics::raycastAll(from, b.center - from, glm::distance(from, b.center)));
            ASSERT_EQ(std::count(met.begin(), met.end(), &c), inPlay ? 1 : 0) << c.name() << " from corner " << k;
        }
    }

    void changeSome(int frame) {
        // Off for three frames, then on again (in a new slot, perhaps with new cells).
        for (auto it = resting.begin(); it != resting.end();) {
            if (it->first > frame) {
                ++it;
                continue;
            }
            it->second->gameObject().setActive(true);
            it = resting.erase(it);
        }
        for (Collider* c : colliders)
            if (c->gameObject().activeSelf() && dice.chance(40)) {
                c->gameObject().setActive(false);
                resting.push_back({frame + 3, c});
            }
        if (frame % 6 != 0) return;
        for (int i = 0; i < 12; ++i) {
            const std::size_t at = static_cast<std::size_t>(dice.pick(static_cast<int>(colliders.size())));
            Collider* gone = colliders[at];
            std::erase_if(resting, [gone](const auto& r) { return r.second == gone; });
            Object::destroy(gone->gameObject());
            colliders[at] = &spawn(wanderer());
        }
    }

    // The cells the colliders' boxes cover now (their tree boxes cover at least these).
    std::size_t cellsCovered() const {
        std::set<std::tuple<int, int, int>> cells;
        for (const Collider* c : colliders) {
            const Bounds b = c->bounds();
            const glm::ivec3 lo = glm::floor(b.min() * 0.5f), hi = glm::floor(b.max() * 0.5f);
            for (int x = lo.x; x <= hi.x; ++x)
                for (int y = lo.y; y <= hi.y; ++y)
                    for (int z = lo.z; z <= hi.z; ++z) cells.insert({x, y, z});
        }
        return cells.size();
    }

    QueryDice dice;
    std::vector<Collider*> colliders;
    std::vector<std::pair<int, Collider*>> resting;   // switched off, and the frame they return
    int made = 0;
};

TEST_F(GridChurn, EveryColliderStaysFoundOnceAsTheCrowdStreamsThroughTheCells) {
    for (int i = 0; i < kCrowd; ++i) add(wanderer());
    for (const Vec3& at : {Vec3(1, 1, 1), Vec3(-7, 0.5f, 5), Vec3(10, -1, -10)}) crowdAt(at, 30, 0.0f);
    for (const Vec3& at : {Vec3(-1, 1, -1), Vec3(6.5f, 0, 6)}) crowdAt(at, 30, 0.4f);   // frame 20
    // Well past half of the grid's first table: it grows, and keeps growing past its first size.
    ASSERT_GT(cellsCovered(), 1200u);
    GridChecks checks(colliders);
    for (int frame = 1; frame <= kFrames; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        h->step();
        if (frame % 5 == 0 || frame == 19 || frame == 21) {
            for (const Collider* c : colliders) {
                expectFoundFromAllSides(*c, c->isActiveAndEnabled());
                if (HasFatalFailure()) return;
            }
            for (int i = 0; i < 30; ++i) {
                const QueryDice::Ray r = dice.ray(colliders);
                checks.ray(r.origin, r.dir, r.length, {});
                checks.rayAll(r.origin, r.dir, r.length, {});
            }
            for (int i = 0; i < 6; ++i) checks.overlap(dice.probe(colliders), {});
            if (HasFailure()) return;
        }
        changeSome(frame);
    }
    EXPECT_GT(checks.hits(), 30);
}

// The slot the grid's table of 1024 (a first table) gives a cell first, as the grid hashes
// its keys: only to pick cells whose runs wrap around the end of the table. Were the hash to
// change, the test would still hold, aiming elsewhere.
std::size_t firstSlotOf(int x, int y, int z) {
    constexpr std::uint64_t reach = 1u << 20, mask = (1u << 21) - 1;
    const std::uint64_t key = ((x + reach) & mask) << 42 | ((y + reach) & mask) << 21 | ((z + reach) & mask);
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 54);
}

TEST_F(GridChurn, CellsWhoseRunsWrapAroundTheTableStayFoundAsOthersLeave) {
    // Tiny balls, one in each cell whose slot is among the table's last few or first few:
    // their runs wrap past the end, and each removal shifts the others back across it.
    std::vector<Collider*> balls;
    for (int x = -60; x < 60 && balls.size() < 40; ++x)
        for (int z = -60; z < 60 && balls.size() < 40; ++z) {
            const std::size_t at = firstSlotOf(x, 0, z);
            if (at < 1018 && at > 3) continue;
            balls.push_back(&add({.name = numbered("b", balls.size()), .position = {2.0f * x + 1, 1, 2.0f * z + 1},
                                  .sphere = true, .size = Vec3(0.05f)}));
        }
    ASSERT_GE(balls.size(), 20u);
    auto expectFoundIffInPlay = [&] {
        for (const Collider* b : balls) {
            RaycastHit hit;
            const Vec3 above = b->bounds().center + Vec3(0, 1, 0);
            const bool found = Physics::raycast(above, {0, -1, 0}, 1.5f, hit) && hit.collider == b;
            ASSERT_EQ(found, b->isActiveAndEnabled()) << b->name();
        }
    };
    h->step();
    expectFoundIffInPlay();
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(testing::Message() << "pass " << pass);
        std::shuffle(balls.begin(), balls.end(), dice.rng());
        for (Collider* b : balls) {
            b->gameObject().setActive(false);
            h->step();
            expectFoundIffInPlay();
            if (HasFatalFailure()) return;
        }
        std::shuffle(balls.begin(), balls.end(), dice.rng());
        for (Collider* b : balls) {
            b->gameObject().setActive(true);
            if (dice.chance(3)) {
                h->step();
                expectFoundIffInPlay();
            }
        }
        h->step();
        expectFoundIffInPlay();
    }
}

}  // namespace
}  // namespace sextet::test
