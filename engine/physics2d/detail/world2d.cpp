/*
 * Keeps a Box2D world in agreement with the engine's transforms, rigid bodies and colliders.
 * Bodies and colliders join through addBody and addCollider, and resolveBody decides which Box2D
 * body carries a collider's fixtures: that of its Rigidbody2D, or a static one of its own. Each
 * physicsStep carries hand-made changes into Box2D, advances it, writes the new poses back to the
 * transforms and passes the touching pairs to the contact tracker. Transform version numbers,
 * remembered per body and per collider, tell changes made elsewhere from the world's own writes.
 * Fixtures lead back to their collider through a Collider2DState pointer in their user data, so
 * that state has to outlive them.
 */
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

float zAngle(const Transform& t) { return t.eulerAngles().z * Mathf::Deg2Rad; }

// Null for a fixture made without user data, such as the ones in warmUp, so callers test the
// result.
Collider2DState* stateOf(b2Fixture* f) { return reinterpret_cast<Collider2DState*>(f->GetUserData().pointer); }

// Values recomputed from transforms wobble in the last bits; that is no change of shape.
bool near(float a, float b) { return std::fabs(a - b) <= 1e-5f * (1.0f + std::fabs(a)); }
// The tolerance grows with the first argument: around 0 a gap of 0.00001 passes, around 100 one of
// about 0.001.
bool near(const Vec2& a, const Vec2& b) { return near(a.x, b.x) && near(a.y, b.y); }

// Covers just the values derived from transforms, which need a tolerance. The collider's own
// fields are plain copies, and sameFields compares those exactly.
bool samePlacement(const FixtureShape& a, const FixtureShape& b) {
    return near(a.scale, b.scale) && near(a.position, b.position) && near(a.angle, b.angle);
}

// Whatever is neither a box nor an edge counts as a circle, and describe and sameFields then
// static_cast it to CircleCollider2D. A new shape class therefore needs its own case here before
// it can join the world.
ShapeKind2D kindOf(const Collider2D& c) {
    if (dynamic_cast<const BoxCollider2D*>(&c)) return ShapeKind2D::Box;
    if (dynamic_cast<const EdgeCollider2D*>(&c)) return ShapeKind2D::Edge;
    return ShapeKind2D::Circle;
}

// Whether the collider's own fields still read as they did when the fixtures were built.
bool sameFields(const Collider2D& c, ShapeKind2D kind, const FixtureShape& f) {
    if (c.offset != f.offset || !(c.sharedMaterial == f.material) || c.isTrigger != f.trigger) return false;
    switch (kind) {
        case ShapeKind2D::Circle: return static_cast<const CircleCollider2D&>(c).radius == f.size.x;
        case ShapeKind2D::Box: return static_cast<const BoxCollider2D&>(c).size == f.size;
        case ShapeKind2D::Edge: return static_cast<const EdgeCollider2D&>(c).points == f.points;
    }
    return false;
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
        // Reads the layer cached in the state, not the one on the game object, so a layer change
        // takes effect once refilter has copied it. Fixtures without a state pass, which lets the
        // warm-up shapes form contacts.
        return !sa || !sb || CollisionLayers::layersCollide(sa->layer, sb->layer);
    }
};

}  // namespace

// Made in the collider's own constructor, before its class is complete: the kind of shape is
// read when it joins the world.
Collider2DState::Collider2DState(Collider2D& c) : owner(&c), kind(ShapeKind2D::Circle) {
    fixtures.reserve(1);
    pairs.pairs.reserve(kPairsAhead);
    // Counted before expectColliders runs, because that reserves slots for liveStates. With no
    // world yet, the count alone remains, and the World2D constructor makes room from it.
    ++World2D::liveStates;
    if (World2D* w = World2D::current()) w->expectColliders(1);
}

Collider2DState::~Collider2DState() {
    --World2D::liveStates;
    if (World2D* w = World2D::current()) w->expectColliders(-1);
}

