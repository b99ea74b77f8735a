#include <algorithm>

#include "engine/core/transform.hpp"
#include "engine/physics3d/detail/world3d.hpp"
#include "engine/physics3d/physics3d.hpp"
#include "engine/physics_common/attached_body.hpp"

namespace sextet {

bool Bounds::contains(const Vec3& p) const {
    return glm::all(glm::lessThanEqual(min(), p)) && glm::all(glm::lessThanEqual(p, max()));
}

bool Bounds::intersects(const Bounds& o) const {
    return glm::all(glm::lessThanEqual(min(), o.max())) && glm::all(glm::lessThanEqual(o.min(), max()));
}

Collider::Collider(Shape shape) : shape_(shape), state_(std::make_unique<detail::ColliderState>(*this)) {}

Collider::~Collider() {
    // Normally gone since onDisable; no callbacks from here, the shape is half destroyed.
    if (auto* w = detail::World3D::current()) w->removeCollider(*this, false);
}

void Collider::onEnable() { detail::World3D::get().addCollider(*this); }

void Collider::onDisable() {
    if (auto* w = detail::World3D::current()) w->removeCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const { return detail::attachedBody<Rigidbody>(transform()); }

Bounds Collider::bounds() const {
    const Transform& t = transform();
    const Mat4& m = t.localToWorldMatrix();
    const Vec3 c = Vec3(m * Vec4(center, 1.0f));
    const Vec3 scale{glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))};
    const Vec3 dims = dimensions();
    if (shape_ == Shape::Sphere) {
        float r = std::fabs(dims.x) * std::max({scale.x, scale.y, scale.z});
        return {c, Vec3(r)};
    }
    // The box's axes in world space, each scaled to its half size: the extents are the sums
    // of their absolute components.
    const glm::mat3 axes = glm::mat3_cast(glm::normalize(t.rotation()));
    const Vec3 half = glm::abs(dims) * scale * 0.5f;
    Vec3 ext{0};
    for (int i = 0; i < 3; ++i) ext += glm::abs(axes[i]) * half[i];
    return {c, ext};
}

}  // namespace sextet
