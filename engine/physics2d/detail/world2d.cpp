#include "engine/physics2d/detail/world2d.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.hpp"
#include "engine/physics2d/detail/contacts2d.hpp"
#include "engine/physics_common/collision_layers.hpp"

namespace sextet::detail {

namespace {

// Box2D's usual solver passes per step.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Shapes never shrink below this, which Box2D could not handle.
constexpr float kSmallest = b2_linearSlop;

enum ShapeKind : int { kCircle, kBox, kEdge };

float zAngle(const Transform& t) { return t.eulerAngles().z * Mathf::Deg2Rad; }

Collider2DState* stateOf(b2Fixture* f) { return reinterpret_cast<Collider2DState*>(f->GetUserData().pointer); }

// Values recomputed from transforms wobble in the last bits; that is no change of shape.
bool sameNumbers(const std::vector<float>& a, const std::vector<float>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::fabs(a[i] - b[i]) > 1e-5f * (1.0f + std::fabs(a[i]))) return false;
    return true;
}

b2BodyType toBox2D(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
        default: return b2_dynamicBody;
    }
}

// Box2D's own filter data first, then the collision layers of the two objects. Box2D asks
// when a pair begins and again after a fixture is refiltered.
struct LayerFilter final : b2ContactFilter {
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        if (!b2ContactFilter::ShouldCollide(a, b)) return false;
        const Collider2DState* sa = stateOf(a);
        const Collider2DState* sb = stateOf(b);
        return !sa || !sb || CollisionLayers::layersCollide(sa->layer, sb->layer);
    }
};

}  // namespace

World2D::World2D()
    : filter_(std::make_unique<LayerFilter>()),
      world_(std::make_unique<b2World>(b2Vec2(0.0f, 0.0f))),
      contacts_(std::make_unique<ContactTracker2D>()) {
    world_->SetContactFilter(filter_.get());
}

World2D::~World2D() {
    contacts_->clear();
    for (Collider2DState* s : colliders_) {
        if (!s) continue;
        s->fixtures.clear();
        s->host = s->ownBody = nullptr;
        s->inWorld = false;
        s->slot = kNoSlot;
    }
    for (Rigidbody2D* rb : bodies_) rb->body_ = nullptr;
    world_.reset();   // takes every body and fixture with it
}

Vec2 World2D::gravity() const {
    const b2Vec2 g = world_->GetGravity();
    return {g.x, g.y};
}

void World2D::setGravity(const Vec2& g) { world_->SetGravity({g.x, g.y}); }

void World2D::addBody(Rigidbody2D& rb) {
    if (rb.body_) return;
    const Transform& t = rb.transform();
    const Vec3 p = t.position();
    b2BodyDef def;
    def.type = toBox2D(rb.type_);
    def.position = {p.x, p.y};
    def.angle = zAngle(t);
    def.linearVelocity = {rb.velocity_.x, rb.velocity_.y};
    def.angularVelocity = rb.angularVelocity_ * Mathf::Deg2Rad;
    def.linearDamping = rb.drag_;
    def.angularDamping = rb.angularDrag_;
    def.fixedRotation = rb.freezeRotation_;
    def.gravityScale = rb.gravityScale_;
    def.enabled = rb.simulated_;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&rb);
    rb.body_ = world_->CreateBody(&def);
    rb.syncedVersion_ = t.version();
    rb.syncedAngle_ = def.angle;
    bodies_.push_back(&rb);
    for (Collider2D* c : rb.gameObject().getComponentsInChildren<Collider2D>())
        if (c->state_ && c->state_->inWorld) resolveBody(*c->state_);
    applyMass(rb);
}

void World2D::removeBody(Rigidbody2D& rb) {
    if (!rb.body_) return;
    const b2Vec2 v = rb.body_->GetLinearVelocity();
    rb.velocity_ = {v.x, v.y};
    rb.angularVelocity_ = rb.body_->GetAngularVelocity() * Mathf::Rad2Deg;
    std::erase(bodies_, &rb);
    // Its colliders move to another body (or one of their own) once this one is gone.
    std::vector<Collider2DState*> moved;
    for (Collider2DState* s : colliders_)
        if (s && s->body == &rb) {
            detach(*s);
            s->body = nullptr;
            moved.push_back(s);
        }
    world_->DestroyBody(rb.body_);
    rb.body_ = nullptr;
    for (Collider2DState* s : moved) resolveBody(*s);
}

void World2D::applyMass(Rigidbody2D& rb) {
    if (!rb.body_ || rb.type_ != RigidbodyType2D::Dynamic) return;
    // Box2D derives mass from density; the component states it, so scale to match.
    rb.body_->ResetMassData();
    b2MassData md;
    rb.body_->GetMassData(&md);
    const float k = md.mass > 0.0f ? rb.mass_ / md.mass : 0.0f;
    md.mass = rb.mass_;
    md.I *= k;
    rb.body_->SetMassData(&md);
}