// Room for a busy scene's pairs and touches, made with the world rather than in the middle
// of play.
World2D::World2D()
    : filter_(std::make_unique<LayerFilter>()),
      world_(std::make_unique<b2World>(b2Vec2(0.0f, 0.0f))),
      contacts_(std::make_unique<ContactTracker2D>()) {
    constexpr std::size_t kPairsAhead = 1024;
    // Box2D keeps the bare pointer, so filter_ has to live as long as world_. It is installed
    // before warmUp, whose step already asks it about pairs.
    world_->SetContactFilter(filter_.get());
    touches_.reserve(kPairsAhead);
    onBody_.reserve(64);
    contacts_->reserve(kPairsAhead);
    expectColliders(static_cast<int>(liveStates));
    expectBodies(static_cast<int>(liveBodies));
    warmUp();
}

void World2D::expectColliders(int more) {
    slots_.reserve(liveStates);
    colliders_.expect(more);
}

void World2D::expectBodies(int more) { bodies_.expect(more); }

// Box2D keeps what it takes from the heap (blocks for bodies, fixtures and contacts, nodes
// of its tree) for reuse, and takes more the first time a kind of block runs out. A crowd of
// every kind of shape, touching, made and destroyed with the world fills those pools ahead
// of play, so bodies and contacts made in the middle of play take recycled blocks.
void World2D::warmUp() {
    constexpr int kBodies = 96;
    std::vector<b2Body*> made;
    made.reserve(kBodies);
    b2CircleShape circle;
    circle.m_radius = 0.5f;
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    b2EdgeShape edge;
    edge.SetTwoSided({-0.5f, 0.0f}, {0.5f, 0.0f});
    for (int i = 0; i < kBodies; ++i) {
        b2BodyDef def;
        // Gives 32 each of dynamic circles, dynamic boxes and static edges. Every shape is 1 wide
        // and they sit 0.4 apart, so each overlaps its neighbours and contacts between the
        // different kinds get allocated.
        def.type = i % 3 == 2 ? b2_staticBody : b2_dynamicBody;
        def.position = {0.4f * static_cast<float>(i), 0.0f};
        b2Body* body = world_->CreateBody(&def);
        b2FixtureDef fd;
        fd.shape = i % 3 == 0 ? static_cast<const b2Shape*>(&circle) : i % 3 == 1 ? static_cast<const b2Shape*>(&box) : &edge;
        fd.density = 1.0f;
        body->CreateFixture(&fd);
        made.push_back(body);
    }
    world_->Step(0.0f, 1, 1);   // finds the pairs (contacts); no time passes
    for (b2Body* body : made) world_->DestroyBody(body);
}

World2D::~World2D() {
    contacts_->clear();
    // Collider states can outlive the world, so every pointer into it is cleared here. Their
    // fixtures are dropped from the lists without DestroyFixture, since resetting world_ frees
    // them all at once.
    while (!colliders_.empty()) {
        Collider2DState& s = colliders_[colliders_.size() - 1];
        s.fixtures.clear();
        s.host = s.ownBody = nullptr;
        s.inWorld = false;
        s.slot = kNoSlot;
        colliders_.remove(s.listed);
    }
    while (!bodies_.empty()) {
        // A null body_ marks the component as out of the world: removeBody then returns at once,
        // and addBody can make a new body in a later world.
        bodies_[0].body_ = nullptr;
        bodies_.remove(bodies_[0].slot_);
    }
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
    // Noting the version and angle just used keeps the next syncBodies from taking the starting
    // pose for a move by hand, and gives writeBack the angle to measure turns from.
    rb.syncedVersion_ = t.version();
    rb.syncedAngle_ = def.angle;
    bodies_.add(rb, rb.slot_);
    // Colliders that joined earlier may sit on a static body of their own or on a body further up.
    // They are looked up again now that body_ is set, as attach puts fixtures on a Rigidbody2D
    // only if it has a Box2D body.
    rb.gameObject().forEachComponentInChildren<Collider2D>([&](Collider2D& c) {
        if (c.state_ && c.state_->inWorld) resolveBody(*c.state_);
    });
    // Needed even though attach applies the mass too: a body without colliders gets its stated
    // mass here.
    applyMass(rb);
}

