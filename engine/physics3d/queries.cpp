#include <algorithm>
#include <cmath>

#include "engine/physics3d/detail/world3d.hpp"
#include "engine/physics3d/physics3d.hpp"
#include "engine/physics_common/collision_layers.hpp"

namespace sextet {
namespace detail {

namespace {

// The broadphase needs an end point; past this the floats lose the precision games need.
constexpr float kLongestRay = 1.0e4f;
// Up to this length a ray's bounding box prunes the tree faster than a slab walk does.
constexpr float kShortRay = 2.0f;

const ColliderState* stateOf(const btBroadphaseProxy* proxy) {
    return static_cast<const ColliderState*>(static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
}

// Candidates from the tree, decided by the exact shape tests. A shape that holds the origin
// is never hit, so a ball casting from its own centre does not see itself.
struct RayQuery final : btBroadphaseRayCallback {
    RayQuery(const Vec3& o, const Vec3& d, float len, const QueryFilter& f, bool all)
        : origin(o), dir(d), filter(f), keepAll(all), bestT(len) {
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = d[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / d[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = len;
    }
    bool process(const btBroadphaseProxy* proxy) override {
        const ColliderState* s = stateOf(proxy);
        if (!s || !queryAccepts(*s, filter)) return true;
        float t;
        Vec3 n;
        if (!rayEntry(s->solid, origin, dir, keepAll ? m_lambda_max : bestT, t, n)) return true;
        if (keepAll) {
            hits.push_back({s->owner, origin + dir * t, n, t});
        } else if (!best || t < bestT) {
            best = s;
            bestT = t;
            bestNormal = n;
        }
        return true;
    }
    void run(btDbvtBroadphase& bp);

    Vec3 origin, dir;
    QueryFilter filter;
    bool keepAll;
    const ColliderState* best = nullptr;
    float bestT;
    Vec3 bestNormal{0};
    std::vector<RaycastHit> hits;
};

template <class F> void visitBox(btDbvtBroadphase& bp, const Vec3& lo, const Vec3& hi, F& visit);

void RayQuery::run(btDbvtBroadphase& bp) {
    const Vec3 end = origin + dir * static_cast<float>(m_lambda_max);
    if (m_lambda_max <= kShortRay) {
        auto visit = [this](const btBroadphaseProxy* p) { process(p); };
        visitBox(bp, glm::min(origin, end), glm::max(origin, end), visit);
    } else {
        bp.rayTest(toBt(origin), toBt(end), *this);
    }
}

struct OverlapQuery final : btBroadphaseAabbCallback {
    OverlapQuery(const Solid& p, const QueryFilter& f) : probe(p), filter(f) {}
    bool process(const btBroadphaseProxy* proxy) override {
        const ColliderState* s = stateOf(proxy);
        if (s && queryAccepts(*s, filter) && overlaps(probe, s->solid)) found.push_back(s->owner);
        return true;
    }
    const Solid& probe;
    QueryFilter filter;
    std::vector<Collider*> found;
};

// Every leaf of the tree whose box meets `box`. Bullet's own aabbTest allocates its stack on
// each call, which costs more than a short ray's whole test.
template <class F> void visitLeaves(const btDbvtNode* node, const btDbvtVolume& box, F& visit) {
    constexpr int kDepth = 64;
    const btDbvtNode* stack[kDepth];
    int n = 0;
    if (node) stack[n++] = node;
    while (n > 0) {
        const btDbvtNode* at = stack[--n];
        if (!Intersect(at->volume, box)) continue;
        if (!at->isinternal()) {
            visit(static_cast<const btBroadphaseProxy*>(at->data));
        } else if (n + 2 <= kDepth) {
            stack[n++] = at->childs[0];
            stack[n++] = at->childs[1];
        } else {
            visitLeaves(at->childs[0], box, visit);   // a deep tree: finish this branch apart
            visitLeaves(at->childs[1], box, visit);
        }
    }
}

template <class F> void visitBox(btDbvtBroadphase& bp, const Vec3& lo, const Vec3& hi, F& visit) {
    const btDbvtVolume box = btDbvtVolume::FromMM(toBt(lo), toBt(hi));
    visitLeaves(bp.m_sets[0].m_root, box, visit);
    visitLeaves(bp.m_sets[1].m_root, box, visit);
}

// A usable unit direction and length, or false for a ray that goes nowhere.
bool prepareRay(const Vec3& dir, float maxDistance, Vec3& unit, float& length) {
    const float len = glm::length(dir);
    if (!(len > 0.0f) || !std::isfinite(len) || !(maxDistance > 0.0f)) return false;
    unit = dir / len;
    length = std::min(maxDistance, kLongestRay);
    return true;
}

}  // namespace

bool World3D::raycast(const Vec3& origin, const Vec3& dir, float maxDistance, RaycastHit& hit, const QueryFilter& f) {
    Vec3 unit;
    float length;
    if (!prepareRay(dir, maxDistance, unit, length)) return false;
    RayQuery q(origin, unit, length, f, false);
    q.run(*broadphase_);
    if (!q.best) return false;
    hit = {q.best->owner, origin + unit * q.bestT, q.bestNormal, q.bestT};
    return true;
}

std::vector<RaycastHit> World3D::raycastAll(const Vec3& origin, const Vec3& dir, float maxDistance, const QueryFilter& f) {
    Vec3 unit;
    float length;
    if (!prepareRay(dir, maxDistance, unit, length)) return {};
    RayQuery q(origin, unit, length, f, true);
    q.run(*broadphase_);
    std::sort(q.hits.begin(), q.hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return std::move(q.hits);
}

std::vector<Collider*> World3D::overlap(const Solid& probe, const QueryFilter& f) {
    syncTransforms();
    const Vec3 ext = probe.extents();
    OverlapQuery q(probe, f);
    auto visit = [&q](const btBroadphaseProxy* p) { q.process(p); };
    visitBox(*broadphase_, probe.center - ext, probe.center + ext, visit);
    return std::move(q.found);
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
    detail::Solid box;
    box.center = center;
    box.axes = glm::mat3_cast(glm::normalize(rotation));
    box.half = glm::abs(halfExtents);
    return World3D::get().overlap(box, filter);
}

std::vector<Collider*> Physics::overlapSphere(const Vec3& center, float radius, QueryFilter filter) {
    detail::Solid sphere;
    sphere.sphere = true;
    sphere.center = center;
    sphere.half = Vec3(std::fabs(radius));
    return World3D::get().overlap(sphere, filter);
}

void Physics::syncTransforms() { World3D::get().syncTransforms(); }
void Physics::setLayerCollision(int a, int b, bool collide) { detail::CollisionLayers::get().set(a, b, collide); }
bool Physics::getLayerCollision(int a, int b) { return detail::CollisionLayers::layersCollide(a, b); }
Vec3 Physics::gravity() { return World3D::get().gravity; }
void Physics::setGravity(const Vec3& g) { World3D::get().gravity = g; }

}  // namespace sextet
