#pragma once
// One of the 3D world's trees of collider boxes (Bullet's dynamic AABB tree, btDbvt): leaves
// hold loose boxes around the colliders, so that most moves need no tree update. Moving leaves
// re-inserted near the edges of a crowd, or many shown at one spot (balls from a muzzle),
// build long one-sided chains, which every walk then follows; a leaf that lands too deep has
// the smallest subtree around it that can hold it at a sound depth laid out again, balanced,
// so a crowd's fresh chain costs with its own size rather than with the whole tree's.
// Private to engine/physics3d.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include "engine/math/math.hpp"

namespace sextet::detail {

struct ColliderState;

class ColliderTree {
public:
    ColliderTree() = default;
    ColliderTree(const ColliderTree&) = delete;
    ColliderTree& operator=(const ColliderTree&) = delete;
    ~ColliderTree() { tree_.clear(); }

    btDbvtNode* insert(const Vec3& lo, const Vec3& hi, ColliderState* s) {
        btDbvtNode* leaf = tree_.insert(volume(lo, hi), s);
        checkDepth(leaf);
        return leaf;
    }
    void move(btDbvtNode* leaf, const Vec3& lo, const Vec3& hi) {
        btDbvtVolume v = volume(lo, hi);
        tree_.update(leaf, v);
        checkDepth(leaf);
    }
    void remove(btDbvtNode* leaf) {
        forget(leaf);
        tree_.remove(leaf);
    }

    // Lays out again the parts of the tree that grew lopsided since the last upkeep; leaves
    // (and so the colliders' handles) stay.
    void upkeep();

    const btDbvtNode* root() const { return tree_.m_root; }
    int leaves() const { return tree_.m_leaves; }
    bool empty() const { return tree_.m_root == nullptr; }
    long rebuilds() const { return rebuilds_; }
    long rebuiltLeaves() const { return rebuiltLeaves_; }

    static ColliderState* stateOf(const btDbvtNode* leaf) { return static_cast<ColliderState*>(leaf->data); }

private:
    // A subtree laid out again leaves this many levels free under the limit, so the next
    // leaves shown at the same spot do not bring it back at once.
    static constexpr int kRoom = 8;
    static constexpr std::size_t kMostNoted = 8;

    static btDbvtVolume volume(const Vec3& lo, const Vec3& hi) {
        return btDbvtVolume::FromMM(btVector3(lo.x, lo.y, lo.z), btVector3(hi.x, hi.y, hi.z));
    }

    static int depthOf(const btDbvtNode* node) {
        int depth = 0;
        for (const btDbvtNode* n = node->parent; n; n = n->parent) ++depth;
        return depth;
    }
    // A balanced tree of n leaves is about log2(n) deep; well past that, walks slow down.
    int depthLimit() const { return static_cast<int>(2.0f * std::log2(static_cast<float>(tree_.m_leaves) + 1.0f)) + 8; }
    // Notes a leaf that landed too deep, for the next upkeep.
    void checkDepth(btDbvtNode* leaf);
    void flushDeep();
    // A leaf leaving the tree is no longer one to look at.
    void forget(const btDbvtNode* leaf) {
        for (std::size_t i = 0; i < noted_; ++i)
            if (deep_[i] == leaf) {
                deep_[i] = deep_[--noted_];
                return;
            }
    }
    // The lowest ancestor of the leaf whose subtree, balanced, keeps kRoom levels under the limit.
    btDbvtNode* subtreeToBalance(btDbvtNode* leaf) const;
    void balance(btDbvtNode* top);