void World2D::removeBody(Rigidbody2D& rb) {
    if (!rb.body_) return;
    // The velocities go back into the component, where addBody reads them, so a body disabled and
    // enabled again carries on at the same speed.
    const b2Vec2 v = rb.body_->GetLinearVelocity();
    rb.velocity_ = {v.x, v.y};
    rb.angularVelocity_ = rb.body_->GetAngularVelocity() * Mathf::Rad2Deg;
    bodies_.remove(rb.slot_);
    // Its colliders move to another body (or one of their own) once this one is gone; they
    // are the ones with fixtures on it. Any removal inside is over before the walk goes on.
    const std::size_t first = onBody_.size();
    // The colliders are gathered first because detach destroys fixtures, which would break a walk
    // along the body's fixture list. onBody_ works as a shared stack: this call owns the entries
    // from first on, and a nested call adds its own above them and trims them again.
    eachColliderOn(*rb.body_, [&](Collider2DState& s) { onBody_.push_back(&s); });
    for (std::size_t i = first; i < onBody_.size(); ++i) {
        detach(*onBody_[i]);
        onBody_[i]->body = nullptr;
    }
    // All fixtures must be detached by now. DestroyBody frees whatever is left on the body, which
    // would leave dead pointers in the colliders' fixture lists.
    world_->DestroyBody(rb.body_);
    // Cleared before the colliders are resolved, so that if the lookup still yields this
    // component, attach falls back to a static body instead of using the destroyed one.
    rb.body_ = nullptr;
    for (std::size_t i = first; i < onBody_.size(); ++i) resolveBody(*onBody_[i]);
    onBody_.resize(first);
}

void World2D::applyMass(Rigidbody2D& rb) {
    if (!rb.body_ || rb.type_ != RigidbodyType2D::Dynamic) return;
    // Box2D derives mass from density; the component states it, so scale to match.
    rb.body_->ResetMassData();
    b2MassData md;
    rb.body_->GetMassData(&md);
    // A 1 by 1 box at density 1 has mass 1; with a stated mass of 3, k is 3 and the inertia
    // triples as well. With no fixtures, or edges alone, the computed mass is 0, so k becomes 0
    // and the division is avoided.
    const float k = md.mass > 0.0f ? rb.mass_ / md.mass : 0.0f;
    md.mass = rb.mass_;
    md.I *= k;
    rb.body_->SetMassData(&md);
}

void World2D::addCollider(Collider2D& c) {
    if (!c.state_) c.state_ = std::make_unique<Collider2DState>(c);
    Collider2DState& s = *c.state_;
    if (s.inWorld) return;
    s.kind = kindOf(c);
    slots_.assign(s);
    colliders_.add(s, s.listed);
    s.inWorld = true;
    resolveBody(s);
}

void World2D::removeCollider(Collider2D& c, bool deliverExits) {
    if (!c.state_ || !c.state_->inWorld) return;
    Collider2DState& s = *c.state_;
    detach(s);
    s.body = nullptr;
    // Cleared before the contacts are ended, so live() is already false for this collider while
    // its pairs are being closed.
    s.inWorld = false;
    colliders_.remove(s.listed);
    slots_.release(s);
    contacts_->removeCollider(c, deliverExits);
}

