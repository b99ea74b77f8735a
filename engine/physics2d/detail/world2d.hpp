#pragma once
// The engine's 2D world: a Box2D world, the bodies of Rigidbody2D components and the fixtures
// of colliders. Private to engine/physics2d.
#include <cstdint>
#include <memory>
#include <vector>

#include <box2d/box2d.h>

#include "engine/physics2d/physics2d.hpp"
#include "engine/physics_common/collider_slots.hpp"
#include "engine/physics_common/world_system.hpp"

namespace sextet::detail {

// Box2D's side of one collider; kept by the collider across enable/disable.
struct Collider2DState {
    explicit Collider2DState(Collider2D& c) : owner(&c) {}
    // Alive for contacts: registered and not being destroyed.
    bool live() const { return inWorld && !owner->isDestroying(); }

    Collider2D* owner;
    Rigidbody2D* body = nullptr;        // the attached body, or none
    b2Body* host = nullptr;             // the Box2D body carrying the fixtures
    b2Body* ownBody = nullptr;          // a static body of its own when there is no Rigidbody2D
    std::vector<b2Fixture*> fixtures;   // an edge collider has one per segment
    std::vector<float> built;           // what the fixtures were built from
    const Transform* parent = nullptr;  // the parent the body was looked up under
    std::uint64_t placedVersion = ~0ull;   // transform version of the own body's placement
    int layer = 0;                      // the object's layer Box2D last filtered the fixtures by
    std::uint32_t slot = kNoSlot;
    bool inWorld = false;
};

// A touching pair of this step; solid pairs carry their manifold, normals from b toward a.
struct Touch2D {
    Collider2DState* a;
    Collider2DState* b;
    bool trigger;
    int pointCount;
    Vec2 normal;
    Vec2 points[2];
    float separations[2];
};

class World2D final : public WorldSystem<World2D> {
public:
    World2D();
    ~World2D() override;

    void physicsStep(float dt) override;
    void sceneWillUnload(Scene&) override;

    void addBody(Rigidbody2D& rb);
    void removeBody(Rigidbody2D& rb);
    void addCollider(Collider2D& c);
    // Exits go to the other sides unless the collider is being torn down in its destructor.
    void removeCollider(Collider2D& c, bool deliverExits = true);
    // Mass and inertia after the fixtures of a body changed, as the component asks for.
    void applyMass(Rigidbody2D& rb);

    b2World& box2d() { return *world_; }
    Vec2 gravity() const;
    void setGravity(const Vec2& g);

private:
    void syncBodies();
    void syncColliders();
    void writeBack();
    void collectTouches();
    void resolveBody(Collider2DState& s);
    void attach(Collider2DState& s);
    void detach(Collider2DState& s);
    void placeOwnBody(Collider2DState& s);
    // The numbers the fixtures depend on; a change means a rebuild.
    void describe(const Collider2DState& s, std::vector<float>& out) const;
    void buildFixtures(Collider2DState& s, const std::vector<float>& d);

    void refilter(Collider2DState& s);

    std::unique_ptr<b2ContactFilter> filter_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<ContactTracker2D> contacts_;
    ColliderSlots<Collider2DState> colliders_;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Touch2D> touches_;
    std::vector<float> scratch_;
    std::uint64_t layersRevision_ = 0;   // of the collision layers the fixtures were filtered by
};

}  // namespace sextet::detail
