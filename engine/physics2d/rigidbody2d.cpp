/*
 * Passes a body's settings and motion on to Box2D while a Box2D body exists, and works from the
 * component's own fields or its transform while body_ is null. The setters with a backing field
 * store the value first, so it is kept with no body to receive it. Enabling and disabling go
 * through World2D, which adds and removes the body. Angles are degrees on this side and radians in
 * Box2D.
 */
#include <algorithm>

#include "engine/core/transform.hpp"
#include "engine/physics2d/detail/world2d.hpp"
#include "engine/physics2d/physics2d.hpp"

namespace sextet {

using detail::World2D;

Rigidbody2D::Rigidbody2D() {
    ++World2D::liveBodies;
    if (auto* w = World2D::current()) w->expectBodies(1);
}

Rigidbody2D::~Rigidbody2D() {
    // Uses current(), not get(), since the world may already be gone at teardown.
    if (auto* w = World2D::current()) {
        if (body_) w->removeBody(*this);
        w->expectBodies(-1);
    }
    --World2D::liveBodies;
}

void Rigidbody2D::onEnable() { World2D::get().addBody(*this); }

void Rigidbody2D::onDisable() {
    if (auto* w = World2D::current()) w->removeBody(*this);
}

void Rigidbody2D::setBodyType(RigidbodyType2D t) {
    type_ = t;
    if (!body_) return;
    body_->SetType(t == RigidbodyType2D::Dynamic     ? b2_dynamicBody
                   : t == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                     : b2_staticBody);
    // Box2D recomputes mass from the fixtures on a type change, so the mass set here has to be
    // applied again.
    World2D::get().applyMass(*this);
}

Vec2 Rigidbody2D::velocity() const {
    if (!body_) return velocity_;
    const b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::setVelocity(const Vec2& v) {
    velocity_ = v;
    if (body_) body_->SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * Mathf::Rad2Deg : angularVelocity_;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (body_) body_->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

void Rigidbody2D::setSimulated(bool on) {
    simulated_ = on;
    if (body_) body_->SetEnabled(on);
}

void Rigidbody2D::setFreezeRotation(bool on) {
    freezeRotation_ = on;
    if (body_) body_->SetFixedRotation(on);
}

void Rigidbody2D::setGravityScale(float s) {
    gravityScale_ = s;
    if (body_) body_->SetGravityScale(s);
}

void Rigidbody2D::setMass(float m) {
    // The floor keeps the division by mass_ in addForce finite: a mass of 0 is stored as 0.000001.
    mass_ = std::max(m, 1e-6f);
    if (body_) World2D::get().applyMass(*this);
}

void Rigidbody2D::setDrag(float d) {
    drag_ = std::max(d, 0.0f);
    if (body_) body_->SetLinearDamping(drag_);
}

void Rigidbody2D::setAngularDrag(float d) {
    angularDrag_ = std::max(d, 0.0f);
    if (body_) body_->SetAngularDamping(angularDrag_);
}

Vec2 Rigidbody2D::position() const {
    if (!body_) return Vec2(transform().position());
    const b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
    // No wrapping is done for a body: an angle of 4 pi reads as 720 degrees.
    return body_ ? body_->GetAngle() * Mathf::Rad2Deg : transform().eulerAngles().z;
}

// Both take effect at the next step, like any other move of the transform.
void Rigidbody2D::movePosition(const Vec2& p) { transform().setPosition({p.x, p.y, transform().position().z}); }

void Rigidbody2D::moveRotation(float degrees) {
    const Vec3 e = transform().eulerAngles();
    transform().setEulerAngles({e.x, e.y, degrees});
}

void Rigidbody2D::addForce(const Vec2& force, ForceMode2D mode) {
    // With no body an impulse goes straight into the stored velocity, so 6 on a mass of 2 adds 3;
    // a continuous force is dropped.
    if (!body_) {
        if (mode == ForceMode2D::Impulse) velocity_ += force / mass_;
        return;
    }
    // The true wakes a sleeping body, which would otherwise ignore the push.
    if (mode == ForceMode2D::Impulse) body_->ApplyLinearImpulseToCenter({force.x, force.y}, true);
    else body_->ApplyForceToCenter({force.x, force.y}, true);
}

}  // namespace sextet
