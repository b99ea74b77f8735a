#pragma once
// The engine's 2D world: a Box2D world, the bodies of Rigidbody2D components and the fixtures
// of colliders. Private to engine/physics2d.
#include <cstdint>
#include <memory>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/registry.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/physics_common/collider_slots.hpp"
#include "engine/physics_common/contact_pairs.hpp"
#include "engine/physics_common/world_system.hpp"

namespace sextet::detail {

enum class ShapeKind2D : std::uint8_t { Circle, Box, Edge };

// What a collider's fixtures are built from: where its frame sits on the host body, from the
// transforms, and the collider's own fields.
struct FixtureShape {
    Vec2 scale{1, 1};            // the object's scale in x and y
    Vec2 position{0, 0};         // the collider's frame in the host body's frame (apart for
    float angle = 0.0f;          // colliders on a child of their body), radians
    Vec2 offset{0, 0};
    PhysicsMaterial2D material;
    bool trigger = false;
    ShapeKind2D kind = ShapeKind2D::Circle;
    Vec2 size{0, 0};             // a box's size; a circle's radius in x
    std::vector<Vec2> points;    // an edge collider's polyline
};

// Box2D's side of one collider; kept by the collider across enable/disable.
struct Collider2DState {
    // Made with its collider, with room for its fixture and a few pairs, so that a collider
    // joining the world in the middle of play (a pooled object shown) finds everything there.
    explicit Collider2DState(Collider2D& c);
    ~Collider2DState();
    static constexpr std::size_t kPairsAhead = 8;
    // Alive for contacts: registered and not being destroyed.
    bool live() const { return inWorld && !owner->isDestroying(); }

    Collider2D* owner;
    ShapeKind2D kind;
    Rigidbody2D* body = nullptr;        // the attached body, or none
    b2Body* host = nullptr;             // the Box2D body carrying the fixtures
    b2Body* ownBody = nullptr;          // a static body of its own when there is no Rigidbody2D
    std::vector<b2Fixture*> fixtures;   // an edge collider has one per segment
    FixtureShape built;                 // what the fixtures were built from
    // The transform version the fixtures were last checked at; the world's own moves of a
    // body carry it forward, as they change nothing the fixtures depend on.
    std::uint64_t checkedVersion = ~0ull;
    bool carried = false;               // up to date before the world's move under way
    const Transform* parent = nullptr;  // the parent the body was looked up under
    std::uint64_t placedVersion = ~0ull;   // transform version of the own body's placement
    int layer = 0;                      // the object's layer Box2D last filtered the fixtures by
    PairLinks pairs;                    // its open contact pairs
    RegistrySlot listed;                // in the world's colliders
    std::uint32_t slot = kNoSlot;       // orders the sides of its pairs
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
    std::uint32_t order;   // in Box2D's list, which breaks ties of sorting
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
    // Colliders and bodies made (or gone, when negative) that may join later: room for them
    // in the world's lists, made while objects are being made.
    void expectColliders(int more);
    void expectBodies(int more);
    static inline std::size_t liveStates = 0, liveBodies = 0;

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
    // What the fixtures depend on now; a change means a rebuild.
    void describe(const Collider2DState& s, FixtureShape& out) const;
    void buildFixtures(Collider2DState& s, const FixtureShape& d);
    void refreshFixtures(Collider2DState& s);
    // The colliders whose fixtures sit on the body, each once.
    template <class F> void eachColliderOn(b2Body& body, F&& f);

    void refilter(Collider2DState& s);
    void warmUp();

    std::unique_ptr<b2ContactFilter> filter_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<ContactTracker2D> contacts_;
    ColliderSlots slots_;
    Registry<Collider2DState> colliders_;
    Registry<Rigidbody2D> bodies_;
    std::vector<Touch2D> touches_;
    std::vector<Collider2DState*> onBody_;
    FixtureShape scratch_;
    std::uint64_t layersRevision_ = 0;   // of the collision layers the fixtures were filtered by
};

}  // namespace sextet::detail