void World2D::resolveBody(Collider2DState& s) {
    s.parent = s.owner->transform().parent();
    Rigidbody2D* body = s.owner->attachedRigidbody();
    b2Body* wanted = body ? body->body_ : nullptr;
    // Nothing to do if the component is the same and the fixtures already sit on its Box2D body,
    // or if there is no component and the collider has its own body. If the component has gained
    // or lost its Box2D body since, host differs from wanted and the fixtures move.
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
    // The filter reads this cached layer, so it is set before fixtures exist that Box2D could ask
    // about.
    s.layer = s.owner->gameObject().layer;
    describe(s, s.built);
    buildFixtures(s, s.built);
    s.checkedVersion = s.owner->transform().version();
    if (s.body) applyMass(*s.body);
}

void World2D::detach(Collider2DState& s) {
    // Fixtures are destroyed one by one because the host may carry other colliders too. This comes
    // before the own body is destroyed, which would free them.
    if (s.host)
        for (b2Fixture* f : s.fixtures) s.host->DestroyFixture(f);
    s.fixtures.clear();
    if (s.ownBody) world_->DestroyBody(s.ownBody);
    s.ownBody = nullptr;
    s.host = nullptr;
    s.checkedVersion = ~0ull;
}

void World2D::describe(const Collider2DState& s, FixtureShape& out) const {
    const Collider2D& c = *s.owner;
    const Transform& t = c.transform();
    // Negative scales count by their size, so a mirrored object gets shapes as large as an
    // unmirrored one.
    const Vec3 scale = glm::abs(t.lossyScale());
    out.scale = {scale.x, scale.y};
    out.position = {0, 0};
    out.angle = 0.0f;
    // Only a collider on a different object from its body needs a placement. Otherwise the host
    // body has the collider's own frame, and position and angle stay zero.
    if (s.body && &s.body->gameObject() != &c.gameObject() && s.body->body_) {
        const b2Transform& host = s.body->body_->GetTransform();
        const Vec3 p = t.position();
        // Undoes the host's pose: with the host at (2, 0) turned by 90 degrees, a collider at (2,
        // 3) lands at (3, 0) in the host's frame. The pose comes from Box2D rather than the
        // transform, so hand-moved bodies must be synced first.
        const b2Vec2 local = b2MulT(host, b2Vec2(p.x, p.y));
        out.position = {local.x, local.y};
        out.angle = zAngle(t) - host.q.GetAngle();
    }
    out.offset = c.offset;
    out.material = c.sharedMaterial;
    out.trigger = c.isTrigger;
    out.kind = s.kind;
    // out is often scratch_, which may still hold the points of another collider.
    out.points.clear();
    switch (s.kind) {
        case ShapeKind2D::Circle: out.size = {static_cast<const CircleCollider2D&>(c).radius, 0}; break;
        case ShapeKind2D::Box: out.size = static_cast<const BoxCollider2D&>(c).size; break;
        case ShapeKind2D::Edge:
            out.size = {0, 0};
            out.points = static_cast<const EdgeCollider2D&>(c).points;
            break;
    }
}

