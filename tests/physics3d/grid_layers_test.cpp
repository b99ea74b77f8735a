// The short queries' grid files each cell's colliders by layer: a query that sees some layers
// reads the entries of those alone, however many others crowd the cell, and an object moved
// to another layer is filed under it again.
#include <vector>

#include "engine/physics3d/detail/collider_grid.hpp"
#include "engine/physics3d/detail/world3d.hpp"
#include "tests/physics3d/physics_fixture.hpp"

namespace sextet::test {
namespace {

using detail::ColliderGrid;
using detail::ColliderState;

class GridLayers : public PhysicsTest {};

constexpr int kBallLayer = 10;
constexpr int kBoxLayer = 8;

// A crowd of balls and one box sharing a cell, filed straight into a grid of their own.
TEST_F(GridLayers, AQueryReadsOnlyTheLayersItSees) {
    std::vector<std::unique_ptr<ColliderState>> states;
    ColliderGrid grid;
    auto file = [&](int layer, Vec3 at) {
        GameObject& go = make({.name = "c", .position = at, .size = 0.2f});
        states.push_back(std::make_unique<ColliderState>(*go.getComponent<Collider>()));
        ColliderState& s = *states.back();
        grid.place(s, s.grid, at - Vec3(0.1f), at + Vec3(0.1f), ColliderGrid::layerSlot(layer));
    };
    constexpr int kBalls = 300;
    for (int i = 0; i < kBalls; ++i) file(kBallLayer, {0.5f, 0.5f, 0.2f + 0.005f * static_cast<float>(i)});
    file(kBoxLayer, {0.5f, 0.5f, 1.0f});
    file(-3, {0.5f, 0.5f, 1.1f});   // a layer outside the table
    struct Case {
        std::uint32_t mask;
        int visits;
    };
    const Case cases[] = {{1u << kBoxLayer, 1},
                          {1u << kBallLayer, kBalls},
                          {(1u << kBoxLayer) | (1u << kBallLayer), kBalls + 1},
                          {1u << 3, 0},
                          {~0u, kBalls + 2}};
    for (const auto& c : cases) {
        int visits = 0;
        auto count = [&](const ColliderState&) { ++visits; };
        grid.query(Vec3(0.1f), Vec3(1.9f), ColliderGrid::layersSeen(c.mask), count);
        EXPECT_EQ(visits, c.visits) << std::hex << c.mask;
    }
    // Taken out in any order, the rest stay found (each knows where its entry sits).
    for (std::size_t i = 0; i < states.size(); i += 2) grid.remove(*states[i], states[i]->grid);
    int left = 0;
    auto count = [&](const ColliderState&) { ++left; };
    grid.query(Vec3(0.1f), Vec3(1.9f), ColliderGrid::layersSeen(~0u), count);
    EXPECT_EQ(left, static_cast<int>(states.size() / 2));
    for (std::size_t i = 1; i < states.size(); i += 2) grid.remove(*states[i], states[i]->grid);
}

TEST_F(GridLayers, AColliderPutOnAnotherLayerIsFoundThereFromTheNextStep) {
    for (bool moving : {false, true}) {
        SCOPED_TRACE(moving ? "with a body" : "still");
        GameObject& box = make({.name = moving ? "mover" : "still", .position = {0, 0, 0.3f}, .size = 0.2f, .body = moving});
        box.layer = kBoxLayer;
        h->step();
        const QueryFilter boxes{1u << kBoxLayer, true}, balls{1u << kBallLayer, true};
        RaycastHit hit;
        EXPECT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 0.4f, hit, boxes));
        box.layer = kBallLayer;
        h->step();
        EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 0.4f, hit, boxes));
        EXPECT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 0.4f, hit, balls));
        Object::destroy(box);
        h->step();
    }
}

}  // namespace
}  // namespace sextet::test
