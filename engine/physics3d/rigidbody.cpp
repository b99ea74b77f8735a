/*
 * Turns forces into velocity, and velocity into moves of the object's Transform. Enabling a body
 * adds it to the 3D world and disabling takes it out. Continuous forces gather until integrate
 * spends them, updating velocity before position so the move uses the new velocity.
 */
#include <algorithm>

#include "engine/core/transform.hpp"
#include "engine/physics3d/detail/world3d.hpp"
#include "engine/physics3d/physics3d.hpp"

namespace sextet {

// Zero or less becomes 1e-6, so addForce does not divide by zero.
void Rigidbody::setMass(float m) { mass_ = std::max(m, 1e-6f); }

void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
    switch (mode) {
        // With mass 2 and dt 0.02, force 10 adds 5 here, then 0.1 to velocity in integrate.
        case ForceMode::Force: pendingAcceleration_ += force / mass_; break;
        case ForceMode::Acceleration: pendingAcceleration_ += force; break;
        case ForceMode::Impulse: velocity_ += force / mass_; break;
        case ForceMode::VelocityChange: velocity_ += force; break;
    }
}

Vec3 Rigidbody::position() const { return transform().position(); }
Quat Rigidbody::rotation() const { return transform().rotation(); }
void Rigidbody::movePosition(const Vec3& p) { transform().setPosition(p); }
void Rigidbody::moveRotation(const Quat& q) { transform().setRotation(q); }

Rigidbody::Rigidbody() {
    colliders_.reserve(1);
    ++detail::World3D::liveBodies;
    if (auto* w = detail::World3D::current()) w->expectBodies(1);
}

Rigidbody::~Rigidbody() {
    // Normally gone since onDisable.
    if (auto* w = detail::World3D::current()) {
        w->removeBody(*this);
        w->expectBodies(-1);
    }
    --detail::World3D::liveBodies;
}

void Rigidbody::onEnable() { detail::World3D::get().addBody(*this); }

void Rigidbody::onDisable() {
    // Not get(), which could create a world during teardown.
    if (auto* w = detail::World3D::current()) w->removeBody(*this);
}

void Rigidbody::integrate(float dt, const Vec3& gravity) {
    if (kinematic_) {
        // Dropped, so stored forces don't burst out once the body stops being kinematic.
        pendingAcceleration_ = Vec3(0);
        return;
    }
    if (useGravity_) velocity_ += gravity * dt;
    velocity_ += pendingAcceleration_ * dt;
    pendingAcceleration_ = Vec3(0);
    Transform& t = transform();
    if (velocity_ != Vec3(0)) t.setPosition(t.position() + velocity_ * dt);
    if (!freezeRotation_) {
        const float w = glm::length(angularVelocity_);
        // The test on w avoids a zero division; normalize stops rounding error building up.
        if (w > 0.0f) t.setRotation(glm::normalize(glm::angleAxis(w * dt, angularVelocity_ / w) * t.rotation()));
    }
}

}  // namespace sextet