void World2D::buildFixtures(Collider2DState& s, const FixtureShape& d) {
    const b2Rot q(d.angle);
    // A point of the collider's local x-y, in the host body's frame.
    auto place = [&](Vec2 p) {
        // Offset first, then scale, turn and shift. With offset (1, 0), scale (2, 1), a turn of 90
        // degrees and position (3, 0), the point (0.5, 0) becomes (3, 0), then (0, 3), then (3,
        // 3).
        return b2Vec2(d.position.x, d.position.y) + b2Mul(q, b2Vec2((p.x + d.offset.x) * d.scale.x, (p.y + d.offset.y) * d.scale.y));
    };
    b2FixtureDef def;
    def.friction = d.material.friction;
    def.restitution = d.material.bounciness;
    def.isSensor = d.trigger;
    // A provisional density that gives Box2D the proportions of mass; applyMass scales the total
    // to what the component states.
    def.density = 1.0f;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&s);
    auto add = [&](const b2Shape& shape) {
        // CreateFixture clones the shape, so the callers' local shape objects may go away
        // afterwards.
        def.shape = &shape;
        s.fixtures.push_back(s.host->CreateFixture(&def));
    };
    switch (d.kind) {
        case ShapeKind2D::Circle: {
            b2CircleShape circle;
            circle.m_p = place({0, 0});
            // Box2D circles cannot be stretched, so the larger scale wins: radius 0.5 under scales
            // 2 and 3 gives 1.5.
            circle.m_radius = std::max(std::fabs(d.size.x) * std::max(d.scale.x, d.scale.y), kSmallest);
            add(circle);
            break;
        }
        case ShapeKind2D::Box: {
            b2PolygonShape box;
            // SetAsBox takes half extents, hence the 0.5: a width of 2 under scale 3 passes 3.
            box.SetAsBox(std::max(std::fabs(d.size.x) * d.scale.x * 0.5f, kSmallest),
                         std::max(std::fabs(d.size.y) * d.scale.y * 0.5f, kSmallest), place({0, 0}), d.angle);
            add(box);
            break;
        }
        case ShapeKind2D::Edge:
            // Writing i + 1 < size, not i < size - 1, keeps an empty list from wrapping around to
            // a huge unsigned bound. Fewer than two points give no fixtures.
            for (std::size_t i = 0; i + 1 < d.points.size(); ++i) {
                const b2Vec2 a = place(d.points[i]), b = place(d.points[i + 1]);
                if (b2Distance(a, b) < kSmallest) continue;
                b2EdgeShape edge;
                edge.SetTwoSided(a, b);
                add(edge);
            }
            break;
    }
}

void World2D::placeOwnBody(Collider2DState& s) {
    const Transform& t = s.owner->transform();
    // Moving the static body is enough when its transform changes place or angle; the fixtures sit
    // in its frame and need no rebuild.
    if (!s.ownBody || t.version() == s.placedVersion) return;
    const Vec3 p = t.position();
    s.ownBody->SetTransform({p.x, p.y}, zAngle(t));
    s.placedVersion = t.version();
}

void World2D::syncBodies() {
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody2D* rb = &bodies_[i];
        Transform& t = rb->transform();
        if (!rb->body_ || t.version() == rb->syncedVersion_) continue;
        // Moved by hand since the last step: take the body there.
        const Vec3 p = t.position();
        const b2Vec2 at = rb->body_->GetPosition();
        float angle = rb->body_->GetAngle();
        // The version also changes for edits that do not concern the body, such as a new z, so the
        // pose itself is compared before the body is moved and woken.
        bool teleport = std::fabs(p.x - at.x) > 1e-6f || std::fabs(p.y - at.y) > 1e-6f;
        if (!rb->freezeRotation_) {
            const float want = zAngle(t);
            // The remainder removes whole turns: a transform reading -10 degrees and a body at 350
            // differ by -360, which comes out as 0 and is no teleport.
            if (std::fabs(std::remainder(want - angle, 2.0f * Mathf::PI)) > 1e-6f) {
                angle = want;
                teleport = true;
            }
        }
        if (teleport) {
            rb->body_->SetTransform({p.x, p.y}, angle);
            // A sleeping body is not simulated, and writeBack skips it, so one moved by hand must
            // be woken to react to its new place.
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
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        Collider2DState& s = colliders_[i];
        // The order matters: a new parent can change the host body, and the own body's placement
        // and the fixture check both work on the host chosen here.
        if (s.owner->transform().parent() != s.parent) resolveBody(s);
        if (layersChanged || s.owner->gameObject().layer != s.layer) refilter(s);
        placeOwnBody(s);
        refreshFixtures(s);
    }
}

