#include <algorithm>
#include <cmath>

#include "engine/physics3d/detail/world3d.hpp"
#include "engine/physics3d/physics3d.hpp"

namespace sextet {
namespace detail {

namespace {

// Bullet needs an end point; beyond this the float hit fraction loses the precision games need.
constexpr float kLongestRay = 1.0e4f;

const ColliderState* stateOf(const btCollisionObject* o) {
    return static_cast<const ColliderState*>(o->getUserPointer());
}

// Both ray callbacks apply the query filter. Bullet's convex ray test does not hit a shape
// that holds the ray's origin, which is what a ball casting from its own centre needs.
template <class Base> struct FilteredRay final : Base {
    FilteredRay(const btVector3& from, const btVector3& to, const QueryFilter& f) : Base(from, to), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ColliderState* s = stateOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return s && queryAccepts(*s, filter);
    }
    QueryFilter filter;
};
using ClosestRay = FilteredRay<btCollisionWorld::ClosestRayResultCallback>;
using AllRays = FilteredRay<btCollisionWorld::AllHitsRayResultCallback>;

struct OverlapCollector final : btCollisionWorld::ContactResultCallback {
    OverlapCollector(const btCollisionObject* q, const QueryFilter& f) : query(q), filter(f) {
        m_collisionFilterGroup = kQueryGroup;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ColliderState* s = stateOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return s && queryAccepts(*s, filter);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        if (cp.getDistance() > 0.0f) return 0;
        const btCollisionObject* other = a->getCollisionObject() == query ? b->getCollisionObject() : a->getCollisionObject();
        if (const ColliderState* s = stateOf(other)) found.push_back(s->owner);
        return 0;
    }
    const btCollisionObject* query;
    QueryFilter filter;
    std::vector<Collider*> found;
};

// A usable unit direction and length, or false for a ray that goes nowhere.
bool prepareRay(const Vec3& dir, float maxDistance, Vec3& unit, float& length) {
    const float len = glm::length(dir);
    if (!(len > 0.0f) || !std::isfinite(len) || !(maxDistance > 0.0f)) return false;
    unit = dir / len;
    length = std::min(maxDistance, kLongestRay);
    return true;
}

RaycastHit makeHit(const btCollisionObject* o, const Vec3& origin, const Vec3& unit, float length, float fraction,
                   const btVector3& normal) {
    RaycastHit hit;
    hit.collider = stateOf(o)->owner;
    hit.distance = fraction * length;
    hit.point = origin + unit * hit.distance;
    const Vec3 n = toVec(normal);
    hit.normal = glm::length(n) > 0.0f ? glm::normalize(n) : Vec3(0);
    return hit;
}

}  // namespace

bool World3D::raycast(const Vec3& origin, const Vec3& dir, float maxDistance, RaycastHit& hit, const QueryFilter& f) {
    Vec3 unit;
    float length;
    if (!prepareRay(dir, maxDistance, unit, length)) return false;
    const btVector3 from = toBt(origin), to = toBt(origin + unit * length);
    ClosestRay cb(from, to, f);
    world_->rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    hit = makeHit(cb.m_collisionObject, origin, unit, length, cb.m_closestHitFraction, cb.m_hitNormalWorld);
    return true;
}

std::vector<RaycastHit> World3D::raycastAll(const Vec3& origin, const Vec3& dir, float maxDistance, const QueryFilter& f) {
    std::vector<RaycastHit> hits;
    Vec3 unit;
    float length;
    if (!prepareRay(dir, maxDistance, unit, length)) return hits;
    const btVector3 from = toBt(origin), to = toBt(origin + unit * length);
    AllRays cb(from, to, f);
    world_->rayTest(from, to, cb);
    for (int i = 0; i < cb.m_collisionObjects.size(); ++i)
        hits.push_back(makeHit(cb.m_collisionObjects[i], origin, unit, length, cb.m_hitFractions[i], cb.m_hitNormalWorld[i]));
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

std::vector<Collider*> World3D::overlap(btConvexShape& shape, const btTransform& where, const QueryFilter& f) {
    syncTransforms();
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(where);
    OverlapCollector cb(&probe, f);
    world_->contactTest(&probe, cb);
    std::sort(cb.found.begin(), cb.found.end());
    cb.found.erase(std::unique(cb.found.begin(), cb.found.end()), cb.found.end());
    return std::move(cb.found);
}

}  // namespace detail

using detail::World3D;

bool Physics::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit, QueryFilter filter) {
    return World3D::get().raycast(origin, direction, maxDistance, hit, filter);
}

std::optional<RaycastHit> Physics::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                           QueryFilter filter) {
    RaycastHit hit;
    if (!World3D::get().raycast(origin, direction, maxDistance, hit, filter)) return std::nullopt;
    return hit;
}

bool Physics::raycast(const Ray& ray, float maxDistance, RaycastHit& hit, QueryFilter filter) {
    return World3D::get().raycast(ray.origin, ray.direction, maxDistance, hit, filter);
}

std::vector<RaycastHit> Physics::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            QueryFilter filter) {
    return World3D::get().raycastAll(origin, direction, maxDistance, filter);
}

std::vector<Collider*> Physics::overlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                                           QueryFilter filter) {
    const Vec3 half = glm::max(glm::abs(halfExtents), Vec3(1e-4f));
    btBoxShape box(detail::toBt(half));
    box.setMargin(std::min({half.x, half.y, half.z, 0.04f}) * 0.5f);
    return World3D::get().overlap(box, btTransform(detail::toBt(glm::normalize(rotation)), detail::toBt(center)), filter);
}

std::vector<Collider*> Physics::overlapSphere(const Vec3& center, float radius, QueryFilter filter) {
    btSphereShape sphere(std::max(std::fabs(radius), 1e-4f));
    return World3D::get().overlap(sphere, btTransform(btQuaternion::getIdentity(), detail::toBt(center)), filter);
}

void Physics::syncTransforms() { World3D::get().syncTransforms(); }
Vec3 Physics::gravity() { return World3D::get().gravity; }
void Physics::setGravity(const Vec3& g) { World3D::get().gravity = g; }

}  // namespace sextet