    btDbvt tree_;
    std::array<btDbvtNode*, kMostNoted> deep_{};   // leaves found too deep since the last upkeep
    std::size_t noted_ = 0;
    long relaidSinceUpkeep_ = 0;
    bool whole_ = false;   // the whole tree is laid out at the upkeep
    long rebuilds_ = 0;
    long rebuiltLeaves_ = 0;
};

// Every leaf under `node` whose box passes `meets` (and whose ancestors all do). Bullet's own
// walks allocate their stack on each call, which costs more than a short query's whole test.
template <class Meets, class F> void walkTree(const btDbvtNode* node, const Meets& meets, F& visit) {
    constexpr int kDepth = 64;
    const btDbvtNode* stack[kDepth];
    int n = 0;
    if (node) stack[n++] = node;
    while (n > 0) {
        const btDbvtNode* at = stack[--n];
        if (!meets(at->volume)) continue;
        if (!at->isinternal()) {
            visit(at);
        } else if (n + 2 <= kDepth) {
            // Their boxes are read soon: one fetch for both instead of a wait at each.
            __builtin_prefetch(at->childs[0]);
            __builtin_prefetch(at->childs[1]);
            stack[n++] = at->childs[0];
            stack[n++] = at->childs[1];
        } else {
            walkTree(at->childs[0], meets, visit);   // a deep tree: finish this branch apart
            walkTree(at->childs[1], meets, visit);
        }
    }
}

// Every leaf whose box meets `box`.
template <class F> void visitOverlaps(const btDbvtNode* node, const btDbvtVolume& box, F& visit) {
    walkTree(node, [&box](const btDbvtVolume& v) { return Intersect(v, box); }, visit);
}

// A pair of tree nodes still to be compared, for visitPairs.
struct NodePair {
    const btDbvtNode* a;
    const btDbvtNode* b;
};

// Every pair of leaves, one under `a` and one under `b`, whose boxes meet; with a == b, every
// such pair within one tree, once. One walk down both trees at a time compares each pair of
// nodes once, where a query per leaf would walk down from the root again for every leaf.
// `stack` keeps its capacity from call to call.
template <class F> void visitPairs(const btDbvtNode* a, const btDbvtNode* b, std::vector<NodePair>& stack, F& visit) {
    stack.clear();
    if (a && b) stack.push_back({a, b});
    while (!stack.empty()) {
        const NodePair p = stack.back();
        stack.pop_back();
        if (p.a == p.b) {
            if (!p.a->isinternal()) continue;
            const btDbvtNode* const* c = p.a->childs;
            __builtin_prefetch(c[0]);   // both read soon: one fetch for the two
            __builtin_prefetch(c[1]);
            stack.push_back({c[0], c[0]});
            stack.push_back({c[1], c[1]});
            stack.push_back({c[0], c[1]});
            continue;
        }
        if (!Intersect(p.a->volume, p.b->volume)) continue;
        const bool splitA = p.a->isinternal(), splitB = p.b->isinternal();
        if (splitA) {
            __builtin_prefetch(p.a->childs[0]);
            __builtin_prefetch(p.a->childs[1]);
        }
        if (splitB) {
            __builtin_prefetch(p.b->childs[0]);
            __builtin_prefetch(p.b->childs[1]);
        }
        if (splitA && splitB) {
            for (const btDbvtNode* x : p.a->childs)
                for (const btDbvtNode* y : p.b->childs) stack.push_back({x, y});
        } else if (splitA) {
            stack.push_back({p.a->childs[0], p.b});
            stack.push_back({p.a->childs[1], p.b});
        } else if (splitB) {
            stack.push_back({p.a, p.b->childs[0]});
            stack.push_back({p.a, p.b->childs[1]});
        } else {
            visit(p.a, p.b);
        }
    }
}

// A ray for walking the tree: where it starts, one over its unit direction, and how far it
// still matters (a closest-hit search shortens it as it goes).
struct TreeRay {
    Vec3 origin;
    Vec3 inverse;
    float reach;

    // Whether the ray meets the box within reach (slab test).
    bool meets(const btDbvtVolume& v) const {
        const btVector3& lo = v.Mins();
        const btVector3& hi = v.Maxs();
        float enter = 0.0f, leave = reach;
        for (int i = 0; i < 3; ++i) {
            float t0 = (lo[i] - origin[i]) * inverse[i];
            float t1 = (hi[i] - origin[i]) * inverse[i];
            if (t0 > t1) std::swap(t0, t1);
            // NaN from 0 * infinity (a ray in the slab's plane) leaves the bounds alone.
            if (t0 > enter) enter = t0;
            if (t1 < leave) leave = t1;
            if (enter > leave) return false;
        }
        return true;
    }
};

// Every leaf whose box the ray meets; `visit` may shorten ray.reach.
template <class F> void visitRay(const btDbvtNode* node, TreeRay& ray, F& visit) {
    walkTree(node, [&ray](const btDbvtVolume& v) { return ray.meets(v); }, visit);
}

}  // namespace sextet::detail