void World2D::addCollider(Collider2D& c) {
    if (!c.state_) c.state_ = std::make_unique<Collider2DState>(c);
    Collider2DState& s = *c.state_;
    if (s.inWorld) return;
    colliders_.assign(s);
    s.inWorld = true;
    resolveBody(s);
}

void World2D::removeCollider(Collider2D& c, bool deliverExits) {
    if (!c.state_ || !c.state_->inWorld) return;
    Collider2DState& s = *c.state_;
    detach(s);
    s.body = nullptr;
    s.inWorld = false;
    colliders_.release(s);
    contacts_->removeCollider(c, deliverExits);
}

void World2D::resolveBody(Collider2DState& s) {
    s.parent = s.owner->transform().parent();
    Rigidbody2D* body = s.owner->attachedRigidbody();
    b2Body* wanted = body ? body->body_ : nullptr;
    if (body == s.body && s.host && (!body || s.host == wanted)) return;
    detach(s);
    s.body = body;
    attach(s);
}

void World2D::attach(Collider2DState& s) {
    if (s.body && s.body->body_) {
        s.host = s.body->body_;
    } else {
        const Transform& t = s.owner->transform();
        const Vec3 p = t.position();
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = {p.x, p.y};
        def.angle = zAngle(t);
        s.ownBody = world_->CreateBody(&def);
        s.host = s.ownBody;
        s.placedVersion = t.version();
    }
    s.layer = s.owner->gameObject().layer;
    describe(s, scratch_);
    buildFixtures(s, scratch_);
    s.built = scratch_;
    if (s.body) applyMass(*s.body);
}

void World2D::detach(Collider2DState& s) {
    if (s.host)
        for (b2Fixture* f : s.fixtures) s.host->DestroyFixture(f);
    s.fixtures.clear();
    if (s.ownBody) world_->DestroyBody(s.ownBody);
    s.ownBody = nullptr;
    s.host = nullptr;
    s.built.clear();
}

void World2D::describe(const Collider2DState& s, std::vector<float>& out) const {
    const Collider2D& c = *s.owner;
    const Transform& t = c.transform();
    out.clear();
    const Vec3 scale = glm::abs(t.lossyScale());
    // Where the collider's frame sits in the host body's frame (apart for child colliders).
    Vec2 rel{0, 0};
    float relAngle = 0.0f;
    if (s.body && &s.body->gameObject() != &c.gameObject() && s.body->body_) {
        const b2Transform& host = s.body->body_->GetTransform();
        const Vec3 p = t.position();
        const b2Vec2 local = b2MulT(host, b2Vec2(p.x, p.y));
        rel = {local.x, local.y};
        relAngle = zAngle(t) - host.q.GetAngle();
    }
    const PhysicsMaterial2D& m = c.sharedMaterial;
    out.insert(out.end(), {scale.x, scale.y, rel.x, rel.y, relAngle, c.offset.x, c.offset.y, m.friction, m.bounciness,
                           c.isTrigger ? 1.0f : 0.0f});
    if (auto* circle = dynamic_cast<const CircleCollider2D*>(&c)) {
        out.insert(out.end(), {float(kCircle), circle->radius});
    } else if (auto* box = dynamic_cast<const BoxCollider2D*>(&c)) {
        out.insert(out.end(), {float(kBox), box->size.x, box->size.y});
    } else if (auto* edge = dynamic_cast<const EdgeCollider2D*>(&c)) {
        out.push_back(float(kEdge));
        for (const Vec2& p : edge->points) out.insert(out.end(), {p.x, p.y});
    }
}

void World2D::buildFixtures(Collider2DState& s, const std::vector<float>& d) {
    const Vec2 scale{d[0], d[1]}, rel{d[2], d[3]}, offset{d[5], d[6]};
    const float relAngle = d[4];
    const b2Rot q(relAngle);
    // A point of the collider's local x-y, in the host body's frame.
    auto place = [&](Vec2 p) { return b2Vec2(rel.x, rel.y) + b2Mul(q, b2Vec2((p.x + offset.x) * scale.x, (p.y + offset.y) * scale.y)); };
    b2FixtureDef def;
    def.friction = d[7];
    def.restitution = d[8];
    def.isSensor = d[9] != 0.0f;
    def.density = 1.0f;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&s);
    auto add = [&](const b2Shape& shape) {
        def.shape = &shape;
        s.fixtures.push_back(s.host->CreateFixture(&def));
    };
    const int kind = static_cast<int>(d[10]);
    if (kind == kCircle) {
        b2CircleShape circle;
        circle.m_p = place({0, 0});
        circle.m_radius = std::max(std::fabs(d[11]) * std::max(scale.x, scale.y), kSmallest);
        add(circle);
    } else if (kind == kBox) {
        b2PolygonShape box;
        box.SetAsBox(std::max(std::fabs(d[11]) * scale.x * 0.5f, kSmallest), std::max(std::fabs(d[12]) * scale.y * 0.5f, kSmallest),
                     place({0, 0}), relAngle);
        add(box);
    } else if (kind == kEdge) {
        for (std::size_t i = 11; i + 3 < d.size(); i += 2) {
            const b2Vec2 a = place({d[i], d[i + 1]}), b = place({d[i + 2], d[i + 3]});
            if (b2Distance(a, b) < kSmallest) continue;
            b2EdgeShape edge;
            edge.SetTwoSided(a, b);
            add(edge);
        }
    }
}

