/*
 * Ties a collider's enabled time to its registration in the 2D physics world, and forwards the
 * public physics settings and collision lookups to the objects that hold them. Enabling adds the
 * collider through World2D::get(); disabling and destruction go through World2D::current() and do
 * nothing when it is null.
 */
#include "engine/core/transform.hpp"
#include "engine/physics2d/detail/world2d.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/physics_common/attached_body.hpp"
#include "engine/physics_common/collision_layers.hpp"

namespace sextet {

using detail::World2D;

Collider2D::Collider2D() : state_(std::make_unique<detail::Collider2DState>(*this)) {}

Collider2D::~Collider2D() {
    // Normally gone since onDisable; no callbacks from here.
    if (auto* w = World2D::current()) w->removeCollider(*this, false);
}

void Collider2D::onEnable() { World2D::get().addCollider(*this); }

void Collider2D::onDisable() {
    if (auto* w = World2D::current()) w->removeCollider(*this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const { return detail::attachedBody<Rigidbody2D>(transform()); }

// In a contact callback collider_ is the other party and otherCollider_ the listener's own, so
// this is the body that was hit.
Rigidbody2D* Collision2D::rigidbody() const { return collider_->attachedRigidbody(); }
Rigidbody2D* Collision2D::otherRigidbody() const { return otherCollider_->attachedRigidbody(); }
GameObject& Collision2D::gameObject() const { return collider_->gameObject(); }
Transform& Collision2D::transform() const { return collider_->transform(); }

Vec2 Physics2D::gravity() { return World2D::get().gravity(); }
void Physics2D::setGravity(const Vec2& g) { World2D::get().setGravity(g); }
void Physics2D::setLayerCollision(int a, int b, bool collide) { detail::CollisionLayers::get().set(a, b, collide); }
bool Physics2D::getLayerCollision(int a, int b) { return detail::CollisionLayers::layersCollide(a, b); }

}  // namespace sextet
