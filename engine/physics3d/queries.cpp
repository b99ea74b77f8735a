#include <algorithm>
#include <cmath>

#include "engine/physics3d/detail/world3d.hpp"
#include "engine/physics3d/physics3d.hpp"
#include "engine/physics_common/collision_layers.hpp"

namespace sextet {
namespace detail {

namespace {

// Past this the floats lose the precision games need.
constexpr float kLongestRay = 1.0e4f;
// Up to this length a ray's bounding box prunes the trees faster than a slab walk does.
constexpr float kShortRay = 2.0f;

// Candidates from the trees, decided by the exact shape tests. A shape that holds the origin
// is never hit, so a ball casting from its own centre does not see itself.
struct RayQuery {
    RayQuery(const Vec3& o, const Vec3& d, float len, const QueryFilter& f, bool all)
        : origin(o), dir(d), filter(f), keepAll(all) {
        for (int i = 0; i < 3; ++i) ray.inverse[i] = d[i] == 0.0f ? 1e30f : 1.0f / d[i];
        ray.origin = o;
        ray.reach = len;
    }
    // The ray's bounding box, for the short ray's walks.
    Vec3 boxLo() const { return glm::min(origin, origin + dir * ray.reach); }
    Vec3 boxHi() const { return glm::max(origin, origin + dir * ray.reach); }
    bool isShort() const { return ray.reach <= kShortRay; }
    void run(const ColliderTree& tree) {
        if (!isShort()) {
            visitRay(tree.root(), ray, *this);
            return;
        }
        visitOverlaps(tree.root(), btDbvtVolume::FromMM(toBt(boxLo()), toBt(boxHi())), *this);
    }
    void operator()(const btDbvtNode* leaf) { (*this)(*ColliderTree::stateOf(leaf)); }
    void operator()(const ColliderState& s) {
        // The shape first: it sits in the state itself, while the filter reads the collider
        // and its object, memory that most candidates need not touch.
        float t;
        Vec3 n;
        if (!rayEntry(s.solid, origin, dir, ray.reach, t, n) || !queryAccepts(s, filter)) return;
        if (keepAll) {
            hits.push_back({{s.owner, origin + dir * t, n, t}, s.slot});
        } else if (!best || t < ray.reach || (t == ray.reach && s.slot < best->slot)) {
            // Of two at the same distance the lower slot wins, whichever index found it first.
            best = &s;
            ray.reach = t;   // nothing further away matters now
            bestNormal = n;
        }
    }

