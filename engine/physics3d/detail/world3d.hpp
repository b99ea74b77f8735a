#pragma once
// The engine's 3D collision world. Bullet's AABB trees hold loose boxes around the colliders:
// one tree for the still ones (no body), and one per collision layer for those with a body
// (they move). Each step the colliders with a body look for candidates around themselves, in
// the still tree and in the trees of the layers theirs collides with (so balls that never
// pair with each other never even meet as candidates); exact box and sphere tests
// (geometry.hpp) decide. Private to engine/physics3d.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include "engine/core/registry.hpp"
#include "engine/physics3d/detail/collider_grid.hpp"
#include "engine/physics3d/detail/collider_tree.hpp"
#include "engine/physics3d/detail/geometry.hpp"
#include "engine/physics3d/physics3d.hpp"
#include "engine/physics_common/collider_slots.hpp"
#include "engine/physics_common/contact_pairs.hpp"
#include "engine/physics_common/world_system.hpp"

namespace sextet::detail {

inline btVector3 toBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 toVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

class ContactTracker;

inline constexpr std::uint8_t kTriggerFlag = 1;     // a trigger
inline constexpr std::uint8_t kGoingFlag = 2;       // being destroyed
inline constexpr std::uint8_t kBodyGoingFlag = 4;   // its body is being destroyed

// The world's side of one collider, and its shape in world space; kept by the collider across
// enable/disable. Laid out by use: the shape fills the first cache line, the rest of what the
// pair walks and queries read of a candidate the second, what each step's placement reads and
// writes besides the third; the cold fields follow.
struct alignas(64) ColliderState final {
    // Made with its collider, and room for a few pairs with it, so that a collider joining
    // the world in the middle of play (a pooled object shown) finds everything there.
    explicit ColliderState(Collider& c);
    ~ColliderState();
    static constexpr std::size_t kPairsAhead = 8;
    // From a pool of blocks side by side, so the walks over the colliders read memory in
    // order rather than one scattered block per collider.
    static void* operator new(std::size_t size, std::align_val_t);
    static void operator delete(void* p, std::align_val_t);
    // Alive for contacts and queries: registered and not being destroyed.
    bool live() const { return inWorld && !owner->isDestroying(); }

    Solid solid;
    Collider* owner;
    Rigidbody* body = nullptr;           // the body it moves with, or none
    btDbvtNode* leaf = nullptr;          // in the tree of its layer while it has a body, else the still one
    std::uint32_t slot = kNoSlot;        // orders the sides of its pairs
    bool inWorld = false;
    std::uint8_t tree = 0;               // which of the world's trees holds the leaf
    // What a step's pair search needs of the collider, its object and its body, noted as the
    // step places the collider (nothing runs between that and the search), so that the search
    // reads the states alone.
    std::int8_t layer = -1;              // its object's layer, -1 for one outside the table
    std::uint8_t stepFlags = 0;          // kTriggerFlag, kGoingFlag, kBodyGoingFlag
    // The tree keeps a box a little larger than the shape, stretched the way it moves, so
    // that most steps need no tree update.
    Vec3 fatMin{0, 0, 0}, fatMax{0, 0, 0};
    std::uint64_t version = ~0ull;       // transform version last applied
    Quat rotation{1, 0, 0, 0};           // for Bullet's box-box contact points
    Vec3 dims{-1, -1, -1};               // unscaled dimensions last applied
    Vec3 center{0, 0, 0};
    Vec3 scale{0, 0, 0};
    const Transform* parent = nullptr;   // the parent the body was looked up under
    std::unique_ptr<btBoxShape> box;     // Bullet's copy of a box, for the same
    PairLinks pairs;                     // its open contact pairs
    GridPlace grid;                      // its cells in the queries' grid, if small enough
    btDbvtNode* wideLeaf = nullptr;      // else its leaf in the queries' tree of large ones
    RegistrySlot listed;                 // in the world's colliders
    RegistrySlot mover;                  // in the world's movers (those with a body)
    RegistrySlot onBody;                 // in its body's colliders
    RegistrySlot stale;                  // its body must be looked up again
};

// A touching pair of this step, side a the lower slot; contact points (solid pairs only) are
// in a shared list, normals from b toward a.
struct Touch {
    ColliderState* a;
    ColliderState* b;
    std::uint32_t firstPoint;
    std::uint32_t pointCount;
};

class World3D final : public WorldSystem<World3D> {
public:
    World3D();
    ~World3D() override;

    void physicsStep(float dt) override;
    void sceneWillUnload(Scene&) override;