void World2D::refreshFixtures(Collider2DState& s) {
    const std::uint64_t version = s.owner->transform().version();
    // The cheap test, passed by colliders whose transform and fields are untouched. The fields are
    // compared as well because they are public and writing them changes no version.
    if (version == s.checkedVersion && sameFields(*s.owner, s.kind, s.built)) return;
    s.checkedVersion = version;
    describe(s, scratch_);
    // A collider on its own body that merely moved ends here: its version changed, but its
    // placement on the host did not. Avoiding the rebuild matters, since destroying a fixture also
    // destroys its Box2D contacts.
    if (samePlacement(scratch_, s.built) && sameFields(*s.owner, s.kind, s.built)) return;
    for (b2Fixture* f : s.fixtures) s.host->DestroyFixture(f);
    s.fixtures.clear();
    // Swapping instead of copying lets both descriptions keep their point buffers for reuse.
    std::swap(s.built, scratch_);
    buildFixtures(s, s.built);
    if (s.body) applyMass(*s.body);
}

template <class F> void World2D::eachColliderOn(b2Body& body, F&& f) {
    // An edge collider's segments follow each other in the list; skip the repeats.
    const Collider2DState* last = nullptr;
    // Skipping repeats relies on buildFixtures adding a collider's fixtures in one go, which keeps
    // them adjacent. The callback must not destroy fixtures, as the next one is read after it
    // returns.
    for (b2Fixture* fx = body.GetFixtureList(); fx; fx = fx->GetNext()) {
        Collider2DState* s = stateOf(fx);
        if (!s || s == last) continue;
        last = s;
        f(*s);
    }
}

void World2D::writeBack() {
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody2D* rb = &bodies_[i];
        b2Body* b = rb->body_;
        if (!b || b->GetType() == b2_staticBody || !b->IsEnabled() || !b->IsAwake()) continue;
        Transform& t = rb->transform();
        // The body's colliders move with it and keep their shape on it: those up to date
        // before this move still are after it.
        eachColliderOn(*b, [](Collider2DState& s) { s.carried = s.checkedVersion == s.owner->transform().version(); });
        const b2Vec2 p = b->GetPosition();
        const Vec3 cur = t.position();
        if (cur.x != p.x || cur.y != p.y) t.setPosition({p.x, p.y, cur.z});
        if (!rb->freezeRotation_) {
            // Add Box2D's turn about z to whatever rotation the transform has.
            const float delta = b->GetAngle() - rb->syncedAngle_;
            // Multiplying from the left turns about the world's z axis, so an existing tilt about
            // x or y is kept. Only the turn since syncedAngle_ is added, not the body's whole
            // angle.
            if (delta != 0.0f) t.setRotation(glm::normalize(glm::angleAxis(delta, kForward) * t.rotation()));
            rb->syncedAngle_ = b->GetAngle();
        }
        // Recorded after the writes above, so the next syncBodies does not mistake them for a move
        // by hand.
        rb->syncedVersion_ = t.version();
        eachColliderOn(*b, [](Collider2DState& s) {
            if (s.carried) s.checkedVersion = s.owner->transform().version();
        });
    }
}

void World2D::collectTouches() {
    touches_.clear();
    for (b2Contact* c = world_->GetContactList(); c; c = c->GetNext()) {
        // Box2D's list also holds pairs whose bounding boxes overlap without the shapes touching.
        if (!c->IsTouching() || !c->IsEnabled()) continue;
        Collider2DState* a = stateOf(c->GetFixtureA());
        Collider2DState* b = stateOf(c->GetFixtureB());
        if (!a || !b) continue;
        // Touches are per fixture pair, so two colliders can appear several times, for instance
        // when a box rests across two segments of an edge.
        Touch2D t{a, b, c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor(), 0, {0, 0}, {}, {},
                  static_cast<std::uint32_t>(touches_.size())};
        if (!t.trigger) {
            b2WorldManifold wm;
            c->GetWorldManifold(&wm);
            t.pointCount = std::min(c->GetManifold()->pointCount, 2);
            // Flipped to match Touch2D, whose normals run from b toward a: Box2D's (0, 1) is
            // stored as (0, -1).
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
    // Bodies go before colliders because describe measures child colliders against the Box2D pose.
    // Callbacks are dispatched last, when Step has returned and Box2D again allows bodies and
    // fixtures to be made or destroyed.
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
