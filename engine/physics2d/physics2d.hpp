#pragma once
// 2D physics on Box2D in the x-y plane: bodies that Box2D moves and bounces, colliders that
// follow their transforms, and contact callbacks. Box2D steps once per physics step of the
// runtime, after fixedUpdate; the z of every transform is left alone.
//
// After each step every component of both objects (and of the body's object when a collider
// sits on a child of it), disabled ones included, hears onCollisionEnter2D/Stay2D/Exit2D(Collision2D&) for solid pairs,
// or onTriggerEnter2D/Exit2D(Collider2D&) when either collider is a trigger. As Box2D has
// it, a pair needs a dynamic body on at least one side. Enter fires once, Stay on every later
// step, Exit once when the pair ends, also when a side is disabled, deactivated or destroyed
// (the side that goes away hears nothing more).
//
// Moving a transform by hand teleports its body before the next step. A body with frozen
// rotation never touches its transform's rotation; otherwise Box2D's turns are added to it
// about z, so tilts about x and y survive.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/registry.hpp"
#include "engine/math/math.hpp"

class b2Body;

namespace sextet {

namespace detail {
struct Collider2DState;
class World2D;
class ContactTracker2D;
}  // namespace detail

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

// How two colliders rub and bounce: friction mixes as the geometric mean, bounciness as the
// larger of the two (so a ball with bounciness 1 and no friction keeps its speed).
struct PhysicsMaterial2D {
    float friction = 0.4f;
    float bounciness = 0.0f;
    bool operator==(const PhysicsMaterial2D&) const = default;
};

class Rigidbody2D final : public Component {
public:
    Rigidbody2D();
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return type_; }
    void setBodyType(RigidbodyType2D t);
    Vec2 velocity() const;                 // world units per second
    void setVelocity(const Vec2& v);
    float angularVelocity() const;         // degrees per second, counter-clockwise
    void setAngularVelocity(float degreesPerSecond);
    // A body that is not simulated takes no part in physics at all (no contacts either).
    bool simulated() const { return simulated_; }
    void setSimulated(bool on);
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool on);
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float s);
    float mass() const { return mass_; }
    void setMass(float m);                 // kept above zero
    float drag() const { return drag_; }   // linear damping
    void setDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d);

    Vec2 position() const;
    float rotation() const;                // degrees
    void movePosition(const Vec2& p);
    void moveRotation(float degrees);
    void addForce(const Vec2& force, ForceMode2D mode = ForceMode2D::Force);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class detail::World2D;
    b2Body* body_ = nullptr;
    RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
    Vec2 velocity_{0, 0};                  // held while there is no Box2D body
    float angularVelocity_ = 0.0f;
    float gravityScale_ = 1.0f;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool simulated_ = true;
    bool freezeRotation_ = false;
    std::uint64_t syncedVersion_ = ~0ull;  // the transform version after our last write
    float syncedAngle_ = 0.0f;             // the body angle (radians) last put on the transform
    RegistrySlot slot_;                    // among the world's bodies
};

// Base of the 2D collider shapes; `offset` is in the object's local x-y (scaled with it).
class Collider2D : public Component {
public:
    ~Collider2D() override;

    bool isTrigger = false;
    Vec2 offset{0, 0};
    PhysicsMaterial2D sharedMaterial;

    // The body this collider belongs to: the nearest enabled Rigidbody2D on its object or above.
    Rigidbody2D* attachedRigidbody() const;

protected:
    Collider2D();
    void onEnable() override;
    void onDisable() override;

private:
    friend class detail::World2D;
    friend class detail::ContactTracker2D;
    friend struct detail::Collider2DState;
    std::unique_ptr<detail::Collider2DState> state_;
};

class CircleCollider2D final : public Collider2D {
public:
    float radius = 0.5f;   // scaled by the larger of the x and y scales
};

class BoxCollider2D final : public Collider2D {
public:
    Vec2 size{1, 1};
};

// A polyline of two-sided segments (at least two points).
class EdgeCollider2D final : public Collider2D {
public:
    std::vector<Vec2> points{{-0.5f, 0.0f}, {0.5f, 0.0f}};
};

struct ContactPoint2D {
    Vec2 point{0, 0};
    Vec2 normal{0, 0};           // from the other collider toward this one
    float separation = 0.0f;     // negative while penetrating
};

// What a solid contact reports to one side, about the other side.
class Collision2D {
public:
    Collider2D& collider() const { return *collider_; }             // the other collider
    Collider2D& otherCollider() const { return *otherCollider_; }   // this side's collider
    Rigidbody2D* rigidbody() const;                                   // the other collider's body
    Rigidbody2D* otherRigidbody() const;                              // this side's body
    GameObject& gameObject() const;                                   // the other collider's object
    Transform& transform() const;
    // The other body's velocity minus this one's.
    Vec2 relativeVelocity() const { return relativeVelocity_; }
    int contactCount() const { return count_; }
    const ContactPoint2D& getContact(int i) const { return points_.at(static_cast<std::size_t>(i)); }
    std::span<const ContactPoint2D> contacts() const { return {points_.data(), static_cast<std::size_t>(count_)}; }

private:
    friend class detail::ContactTracker2D;
    Collider2D* collider_ = nullptr;
    Collider2D* otherCollider_ = nullptr;
    Vec2 relativeVelocity_{0, 0};
    std::array<ContactPoint2D, 2> points_{};   // a Box2D manifold holds at most two
    int count_ = 0;
};

class Physics2D {
public:
    static Vec2 gravity();                  // default (0, 0): nothing falls unless asked
    static void setGravity(const Vec2& g);
    // The one table of colliding layers that Physics::setLayerCollision sets too, for games
    // with a 2D world only.
    static void setLayerCollision(int a, int b, bool collide);
    static bool getLayerCollision(int a, int b);
};

}  // namespace sextet