    void addCollider(Collider& c);
    // Exits go to the other sides unless the collider is being torn down in its destructor.
    void removeCollider(Collider& c, bool deliverExits = true);
    void addBody(Rigidbody& rb);
    void removeBody(Rigidbody& rb);
    // Colliders and bodies made (or gone, when negative) that may join later: room for them
    // in the world's lists, made while objects are being made.
    void expectColliders(int more);
    void expectBodies(int more);
    static inline std::size_t liveStates = 0, liveBodies = 0;
    void syncTransforms();

    bool raycast(const Vec3& origin, const Vec3& dir, float maxDistance, RaycastHit& hit, const QueryFilter& f);
    std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& dir, float maxDistance, const QueryFilter& f);
    std::vector<Collider*> overlap(const Solid& probe, const QueryFilter& f);
    bool anyOverlap(const Solid& probe, const QueryFilter& f);

    std::size_t colliderCount() const { return colliders_.size(); }
    std::size_t touchingPairs() const { return touches_.size(); }
    long treeRebuilds() const;
    long treeLeavesRebuilt() const;   // leaves laid out again by those

    Vec3 gravity{0.0f, -9.81f, 0.0f};

private:
    void moveBodies(float dt);
    // Applies the transform and dimensions; true when anything changed, with how far the
    // centre went.
    bool applyPlacement(ColliderState& s, Vec3& moved);
    // Puts the tree box around the shape: a fresh one, or one stretched the way it moved.
    void placeLeaf(ColliderState& s, bool fresh, const Vec3& moved = Vec3(0));
    void sync(ColliderState& s);
    static void noteForStep(ColliderState& s);
    void resolveBody(ColliderState& s);
    void setBody(ColliderState& s, Rigidbody* body);
    void refreshStale();
    void findTouches();
    // Takes the pair of two overlapping shapes when their colliders may touch.
    void consider(ColliderState& a, ColliderState& b);
    void addContacts(Touch& t);
    void insertLeaf(ColliderState& s);
    void removeLeaf(ColliderState& s);
    // Keeps the queries' own index (grid or tree of large ones) in step with the tree box.
    void indexForQueries(ColliderState& s);
    void unindexForQueries(ColliderState& s);
    // Calls f(tree) for every tree with leaves, in a fixed order. (Queries see them all: an
    // object put on another layer since the last step still sits in its old layer's tree.)
    template <class F> void eachTree(F&& f) const {
        for (std::uint8_t t : activeTrees_) f(trees_[t]);
    }
    // Runs a ray query (queries.cpp) through the grid when it is short, else through the trees.
    template <class Q> void runRay(Q& q) const;
    template <class Q> void runOverlap(const Solid& probe, Q& q);
    // A short query's candidates: small colliders on the layers of the mask from the grid,
    // large ones from their tree; false when the box is too large (or too far out) for the
    // grid, and nothing was visited.
    template <class F> bool visitNear(const Vec3& lo, const Vec3& hi, std::uint32_t layerMask, F& visit) const {
        if (!ColliderGrid::fits(lo, hi)) return false;
        grid_.query(lo, hi, ColliderGrid::layersSeen(layerMask), visit);
        if (!wide_.empty()) visitOverlaps(wide_.root(), btDbvtVolume::FromMM(toBt(lo), toBt(hi)), visit);
        return true;
    }

    // Tree 0 holds the still colliders; tree 1 + n the moving ones on layer n, and the last
    // those on a layer outside the table.
    static constexpr std::uint8_t kStillTree = 0;
    static constexpr std::size_t kTreeCount = 2 + 32;
    static std::uint8_t movingTree(int layer) { return static_cast<std::uint8_t>(layer >= 0 && layer < 32 ? 1 + layer : kTreeCount - 1); }
    static int layerOfTree(std::uint8_t t) { return t == kTreeCount - 1 ? -1 : t - 1; }

    std::array<ColliderTree, kTreeCount> trees_;
    std::vector<std::uint8_t> activeTrees_;   // the trees with leaves, in order
    // For short queries, every collider once more: a small one in the grid, a large one in wide_.
    ColliderGrid grid_;
    ColliderTree wide_;
    std::unique_ptr<ContactTracker> contacts_;
    ColliderSlots slots_;
    Registry<ColliderState> colliders_;
    Registry<ColliderState> movers_;
    Registry<ColliderState> stale_;
    Registry<Rigidbody> bodies_;
    std::vector<Touch> touches_;
    std::vector<NodePair> pairStack_;   // for the pair walks of findTouches
    // The queries' scratch, which keeps its capacity.
    std::vector<const ColliderState*> found_;
};

// Bullet's blocks come from our store from the program's start (bullet_memory.cpp installs it
// as it is loaded); the world calls this so that the linker keeps that file.
bool bulletMemoryInstalled();

// Whether a query with this filter sees the collider.
bool queryAccepts(const ColliderState& s, const QueryFilter& f);

}  // namespace sextet::detail
