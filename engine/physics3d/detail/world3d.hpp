#pragma once
// The engine's 3D collision world. Bullet's collision world keeps the objects and its
// dynamic AABB tree finds candidate pairs and query candidates; exact box and sphere tests
// (geometry.hpp) decide. Private to engine/physics3d (the benchmark reaches Bullet here too).
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/physics3d/detail/geometry.hpp"
#include "engine/physics3d/physics3d.hpp"
#include "engine/physics_common/collider_slots.hpp"
#include "engine/physics_common/world_system.hpp"

namespace sextet::detail {

inline btVector3 toBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 toVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// Broadphase groups: colliders without a body never pair with each other.
enum FilterGroup : int { kBodyGroup = 1, kStaticGroup = 2, kQueryGroup = 4 };

// Bullet's side of one collider, and its shape in world space; kept by the collider across
// enable/disable.
struct ColliderState {
    explicit ColliderState(Collider& c) : owner(&c) {}
    // Alive for contacts and queries: registered and not being destroyed.
    bool live() const { return inWorld && !owner->isDestroying(); }

    btCollisionObject object;
    std::unique_ptr<btConvexInternalShape> shape;
    Solid solid;
    Collider* owner;
    Rigidbody* body = nullptr;
    const Transform* parent = nullptr;   // the parent the body was looked up under
    std::uint64_t version = ~0ull;       // transform version last applied
    Vec3 dims{-1, -1, -1};               // unscaled dimensions last applied
    Vec3 center{0, 0, 0};
    Vec3 scale{0, 0, 0};
    // The broadphase keeps a box a little larger than the shape, stretched the way it moves,
    // so that most steps need no tree update.
    Vec3 fatMin{0, 0, 0}, fatMax{0, 0, 0};
    Vec3 motion{0, 0, 0};                // how far the centre went in the last placement
    std::uint32_t slot = kNoSlot;
    bool inWorld = false;
};

// A touching pair of this step; contact points (solid pairs only) are in a shared list.
struct Touch {
    ColliderState* a;
    ColliderState* b;
    std::uint32_t firstPoint;
    std::uint32_t pointCount;
};

class World3D final : public WorldSystem<World3D> {
public:
    World3D();
    ~World3D() override;

    void physicsStep(float dt) override;
    void pointerEvents() override;
    void sceneWillUnload(Scene&) override;

    void addCollider(Collider& c);
    // Exits go to the other sides unless the collider is being torn down in its destructor.
    void removeCollider(Collider& c, bool deliverExits = true);
    void addBody(Rigidbody& rb);
    void removeBody(Rigidbody& rb);
    void syncTransforms();

    bool raycast(const Vec3& origin, const Vec3& dir, float maxDistance, RaycastHit& hit, const QueryFilter& f);
    std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& dir, float maxDistance, const QueryFilter& f);
    std::vector<Collider*> overlap(const Solid& probe, const QueryFilter& f);

    btCollisionWorld& bullet() { return *world_; }
    btDbvtBroadphase& broadphase() { return *broadphase_; }
    std::size_t colliderCount() const { return colliders_.count(); }
    std::size_t touchingPairs() const { return touches_.size(); }

    Vec3 gravity{0.0f, -9.81f, 0.0f};

private:
    void moveBodies(float dt);
    // Applies the transform and dimensions; true when anything changed.
    bool applyPlacement(ColliderState& s);
    void updateBroadphase(ColliderState& s, bool force);
    void sync(ColliderState& s);
    void resolveBody(ColliderState& s);
    void insert(ColliderState& s);
    void findTouches();
    void addContacts(Touch& t);

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btCollisionWorld> world_;
    std::unique_ptr<ContactTracker> contacts_;
    ColliderSlots<ColliderState> colliders_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Touch> touches_;
};

// Whether a query with this filter sees the collider.
bool queryAccepts(const ColliderState& s, const QueryFilter& f);

}  // namespace sextet::detail
