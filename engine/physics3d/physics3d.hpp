#pragma once
// 3D collision: colliders that follow their transforms, bodies that move by their velocity,
// contact callbacks, and ray and overlap queries (presses on colliders: engine/picking).
//
// Bodies never push each other: contacts are detected and reported, not resolved.
//
// Each physics step (after fixedUpdate): bodies move by their velocity, colliders take their
// transforms, then overlapping pairs are reported to every component of both objects (and of
// the rigid body's object when a collider sits on a child of it), disabled ones included, so
// a component can switch itself on in response:
//   - onTriggerEnter/Stay/Exit(Collider& other) when either collider is a trigger,
//   - onCollisionEnter/Stay/Exit(Collision&) otherwise.
// A pair reports only while at least one of its colliders has a Rigidbody (on its object or
// an ancestor); colliders of one body never pair with each other. Enter fires once per new
// pair, Stay on every later step, Exit once when the pair ends, also when a side is disabled,
// deactivated or destroyed (the side that goes away hears nothing more).
//
// Queries see the colliders as they were placed by the last physics step, or when they were
// enabled; call Physics::syncTransforms() after moving objects by hand if a query in the same
// step must see the new places. The overlap queries sync by themselves (they are rare).
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/registry.hpp"
#include "engine/math/math.hpp"
#include "engine/math/ray.hpp"

namespace sextet {

namespace detail {
struct ColliderState;
class World3D;
class ContactTracker;
}  // namespace detail

// An axis-aligned box in world space.
struct Bounds {
    Vec3 center{0, 0, 0};
    Vec3 extents{0, 0, 0};   // half the size
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
    bool contains(const Vec3& p) const;
    bool intersects(const Bounds& other) const;
};

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Makes its object (and the colliders beneath it) a moving body. Velocities are in world
// units per second; gravity applies only when useGravity is set.
class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    Vec3 velocity() const { return velocity_; }
    void setVelocity(const Vec3& v) { velocity_ = v; }
    Vec3 angularVelocity() const { return angularVelocity_; }   // radians per second, world axes
    void setAngularVelocity(const Vec3& w) { angularVelocity_ = w; }
    // A kinematic body ignores its velocity and forces; it moves only with its transform.
    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool on) { kinematic_ = on; }
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on) { useGravity_ = on; }
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool on) { freezeRotation_ = on; }
    float mass() const { return mass_; }
    void setMass(float m);   // kept above zero

    // Force and Acceleration act over the next step; Impulse and VelocityChange at once.
    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    Vec3 position() const;
    Quat rotation() const;
    void movePosition(const Vec3& p);
    void moveRotation(const Quat& q);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class detail::World3D;
    void integrate(float dt, const Vec3& gravity);

    Vec3 velocity_{0, 0, 0};
    Vec3 angularVelocity_{0, 0, 0};
    Vec3 pendingAcceleration_{0, 0, 0};
    float mass_ = 1.0f;
    bool kinematic_ = false;
    bool useGravity_ = false;
    bool freezeRotation_ = false;
    RegistrySlot slot_;                           // among the world's bodies
    Registry<detail::ColliderState> colliders_;   // the colliders that move with it
};

// Base of the collider shapes. `center` is in the object's local space (scaled with it).
class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger = false;
    Vec3 center{0, 0, 0};

    // The body this collider moves with: the nearest enabled Rigidbody on its object or above.
    Rigidbody* attachedRigidbody() const;
    // The world-space box around the collider as its transform stands now.
    Bounds bounds() const;

    enum class Shape { Box, Sphere };
    Shape shape() const { return shape_; }

protected:
    explicit Collider(Shape shape);
    void onEnable() override;
    void onDisable() override;

private:
    friend class detail::World3D;
    friend class detail::ContactTracker;
    friend struct detail::ColliderState;
    // Box: full size; sphere: (radius, 0, 0). Unscaled.
    virtual Vec3 dimensions() const = 0;

    Shape shape_;
    std::unique_ptr<detail::ColliderState> state_;
};

class BoxCollider final : public Collider {
public:
    BoxCollider() : Collider(Shape::Box) {}
    Vec3 size{1, 1, 1};   // full size in local units

private:
    Vec3 dimensions() const override { return size; }
};

class SphereCollider final : public Collider {
public:
    SphereCollider() : Collider(Shape::Sphere) {}
    float radius = 0.5f;   // scaled by the largest axis of the object's scale

private:
    Vec3 dimensions() const override { return {radius, 0, 0}; }
};

struct ContactPoint {
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};        // from the other collider toward this one
    float separation = 0.0f;     // negative while penetrating
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What a solid contact reports to one side, about the other side.
class Collision {
public:
    Collider& collider() const { return *collider_; }        // the other collider
    GameObject& gameObject() const;                           // the other collider's object
    Transform& transform() const;
    Rigidbody* rigidbody() const;                             // the other collider's body
    // The other body's velocity minus this one's (zero for a side without a body).
    Vec3 relativeVelocity() const { return relativeVelocity_; }
    int contactCount() const { return count_; }
    const ContactPoint& getContact(int i) const { return points_.at(static_cast<std::size_t>(i)); }
    std::span<const ContactPoint> contacts() const { return {points_.data(), static_cast<std::size_t>(count_)}; }

private:
    friend class detail::ContactTracker;
    Collider* collider_ = nullptr;
    Vec3 relativeVelocity_{0, 0, 0};
    std::array<ContactPoint, 4> points_{};   // a Bullet manifold holds at most four
    int count_ = 0;
};

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
    float distance = 0.0f;
    GameObject& gameObject() const { return collider->gameObject(); }
    Transform& transform() const { return collider->transform(); }
    Rigidbody* rigidbody() const { return collider->attachedRigidbody(); }
};

// Which colliders a query sees: by the layer of their object, and whether triggers count.
struct QueryFilter {
    std::uint32_t layerMask = ~0u;
    bool hitTriggers = true;
};

class Physics {
public:
    // Closest hit along the ray within maxDistance. A collider that holds the origin is not
    // hit (a ball's rays never see the ball). direction need not be unit length.
    static bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                        QueryFilter filter = {});
    static std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction,
                                             float maxDistance = Mathf::Infinity, QueryFilter filter = {});
    static bool raycast(const Ray& ray, float maxDistance, RaycastHit& hit, QueryFilter filter = {});
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction,
                                              float maxDistance = Mathf::Infinity, QueryFilter filter = {});
    // Colliders overlapping the box (or touching it), in no particular order.
    static std::vector<Collider*> overlapBox(const Vec3& center, const Vec3& halfExtents,
                                             const Quat& rotation = Quat(1, 0, 0, 0), QueryFilter filter = {});
    static std::vector<Collider*> overlapSphere(const Vec3& center, float radius, QueryFilter filter = {});
    // Whether any collider overlaps the box, without making a list of them.
    static bool checkBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation = Quat(1, 0, 0, 0),
                         QueryFilter filter = {});
    // Puts every collider where its transform is now.
    static void syncTransforms();

    // Whether objects on layers a and b (GameObject::layer, 0 to 31) may touch, both ways
    // round, in the 3D and the 2D world alike; every pair does until told otherwise. Open
    // contacts between layers that stop colliding end at the next step.
    static void setLayerCollision(int a, int b, bool collide);
    static bool getLayerCollision(int a, int b);

    static Vec3 gravity();
    static void setGravity(const Vec3& g);   // for bodies with useGravity; default (0, -9.81, 0)
};

}  // namespace sextet
