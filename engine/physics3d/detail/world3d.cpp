#include "engine/physics3d/detail/world3d.hpp"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>

#include "engine/core/guarded_call.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/physics3d/detail/contacts3d.hpp"
#include "engine/physics_common/collision_layers.hpp"
#include "engine/render/camera/camera.hpp"

namespace sextet::detail {

namespace {

// Pairs need a body on at least one side (the group masks) and never join two colliders of
// the same body.
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        auto* a = static_cast<const ColliderState*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
        auto* b = static_cast<const ColliderState*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
        return !a || !b || !a->body || a->body != b->body;
    }
};

// Broadphase boxes reach this far past the shape, plus this many steps of its motion (up
// to a limit, so that a jump across the world does not make a huge box).
constexpr float kFatMargin = 0.05f;
constexpr float kFatSteps = 8.0f;
constexpr float kFatReach = 2.0f;

// Matrix column lengths wobble in the last bits as objects turn; that is no new scale.
bool sameScale(const Vec3& a, const Vec3& b) {
    return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::max(glm::abs(a), glm::abs(b)) * 1e-5f));
}

// A box margin that never exceeds a fraction of the box, so thin boxes keep their shape.
float boxMargin(const Vec3& half) {
    float smallest = std::min({half.x, half.y, half.z});
    return std::clamp(smallest * 0.1f, 1e-4f, 0.04f);
}

}  // namespace

World3D::World3D()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      filter_(std::make_unique<PairFilter>()),
      world_(std::make_unique<btCollisionWorld>(dispatcher_.get(), broadphase_.get(), config_.get())),
      contacts_(std::make_unique<ContactTracker>()) {
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    world_->setForceUpdateAllAabbs(false);
}

World3D::~World3D() {
    contacts_->clear();
    for (ColliderState* s : colliders_) {
        if (!s) continue;
        world_->removeCollisionObject(&s->object);
        s->inWorld = false;
        s->slot = kNoSlot;
    }
}

void World3D::addCollider(Collider& c) {
    if (!c.state_) c.state_ = std::make_unique<ColliderState>(c);
    ColliderState& s = *c.state_;
    if (s.inWorld) return;
    colliders_.assign(s);
    s.object.setUserPointer(&s);
    s.version = ~0ull;
    applyPlacement(s);
    s.parent = c.transform().parent();
    s.body = c.attachedRigidbody();
    insert(s);
}

void World3D::insert(ColliderState& s) {
    const bool hasBody = s.body != nullptr;
    s.object.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                               (hasBody ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT));
    const int group = hasBody ? kBodyGroup : kStaticGroup;
    const int mask = hasBody ? (kBodyGroup | kStaticGroup | kQueryGroup) : (kBodyGroup | kQueryGroup);
    world_->addCollisionObject(&s.object, group, mask);
    s.inWorld = true;
    updateBroadphase(s, true);
}

void World3D::removeCollider(Collider& c, bool deliverExits) {
    if (!c.state_ || !c.state_->inWorld) return;
    ColliderState& s = *c.state_;
    world_->removeCollisionObject(&s.object);
    s.inWorld = false;
    colliders_.release(s);
    // Exits go out after the collider has left, so a callback that queries sees it gone;
    // the tracker drops the pairs before any exit, so a callback may take the slot again.
    contacts_->removeCollider(c, deliverExits);
}

void World3D::addBody(Rigidbody& rb) {
    if (std::find(bodies_.begin(), bodies_.end(), &rb) == bodies_.end()) bodies_.push_back(&rb);
    for (Collider* c : rb.gameObject().getComponentsInChildren<Collider>())
        if (c->state_ && c->state_->inWorld) resolveBody(*c->state_);
}

void World3D::removeBody(Rigidbody& rb) {
    std::erase(bodies_, &rb);
    for (ColliderState* s : colliders_)
        if (s && s->body == &rb) resolveBody(*s);
}

void World3D::resolveBody(ColliderState& s) {
    s.parent = s.owner->transform().parent();
    Rigidbody* body = s.owner->attachedRigidbody();
    if (body == s.body) return;
    s.body = body;
    // Another body (or none) changes which pairs may exist: let the broadphase find them
    // again under the new rules.
    world_->removeCollisionObject(&s.object);
    insert(s);
}

bool World3D::applyPlacement(ColliderState& s) {
    Collider& c = *s.owner;
    const Transform& t = c.transform();
    const Vec3 dims = c.dimensions();
    if (t.version() == s.version && dims == s.dims && c.center == s.center) return false;
    const Mat4& m = t.localToWorldMatrix();
    const Vec3 scale{glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))};
    const Quat rot = glm::normalize(t.rotation());
    Solid& solid = s.solid;
    solid.sphere = c.shape() == Collider::Shape::Sphere;
    const Vec3 before = solid.center;
    solid.center = Vec3(m * Vec4(c.center, 1.0f));
    s.motion = solid.center - before;
    solid.axes = glm::mat3_cast(rot);
    if (!s.shape || dims != s.dims || !sameScale(scale, s.scale)) {
        // Bullet's copy of the shape serves its own queries and box contact points.
        if (solid.sphere) {
            const float r = std::fabs(dims.x) * std::max({scale.x, scale.y, scale.z});
            solid.half = Vec3(r);
            if (s.shape) static_cast<btSphereShape&>(*s.shape).setUnscaledRadius(r);
            else s.shape = std::make_unique<btSphereShape>(r);
        } else {
            solid.half = glm::abs(dims) * scale * 0.5f;
            auto box = std::make_unique<btBoxShape>(toBt(solid.half));
            box->setMargin(boxMargin(solid.half));
            s.shape = std::move(box);
        }
        s.object.setCollisionShape(s.shape.get());
        s.dims = dims;
        s.scale = scale;
    }
    s.object.setWorldTransform(btTransform(toBt(rot), toBt(solid.center)));
    s.version = t.version();
    s.center = c.center;
    return true;
}

