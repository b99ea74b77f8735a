#include "engine/physics3d/detail/world3d.hpp"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>

#include "engine/core/guarded_call.hpp"
#include "engine/core/prefetch.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics3d/detail/contacts3d.hpp"
#include "engine/physics_common/collision_layers.hpp"

namespace sextet::detail {

namespace {

// Tree boxes reach this far past the shape, plus this many steps of its motion (up to a
// limit, so that a jump across the world does not make a huge box).
constexpr float kFatMargin = 0.05f;
// Four steps: longer boxes overlap their neighbours in a crowd, and every walk pays for that.
constexpr float kFatSteps = 4.0f;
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

// How many members ahead of a walk each step of a chain of pointers is fetched: far enough
// for the previous link to have arrived, near enough for the lines to stay. In a large scene
// every walk over the colliders or bodies otherwise waits on memory at each link.
constexpr std::size_t kAhead = 8;

// The lines of a collider state a step reads (its shape, tree box and placement); the rest
// is read only when the collider changes cells or pairs.
constexpr std::size_t kHotStateBytes = 192;

// Fetches what the walk over the colliders reads, one link of the chain (state, collider,
// object with its transform) per stretch of kAhead members ahead of member i.
void prefetchCollider(const Registry<ColliderState>& list, std::size_t i) {
    const std::size_t n = list.size();
    if (i + 3 * kAhead < n) prefetchBytes(&list[i + 3 * kAhead], kHotStateBytes);
    if (i + 2 * kAhead < n) {
        const ColliderState& s = list[i + 2 * kAhead];
        prefetchBytes(s.owner, std::max(sizeof(BoxCollider), sizeof(SphereCollider)));
        if (s.body) __builtin_prefetch(s.body);   // its destroy mark is noted for the step
    }
    if (i + kAhead < n) prefetchBytes(reinterpret_cast<const char*>(&list[i + kAhead].owner->gameObject()) + kCacheLine, sizeof(GameObject) - kCacheLine);
}

// The same for the walk over the bodies: body, then its object with the transform.
void prefetchBody(const Registry<Rigidbody>& list, std::size_t i) {
    const std::size_t n = list.size();
    if (i + 2 * kAhead < n) prefetchBytes(&list[i + 2 * kAhead], sizeof(Rigidbody));
    if (i + kAhead < n) prefetchBytes(&list[i + kAhead].gameObject(), sizeof(GameObject));
}

// Blocks for the collider states, carved from chunks that are never given back: a freed block
// goes on a list and is handed out again first.
class StatePool {
public:
    void* take() {
        if (!free_) refill();
        Block* b = free_;
        free_ = b->next;
        return b;
    }
    void give(void* p) {
        Block* b = static_cast<Block*>(p);
        b->next = free_;
        free_ = b;
    }

private:
    struct Block {
        Block* next;
    };
    static constexpr std::size_t kPerChunk = 64;
    void refill() {
        auto* chunk = static_cast<char*>(::operator new(sizeof(ColliderState) * kPerChunk, std::align_val_t{alignof(ColliderState)}));
        // Handed out in address order.
        for (std::size_t i = kPerChunk; i-- > 0;) give(chunk + i * sizeof(ColliderState));
    }
    Block* free_ = nullptr;
};

StatePool& statePool() {
    static StatePool pool;
    return pool;
}

}  // namespace

ColliderState::ColliderState(Collider& c) : owner(&c) {
    pairs.pairs.reserve(kPairsAhead);
    ++World3D::liveStates;
    if (World3D* w = World3D::current()) w->expectColliders(1);
}

ColliderState::~ColliderState() {
    --World3D::liveStates;
    if (World3D* w = World3D::current()) w->expectColliders(-1);
}

void* ColliderState::operator new(std::size_t, std::align_val_t) { return statePool().take(); }

void ColliderState::operator delete(void* p, std::align_val_t) { statePool().give(p); }

// Room for a busy scene's pairs and touches, made with the world rather than in the middle
// of play; Bullet's own blocks come from a store kept for reuse (bullet_memory.cpp).
World3D::World3D() : contacts_(std::make_unique<ContactTracker>()) {
    constexpr std::size_t kPairsAhead = 1024;
    (void)bulletMemoryInstalled();   // only to keep the allocator's file in the link
    activeTrees_.reserve(kTreeCount);
    touches_.reserve(kPairsAhead);
    pairStack_.reserve(256);
    found_.reserve(256);
    contacts_->reserve(kPairsAhead);
    contacts_->points().reserve(4 * kPairsAhead);
    grid_.prepare();
    expectColliders(static_cast<int>(liveStates));
    expectBodies(static_cast<int>(liveBodies));
}

void World3D::expectColliders(int more) {
    slots_.reserve(liveStates);
    colliders_.expect(more);
    movers_.expect(more);
    stale_.expect(more);
}

void World3D::expectBodies(int more) { bodies_.expect(more); }

World3D::~World3D() {
    contacts_->clear();
    while (!colliders_.empty()) {
        ColliderState& s = colliders_[colliders_.size() - 1];
        removeLeaf(s);
        s.inWorld = false;
        s.slot = kNoSlot;
        if (s.body) s.body->colliders_.remove(s.onBody);
        s.body = nullptr;
        movers_.remove(s.mover);
        stale_.remove(s.stale);
        colliders_.remove(s.listed);
    }
    while (!bodies_.empty()) bodies_.remove(bodies_[0].slot_);
}

void World3D::addCollider(Collider& c) {
    if (!c.state_) c.state_ = std::make_unique<ColliderState>(c);
    ColliderState& s = *c.state_;
    if (s.inWorld) return;
    slots_.assign(s);
    s.version = ~0ull;
    Vec3 moved;
    applyPlacement(s, moved);
    s.parent = c.transform().parent();
    s.inWorld = true;
    colliders_.add(s, s.listed);
    setBody(s, c.attachedRigidbody());
    placeLeaf(s, true);
}

void World3D::removeCollider(Collider& c, bool deliverExits) {
    if (!c.state_ || !c.state_->inWorld) return;
    ColliderState& s = *c.state_;
    removeLeaf(s);
    s.inWorld = false;
    setBody(s, nullptr);
    movers_.remove(s.mover);
    stale_.remove(s.stale);
    colliders_.remove(s.listed);
    slots_.release(s);
    // Exits go out after the collider has left, so a callback that queries sees it gone;
    // the tracker drops the pairs before any exit, so a callback may bring it back at once.
    contacts_->removeCollider(c, deliverExits);
}

void World3D::addBody(Rigidbody& rb) {
    bodies_.add(rb, rb.slot_);
    rb.gameObject().forEachComponentInChildren<Collider>([&](Collider& c) {
        if (c.state_ && c.state_->inWorld) resolveBody(*c.state_);
    });
}

void World3D::removeBody(Rigidbody& rb) {
    bodies_.remove(rb.slot_);
    // Its colliders look for another body (or none) at the next use, so the usual case, a
    // whole object going away, costs nothing more here.
    while (!rb.colliders_.empty()) {
        ColliderState& s = rb.colliders_[0];
        setBody(s, nullptr);
        stale_.add(s, s.stale);
    }
}

void World3D::setBody(ColliderState& s, Rigidbody* body) {
    if (s.body == body) return;
    if (s.body) s.body->colliders_.remove(s.onBody);
    s.body = body;
    if (body) body->colliders_.add(s, s.onBody);
}

void World3D::resolveBody(ColliderState& s) {
    stale_.remove(s.stale);
    s.parent = s.owner->transform().parent();
    setBody(s, s.owner->attachedRigidbody());
    const std::uint8_t tree = s.body ? movingTree(s.owner->gameObject().layer) : kStillTree;
    if (tree == s.tree) return;
    // With a body it moves and looks for its own pairs; without, it waits to be found.
    removeLeaf(s);
    placeLeaf(s, true);
}

void World3D::insertLeaf(ColliderState& s) {
    s.tree = s.body ? movingTree(s.owner->gameObject().layer) : kStillTree;
    ColliderTree& tree = trees_[s.tree];
    s.leaf = tree.insert(s.fatMin, s.fatMax, &s);
    if (tree.leaves() == 1) activeTrees_.insert(std::upper_bound(activeTrees_.begin(), activeTrees_.end(), s.tree), s.tree);
    if (s.tree != kStillTree) movers_.add(s, s.mover);
    else movers_.remove(s.mover);
}

void World3D::removeLeaf(ColliderState& s) {
    if (!s.leaf) return;
    ColliderTree& tree = trees_[s.tree];
    tree.remove(s.leaf);
    s.leaf = nullptr;
    unindexForQueries(s);
    if (tree.leaves() == 0) std::erase(activeTrees_, s.tree);
}

long World3D::treeRebuilds() const {
    long n = 0;
    for (const ColliderTree& t : trees_) n += t.rebuilds();
    return n;
}

long World3D::treeLeavesRebuilt() const {
    long n = 0;
    for (const ColliderTree& t : trees_) n += t.rebuiltLeaves();
    return n;
}

void World3D::refreshStale() {
    while (!stale_.empty()) resolveBody(stale_[stale_.size() - 1]);
}

bool World3D::applyPlacement(ColliderState& s, Vec3& moved) {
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
    moved = solid.center - before;
    solid.axes = glm::mat3_cast(rot);
    if (dims != s.dims || !sameScale(scale, s.scale) || (!solid.sphere && !s.box)) {
        if (solid.sphere) {
            solid.half = Vec3(std::fabs(dims.x) * std::max({scale.x, scale.y, scale.z}));
            s.box.reset();
        } else {
            solid.half = glm::abs(dims) * scale * 0.5f;
            s.box = std::make_unique<btBoxShape>(toBt(solid.half));
            s.box->setMargin(boxMargin(solid.half));
        }
        s.dims = dims;
        s.scale = scale;
    }
    s.rotation = rot;
    s.version = t.version();
    s.center = c.center;
    return true;
}

void World3D::placeLeaf(ColliderState& s, bool fresh, const Vec3& moved) {
    const Vec3 ext = s.solid.extents();
    const Vec3 lo = s.solid.center - ext, hi = s.solid.center + ext;
    if (!fresh && glm::all(glm::lessThanEqual(s.fatMin, lo)) && glm::all(glm::lessThanEqual(hi, s.fatMax))) return;
    // Stretch the box the way the shape went in its last move, as a guess of where it goes.
    const Vec3 last = fresh ? Vec3(0) : moved;
    // A move from or to a non-finite place (NaN) is a jump too, or the box would stay NaN.
    const bool jump = !(glm::length(last) <= kFatReach);
    const Vec3 ahead = jump ? Vec3(0) : glm::clamp(last * kFatSteps, Vec3(-kFatReach), Vec3(kFatReach));
    s.fatMin = lo - kFatMargin + glm::min(ahead, Vec3(0));
    s.fatMax = hi + kFatMargin + glm::max(ahead, Vec3(0));
    if (s.leaf) trees_[s.tree].move(s.leaf, s.fatMin, s.fatMax);
    else insertLeaf(s);
    indexForQueries(s);
}

void World3D::indexForQueries(ColliderState& s) {
    if (ColliderGrid::fits(s.fatMin, s.fatMax)) {
        if (s.wideLeaf) wide_.remove(s.wideLeaf);
        s.wideLeaf = nullptr;
        grid_.place(s, s.grid, s.fatMin, s.fatMax, ColliderGrid::layerSlot(s.owner->gameObject().layer));
        return;
    }
    grid_.remove(s, s.grid);
    if (s.wideLeaf) wide_.move(s.wideLeaf, s.fatMin, s.fatMax);
    else s.wideLeaf = wide_.insert(s.fatMin, s.fatMax, &s);
}

void World3D::unindexForQueries(ColliderState& s) {
    grid_.remove(s, s.grid);
    if (s.wideLeaf) wide_.remove(s.wideLeaf);
    s.wideLeaf = nullptr;
}

void World3D::sync(ColliderState& s) {
    if (s.owner->transform().parent() != s.parent) {
        resolveBody(s);   // a new parent may mean a new body
    } else if (s.tree != kStillTree && s.tree != movingTree(s.owner->gameObject().layer)) {
        removeLeaf(s);    // a moving collider put on another layer goes to that layer's tree
        placeLeaf(s, true);
    }
    Vec3 moved;
    if (applyPlacement(s, moved)) placeLeaf(s, false, moved);
    noteForStep(s);
    // The grid files by layer: one put on another layer since is filed again (a still one
    // too, whose tree does not go by layer).
    if (s.grid.inGrid && s.grid.layer != ColliderGrid::layerSlot(s.layer))
        grid_.place(s, s.grid, s.fatMin, s.fatMax, ColliderGrid::layerSlot(s.layer));
}

void World3D::noteForStep(ColliderState& s) {
    const Collider& c = *s.owner;
    const int layer = c.gameObject().layer;
    s.layer = layer >= 0 && layer < 32 ? static_cast<std::int8_t>(layer) : std::int8_t{-1};
    s.stepFlags = static_cast<std::uint8_t>((c.isTrigger ? kTriggerFlag : 0) | (c.isDestroying() ? kGoingFlag : 0) |
                                            (s.body && s.body->isDestroying() ? kBodyGoingFlag : 0));
}

void World3D::syncTransforms() {
    refreshStale();
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        prefetchCollider(colliders_, i);
        sync(colliders_[i]);
    }
    for (ColliderTree& t : trees_) t.upkeep();
    wide_.upkeep();
    grid_.upkeep();
}

