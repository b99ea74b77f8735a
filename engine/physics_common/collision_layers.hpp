#pragma once
// Which layers (GameObject::layer, 0 to 31) may touch, one table for both physics worlds.
// Every pair of layers collides until told otherwise; an object on a layer outside 0..31
// collides with everything. The table belongs to the scene that set it: a scene load starts
// the next scene from all-colliding, so one game's table never leaks into another's (each
// scene builder sets what it needs). Private to the physics modules.
#include <array>
#include <cstdint>

#include "engine/core/log.hpp"
#include "engine/physics_common/world_system.hpp"

namespace sextet::detail {

inline constexpr int kLayerCount = 32;

class CollisionLayers final : public WorldSystem<CollisionLayers> {
public:
    CollisionLayers() { rows_.fill(~0u); }

    // Symmetric: a with b is b with a.
    void set(int a, int b, bool collide) {
        if (!valid(a) || !valid(b)) {
            Log::error("collision layers ", a, " and ", b, " are outside 0..", kLayerCount - 1);
            return;
        }
        if (collides(a, b) == collide) return;
        if (collide) {
            rows_[a] |= bit(b);
            rows_[b] |= bit(a);
        } else {
            rows_[a] &= ~bit(b);
            rows_[b] &= ~bit(a);
        }
        ++revision_;
    }

    bool collides(int a, int b) const { return !valid(a) || !valid(b) || (rows_[a] & bit(b)) != 0; }

    // Back to all-colliding when the scene goes, before the next one is built.
    void sceneWillUnload(Scene&) override {
        for (std::uint32_t row : rows_)
            if (row != ~0u) {
                rows_.fill(~0u);
                ++revision_;
                return;
            }
    }

    // Grows with every change, so a world that caches decisions knows when to refresh them.
    std::uint64_t revision() const { return revision_; }

    // The table of the running engine, or all-colliding when there is none.
    static bool layersCollide(int a, int b) {
        const CollisionLayers* t = current();
        return !t || t->collides(a, b);
    }

private:
    static bool valid(int layer) { return layer >= 0 && layer < kLayerCount; }
    static std::uint32_t bit(int layer) { return std::uint32_t{1} << layer; }

    std::array<std::uint32_t, kLayerCount> rows_{};
    std::uint64_t revision_ = 0;
};

}  // namespace sextet::detail