void World2D::placeOwnBody(Collider2DState& s) {
    const Transform& t = s.owner->transform();
    if (!s.ownBody || t.version() == s.placedVersion) return;
    const Vec3 p = t.position();
    s.ownBody->SetTransform({p.x, p.y}, zAngle(t));
    s.placedVersion = t.version();
}

void World2D::syncBodies() {
    for (Rigidbody2D* rb : bodies_) {
        Transform& t = rb->transform();
        if (!rb->body_ || t.version() == rb->syncedVersion_) continue;
        // Moved by hand since the last step: take the body there.
        const Vec3 p = t.position();
        const b2Vec2 at = rb->body_->GetPosition();
        float angle = rb->body_->GetAngle();
        bool teleport = std::fabs(p.x - at.x) > 1e-6f || std::fabs(p.y - at.y) > 1e-6f;
        if (!rb->freezeRotation_) {
            const float want = zAngle(t);
            if (std::fabs(std::remainder(want - angle, 2.0f * Mathf::PI)) > 1e-6f) {
                angle = want;
                teleport = true;
            }
        }
        if (teleport) {
            rb->body_->SetTransform({p.x, p.y}, angle);
            rb->body_->SetAwake(true);
            rb->syncedAngle_ = angle;
        }
        rb->syncedVersion_ = t.version();
    }
}

void World2D::refilter(Collider2DState& s) {
    s.layer = s.owner->gameObject().layer;
    for (b2Fixture* f : s.fixtures) f->Refilter();
}

void World2D::syncColliders() {
    const CollisionLayers* layers = CollisionLayers::current();
    const std::uint64_t revision = layers ? layers->revision() : 0;
    const bool layersChanged = revision != layersRevision_;
    layersRevision_ = revision;
    for (Collider2DState* s : colliders_) {
        if (!s) continue;
        if (s->owner->transform().parent() != s->parent) resolveBody(*s);
        if (layersChanged || s->owner->gameObject().layer != s->layer) refilter(*s);
        placeOwnBody(*s);
        describe(*s, scratch_);
        if (sameNumbers(scratch_, s->built)) continue;
        for (b2Fixture* f : s->fixtures) s->host->DestroyFixture(f);
        s->fixtures.clear();
        buildFixtures(*s, scratch_);
        s->built.swap(scratch_);
        if (s->body) applyMass(*s->body);
    }
}

void World2D::writeBack() {
    for (Rigidbody2D* rb : bodies_) {
        b2Body* b = rb->body_;
        if (!b || b->GetType() == b2_staticBody || !b->IsEnabled() || !b->IsAwake()) continue;
        Transform& t = rb->transform();
        const b2Vec2 p = b->GetPosition();
        const Vec3 cur = t.position();
        if (cur.x != p.x || cur.y != p.y) t.setPosition({p.x, p.y, cur.z});
        if (!rb->freezeRotation_) {
            // Add Box2D's turn about z to whatever rotation the transform has.
            const float delta = b->GetAngle() - rb->syncedAngle_;
            if (delta != 0.0f) t.setRotation(glm::normalize(glm::angleAxis(delta, kForward) * t.rotation()));
            rb->syncedAngle_ = b->GetAngle();
        }
        rb->syncedVersion_ = t.version();
    }
}

void World2D::collectTouches() {
    touches_.clear();
    for (b2Contact* c = world_->GetContactList(); c; c = c->GetNext()) {
        if (!c->IsTouching() || !c->IsEnabled()) continue;
        Collider2DState* a = stateOf(c->GetFixtureA());
        Collider2DState* b = stateOf(c->GetFixtureB());
        if (!a || !b) continue;
        Touch2D t{a, b, c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor(), 0, {0, 0}, {}, {}};
        if (!t.trigger) {
            b2WorldManifold wm;
            c->GetWorldManifold(&wm);
            t.pointCount = std::min(c->GetManifold()->pointCount, 2);
            t.normal = {-wm.normal.x, -wm.normal.y};   // Box2D's points from a to b
            for (int k = 0; k < t.pointCount; ++k) {
                t.points[k] = {wm.points[k].x, wm.points[k].y};
                t.separations[k] = wm.separations[k];
            }
        }
        touches_.push_back(t);
    }
}

void World2D::physicsStep(float dt) {
    syncBodies();
    syncColliders();
    world_->Step(dt, kVelocityIterations, kPositionIterations);
    writeBack();
    collectTouches();
    contacts_->collect(touches_);
    contacts_->dispatch();
}

void World2D::sceneWillUnload(Scene&) { contacts_->clear(); }

}  // namespace sextet::detail