void World3D::moveBodies(float dt) {
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        prefetchBody(bodies_, i);
        Rigidbody& rb = bodies_[i];
        if (!rb.isDestroying()) rb.integrate(dt, gravity);
    }
}

void World3D::physicsStep(float dt) {
    moveBodies(dt);
    syncTransforms();
    findTouches();
    contacts_->collect(touches_);
    contacts_->dispatch();
}

void World3D::findTouches() {
    touches_.clear();
    contacts_->points().clear();
    // The pairs come from walking two trees at once: the still tree against each moving
    // tree, and each pair of moving trees whose layers collide (a layer's tree against itself
    // too), so balls that never pair with each other never even meet as candidates. A pair
    // needs a collider with a body that is in play: the moving side, or of two moving sides
    // the lower slot (the one that takes the pair).
    auto inPlay = [](const ColliderState& m) {
        return m.inWorld && m.body && !(m.stepFlags & (kGoingFlag | kBodyGoingFlag));
    };
    // The shapes first: the other checks read the colliders and their objects, memory that
    // most candidates need not touch.
    auto withStill = [&](const btDbvtNode* still, const btDbvtNode* moving) {
        ColliderState& m = *ColliderTree::stateOf(moving);
        ColliderState& o = *ColliderTree::stateOf(still);
        if (overlaps(m.solid, o.solid) && inPlay(m)) consider(m, o);
    };
    auto withMoving = [&](const btDbvtNode* x, const btDbvtNode* y) {
        ColliderState* m = ColliderTree::stateOf(x);
        ColliderState* o = ColliderTree::stateOf(y);
        if (!overlaps(m->solid, o->solid)) return;
        if (o->slot < m->slot) std::swap(m, o);
        if (inPlay(*m)) consider(*m, *o);
    };
    const bool still = !trees_[kStillTree].empty();
    for (std::size_t i = 0; i < activeTrees_.size(); ++i) {
        const std::uint8_t t = activeTrees_[i];
        if (t == kStillTree) continue;
        if (still) visitPairs(trees_[kStillTree].root(), trees_[t].root(), pairStack_, withStill);
        const int layer = layerOfTree(t);
        for (std::size_t k = i; k < activeTrees_.size(); ++k) {
            const std::uint8_t u = activeTrees_[k];
            if (u != kStillTree && CollisionLayers::layersCollide(layer, layerOfTree(u)))
                visitPairs(trees_[t].root(), trees_[u].root(), pairStack_, withMoving);
        }
    }
    // The trees' order depends on their history; the events' order should not.
    std::sort(touches_.begin(), touches_.end(), [](const Touch& x, const Touch& y) {
        return x.a->slot != y.a->slot ? x.a->slot < y.a->slot : x.b->slot < y.b->slot;
    });
}

void World3D::consider(ColliderState& m, ColliderState& o) {
    if (!o.inWorld || (o.stepFlags & kGoingFlag) || (o.body && o.body == m.body)) return;
    if (!CollisionLayers::layersCollide(m.layer, o.layer)) return;
    ColliderState* a = &m;
    ColliderState* b = &o;
    if (a->slot > b->slot) std::swap(a, b);
    Touch t{a, b, static_cast<std::uint32_t>(contacts_->points().size()), 0};
    if (!((a->stepFlags | b->stepFlags) & kTriggerFlag)) addContacts(t);
    touches_.push_back(t);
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
    btBoxBoxDetector detector(t.a->box.get(), t.b->box.get());
    btDiscreteCollisionDetectorInterface::ClosestPointInput in;
    in.m_transformA = btTransform(toBt(t.a->rotation), toBt(t.a->solid.center));
    in.m_transformB = btTransform(toBt(t.b->rotation), toBt(t.b->solid.center));
    BoxPoints collect(out);
    detector.getClosestPoints(in, collect, nullptr);
    t.pointCount = collect.count;
}

void World3D::sceneWillUnload(Scene&) { contacts_->clear(); }

GridPlace& gridPlaceOf(ColliderState& s) { return s.grid; }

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