    Vec3 origin, dir;
    QueryFilter filter;
    bool keepAll;
    TreeRay ray;
    const ColliderState* best = nullptr;
    Vec3 bestNormal{0};
    struct Found {
        RaycastHit hit;
        std::uint32_t slot;
    };
    std::vector<Found> hits;
};

// Into the world's scratch list, which keeps its capacity; or only counted.
struct OverlapQuery {
    void operator()(const btDbvtNode* leaf) { (*this)(*ColliderTree::stateOf(leaf)); }
    void operator()(const ColliderState& s) {
        if (!queryAccepts(s, filter) || !overlaps(probe, s.solid)) return;
        ++count;
        if (found) found->push_back(&s);
    }
    const Solid& probe;
    QueryFilter filter;
    std::vector<const ColliderState*>* found;
    std::size_t count = 0;
};

// A usable unit direction and length, or false for a ray that goes nowhere.
bool prepareRay(const Vec3& dir, float maxDistance, Vec3& unit, float& length) {
    const float len = glm::length(dir);
    if (!(len > 0.0f) || !std::isfinite(len) || !(maxDistance > 0.0f)) return false;
    unit = dir / len;
    length = std::min(maxDistance, kLongestRay);
    return true;
}

}  // namespace

template <class Q> void World3D::runRay(Q& q) const {
    if (q.isShort() && visitNear(q.boxLo(), q.boxHi(), q.filter.layerMask, q)) return;
    eachTree([&q](const ColliderTree& t) { q.run(t); });
}

bool World3D::raycast(const Vec3& origin, const Vec3& dir, float maxDistance, RaycastHit& hit, const QueryFilter& f) {
    Vec3 unit;
    float length;
    if (!prepareRay(dir, maxDistance, unit, length)) return false;
    RayQuery q(origin, unit, length, f, false);
    runRay(q);
    if (!q.best) return false;
    hit = {q.best->owner, origin + unit * q.ray.reach, q.bestNormal, q.ray.reach};
    return true;
}

std::vector<RaycastHit> World3D::raycastAll(const Vec3& origin, const Vec3& dir, float maxDistance, const QueryFilter& f) {
    Vec3 unit;
    float length;
    if (!prepareRay(dir, maxDistance, unit, length)) return {};
    RayQuery q(origin, unit, length, f, true);
    runRay(q);
    // Ties go by slot, so the order does not depend on which index found them.
    std::sort(q.hits.begin(), q.hits.end(), [](const RayQuery::Found& a, const RayQuery::Found& b) {
        return a.hit.distance != b.hit.distance ? a.hit.distance < b.hit.distance : a.slot < b.slot;
    });
    std::vector<RaycastHit> out;
    out.reserve(q.hits.size());
    for (const RayQuery::Found& h : q.hits) out.push_back(h.hit);
    return out;
}

template <class Q> void World3D::runOverlap(const Solid& probe, Q& q) {
    syncTransforms();
    const Vec3 ext = probe.extents();
    const btDbvtVolume box = btDbvtVolume::FromMM(toBt(probe.center - ext), toBt(probe.center + ext));
    if (!visitNear(probe.center - ext, probe.center + ext, q.filter.layerMask, q))
        eachTree([&](const ColliderTree& t) { visitOverlaps(t.root(), box, q); });
}

std::vector<Collider*> World3D::overlap(const Solid& probe, const QueryFilter& f) {
    found_.clear();
    OverlapQuery q{probe, f, &found_};
    runOverlap(probe, q);
    // In slot order, so the order does not depend on which index found them.
    std::sort(found_.begin(), found_.end(), [](const ColliderState* a, const ColliderState* b) { return a->slot < b->slot; });
    std::vector<Collider*> out;
    out.reserve(found_.size());
    for (const ColliderState* s : found_) out.push_back(s->owner);
    return out;
}

bool World3D::anyOverlap(const Solid& probe, const QueryFilter& f) {
    OverlapQuery q{probe, f, nullptr};
    runOverlap(probe, q);
    return q.count > 0;
}

}  // namespace detail

using detail::World3D;

// Queries with no world yet find nothing (a world comes with its first collider), and make none.
bool Physics::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit, QueryFilter filter) {
    World3D* w = World3D::current();
    return w && w->raycast(origin, direction, maxDistance, hit, filter);
}

std::optional<RaycastHit> Physics::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                           QueryFilter filter) {
    RaycastHit hit;
    if (!raycast(origin, direction, maxDistance, hit, filter)) return std::nullopt;
    return hit;
}

bool Physics::raycast(const Ray& ray, float maxDistance, RaycastHit& hit, QueryFilter filter) {
    return raycast(ray.origin, ray.direction, maxDistance, hit, filter);
}

std::vector<RaycastHit> Physics::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            QueryFilter filter) {
    World3D* w = World3D::current();
    return w ? w->raycastAll(origin, direction, maxDistance, filter) : std::vector<RaycastHit>{};
}

namespace {
detail::Solid boxSolid(const Vec3& center, const Vec3& halfExtents, const Quat& rotation) {
    detail::Solid box;
    box.center = center;
    box.axes = glm::mat3_cast(glm::normalize(rotation));
    box.half = glm::abs(halfExtents);
    return box;
}
}  // namespace

std::vector<Collider*> Physics::overlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                                           QueryFilter filter) {
    return World3D::get().overlap(boxSolid(center, halfExtents, rotation), filter);
}

bool Physics::checkBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation, QueryFilter filter) {
    World3D* w = World3D::current();   // no world, no colliders
    return w && w->anyOverlap(boxSolid(center, halfExtents, rotation), filter);
}

std::vector<Collider*> Physics::overlapSphere(const Vec3& center, float radius, QueryFilter filter) {
    detail::Solid sphere;
    sphere.sphere = true;
    sphere.center = center;
    sphere.half = Vec3(std::fabs(radius));
    return World3D::get().overlap(sphere, filter);
}

void Physics::syncTransforms() {
    if (World3D* w = World3D::current()) w->syncTransforms();   // no world, nothing to place
}
void Physics::setLayerCollision(int a, int b, bool collide) { detail::CollisionLayers::get().set(a, b, collide); }
bool Physics::getLayerCollision(int a, int b) { return detail::CollisionLayers::layersCollide(a, b); }
Vec3 Physics::gravity() { return World3D::get().gravity; }
void Physics::setGravity(const Vec3& g) { World3D::get().gravity = g; }

}  // namespace sextet
