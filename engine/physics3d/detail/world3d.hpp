#pragma once
// The engine's 3D collision world: owns Bullet's world and the registry of colliders and
// bodies. Private to engine/physics3d (the benchmark reaches Bullet through it as well).
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/core/engine.hpp"
#include "engine/physics3d/physics3d.hpp"

namespace sextet::detail {

inline btVector3 toBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 toVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// Broadphase groups: colliders without a body never pair with each other.
enum FilterGroup : int { kBodyGroup = 1, kStaticGroup = 2, kQueryGroup = 4 };

// Bullet's side of one collider; kept by the collider across enable/disable.
struct ColliderState {
    static constexpr std::uint32_t kNoSlot = ~0u;

    explicit ColliderState(Collider& c) : owner(&c) {}
    // Alive for contacts and queries: registered and not being destroyed.
    bool live() const { return inWorld && !owner->isDestroying(); }

    btCollisionObject object;
    std::unique_ptr<btConvexInternalShape> shape;
    Collider* owner;
    Rigidbody* body = nullptr;
    const Transform* parent = nullptr;   // the parent the body was looked up under
    std::uint64_t version = ~0ull;       // transform version last applied
    Vec3 dims{-1, -1, -1};               // unscaled dimensions last applied
    Vec3 center{0, 0, 0};
    Vec3 scale{0, 0, 0};
    std::uint32_t slot = kNoSlot;
    bool inWorld = false;
};

class World3D final : public System {
public:
    World3D();
    ~World3D() override;

    // The running engine's world, made on first use; current() is null when there is none.
    static World3D& get();
    static World3D* current() { return current_; }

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
    std::vector<Collider*> overlap(btConvexShape& shape, const btTransform& where, const QueryFilter& f);

    btCollisionWorld& bullet() { return *world_; }
    std::size_t colliderCount() const { return colliders_.size() - freeSlots_.size(); }

    Vec3 gravity{0.0f, -9.81f, 0.0f};

private:
    void moveBodies(float dt);
    // Applies the transform and dimensions; true when anything changed.
    bool applyPlacement(ColliderState& s);
    void sync(ColliderState& s);
    void resolveBody(ColliderState& s);
    void insert(ColliderState& s);

    static World3D* current_;

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btCollisionWorld> world_;
    std::unique_ptr<ContactTracker> contacts_;
    std::vector<ColliderState*> colliders_;   // by slot; null in free slots
    std::vector<std::uint32_t> freeSlots_;
    std::vector<Rigidbody*> bodies_;
};

// Whether a query with this filter sees the collider.
bool queryAccepts(const ColliderState& s, const QueryFilter& f);

}  // namespace sextet::detail