void World3D::updateBroadphase(ColliderState& s, bool force) {
    const Vec3 ext = s.solid.extents();
    const Vec3 lo = s.solid.center - ext, hi = s.solid.center + ext;
    if (!force && glm::all(glm::lessThanEqual(s.fatMin, lo)) && glm::all(glm::lessThanEqual(hi, s.fatMax))) return;
    // Stretch the box the way the shape went in its last move, as a guess of where it goes.
    const Vec3 moved = force ? Vec3(0) : s.motion;
    const bool jump = glm::length(moved) > kFatReach;
    const Vec3 ahead = jump ? Vec3(0) : glm::clamp(moved * kFatSteps, Vec3(-kFatReach), Vec3(kFatReach));
    s.fatMin = lo - kFatMargin + glm::min(ahead, Vec3(0));
    s.fatMax = hi + kFatMargin + glm::max(ahead, Vec3(0));
    broadphase_->setAabb(s.object.getBroadphaseHandle(), toBt(s.fatMin), toBt(s.fatMax), dispatcher_.get());
}

void World3D::sync(ColliderState& s) {
    if (s.owner->transform().parent() != s.parent) resolveBody(s);
    if (applyPlacement(s)) updateBroadphase(s, false);
}

void World3D::syncTransforms() {
    for (std::size_t i = 0; i < colliders_.size(); ++i)
        if (ColliderState* s = colliders_[i]) sync(*s);
}

void World3D::moveBodies(float dt) {
    for (Rigidbody* rb : bodies_)
        if (!rb->isDestroying()) rb->integrate(dt, gravity);
}

void World3D::physicsStep(float dt) {
    moveBodies(dt);
    syncTransforms();
    world_->computeOverlappingPairs();
    findTouches();
    contacts_->collect(touches_);
    contacts_->dispatch();
}

void World3D::findTouches() {
    touches_.clear();
    contacts_->points().clear();
    btBroadphasePairArray& pairs = broadphase_->getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        auto* a = static_cast<ColliderState*>(static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject)->getUserPointer());
        auto* b = static_cast<ColliderState*>(static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject)->getUserPointer());
        if (!a || !b || !a->live() || !b->live()) continue;
        if (!CollisionLayers::layersCollide(a->owner->gameObject().layer, b->owner->gameObject().layer)) continue;
        if (!overlaps(a->solid, b->solid)) continue;
        Touch t{a, b, static_cast<std::uint32_t>(contacts_->points().size()), 0};
        if (!a->owner->isTrigger && !b->owner->isTrigger) addContacts(t);
        touches_.push_back(t);
    }
}

namespace {

// Collects the box-box detector's points; its normal points from b toward a as ours do.
struct BoxPoints final : btDiscreteCollisionDetectorInterface::Result {
    explicit BoxPoints(std::vector<Contact>& o) : out(o) {}
    void setShapeIdentifiersA(int, int) override {}
    void setShapeIdentifiersB(int, int) override {}
    void addContactPoint(const btVector3& normalOnB, const btVector3& pointOnB, btScalar depth) override {
        if (count >= 4) return;
        out.push_back({toVec(pointOnB), toVec(normalOnB), depth});
        ++count;
    }
    std::vector<Contact>& out;
    std::uint32_t count = 0;
};

}  // namespace

void World3D::addContacts(Touch& t) {
    std::vector<Contact>& out = contacts_->points();
    if (t.a->solid.sphere || t.b->solid.sphere) {
        Contact c;
        if (sphereContact(t.a->solid, t.b->solid, c)) {
            out.push_back(c);
            t.pointCount = 1;
        }
        return;
    }
    btBoxBoxDetector detector(static_cast<btBoxShape*>(t.a->shape.get()), static_cast<btBoxShape*>(t.b->shape.get()));
    btDiscreteCollisionDetectorInterface::ClosestPointInput in;
    in.m_transformA = t.a->object.getWorldTransform();
    in.m_transformB = t.b->object.getWorldTransform();
    BoxPoints collect(out);
    detector.getClosestPoints(in, collect, nullptr);
    t.pointCount = collect.count;
}

void World3D::pointerEvents() {
    if (!Input::getMouseButtonDown(0) || Input::pointerOverWidget()) return;
    Camera* cam = Camera::main();
    if (!cam) return;
    syncTransforms();
    const Ray ray = cam->screenPointToRay(Input::mousePosition());
    RaycastHit hit;
    if (!raycast(ray.origin, ray.direction, cam->farClipPlane - cam->nearClipPlane, hit, {})) return;
    GameObject& go = hit.gameObject();
    const auto& comps = go.components();
    const std::size_t n = comps.size();
    for (std::size_t i = 0; i < n && i < comps.size(); ++i) {
        Component& c = *comps[i];
        if (!c.isActiveAndEnabled()) continue;
        guardedCall([&] { ComponentEvents::pointerDown(c); }, "onPointerDown of '", c.name(), "'");
    }
}

void World3D::sceneWillUnload(Scene&) { contacts_->clear(); }

bool queryAccepts(const ColliderState& s, const QueryFilter& f) {
    if (!s.live()) return false;
    if (!f.hitTriggers && s.owner->isTrigger) return false;
    if (f.layerMask != ~0u) {
        const int layer = s.owner->gameObject().layer;
        if (layer < 0 || layer > 31 || !(f.layerMask & (1u << layer))) return false;
    }
    return true;
}

}  // namespace sextet::detail
