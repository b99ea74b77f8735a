#include "engine/physics3d/detail/collider_tree.hpp"

namespace sextet::detail {

namespace {

// The leaves and inner nodes of the subtree being laid out, for every tree in turn: room for
// a busy crowd's part made once, kept from call to call.
struct Scratch {
    Scratch() {
        leaves.reserve(1024);
        inner.reserve(1024);
    }
    std::vector<btDbvtNode*> leaves;
    std::vector<btDbvtNode*> inner;
};

Scratch& scratch() {
    static Scratch s;
    return s;
}

int ceilLog2(std::size_t n) { return n <= 1 ? 0 : static_cast<int>(std::bit_width(n - 1)); }

std::size_t leavesUnder(const btDbvtNode* node) {
    std::size_t n = 0;
    auto count = [&n](const btDbvtNode*) { ++n; };
    walkTree(node, [](const btDbvtVolume&) { return true; }, count);
    return n;
}

void collect(btDbvtNode* node, Scratch& s) {
    if (node->isleaf()) {
        s.leaves.push_back(node);
        return;
    }
    s.inner.push_back(node);
    collect(node->childs[0], s);
    collect(node->childs[1], s);
}

// Splits the leaves [b, e) at the median of their centres along the axis where the centres
// spread most, reusing the inner nodes taken apart; returns the new subtree's root.
btDbvtNode* build(Scratch& s, std::size_t b, std::size_t e, btDbvtNode* parent) {
    if (e - b == 1) {
        s.leaves[b]->parent = parent;
        return s.leaves[b];
    }
    btVector3 lo = s.leaves[b]->volume.Center(), hi = lo;
    for (std::size_t i = b + 1; i < e; ++i) {
        const btVector3 c = s.leaves[i]->volume.Center();
        lo.setMin(c);
        hi.setMax(c);
    }
    const int axis = (hi - lo).maxAxis();
    const std::size_t mid = b + (e - b) / 2;
    const auto first = s.leaves.begin();
    std::nth_element(first + static_cast<std::ptrdiff_t>(b), first + static_cast<std::ptrdiff_t>(mid),
                     first + static_cast<std::ptrdiff_t>(e), [axis](const btDbvtNode* x, const btDbvtNode* y) {
                         return x->volume.Center()[axis] < y->volume.Center()[axis];
                     });
    btDbvtNode* node = s.inner.back();
    s.inner.pop_back();
    node->parent = parent;
    node->childs[0] = build(s, b, mid, node);
    node->childs[1] = build(s, mid, e, node);
    Merge(node->childs[0]->volume, node->childs[1]->volume, node->volume);
    return node;
}

}  // namespace

btDbvtNode* ColliderTree::subtreeToBalance(btDbvtNode* leaf) const {
    const int limit = depthLimit() - kRoom;
    btDbvtNode* node = leaf;
    int depth = depthOf(leaf);
    std::size_t count = 1;
    while (node->parent) {
        btDbvtNode* parent = node->parent;
        count += leavesUnder(parent->childs[parent->childs[0] == node ? 1 : 0]);
        node = parent;
        if (--depth + ceilLog2(count) <= limit) break;
    }
    return node;
}

void ColliderTree::balance(btDbvtNode* top) {
    if (!top->isinternal()) return;
    Scratch& s = scratch();
    s.leaves.clear();
    s.inner.clear();
    collect(top, s);
    btDbvtNode* parent = top->parent;
    const int side = parent && parent->childs[1] == top ? 1 : 0;
    btDbvtNode* built = build(s, 0, s.leaves.size(), parent);
    if (parent) parent->childs[side] = built;
    else tree_.m_root = built;
    // The same leaves under it, so the same box; refitted all the same, to stay exact.
    for (btDbvtNode* p = parent; p; p = p->parent) {
        const btDbvtVolume before = p->volume;
        Merge(p->childs[0]->volume, p->childs[1]->volume, p->volume);
        if (!NotEqual(before, p->volume)) break;
    }
    ++rebuilds_;
    rebuiltLeaves_ += static_cast<long>(s.leaves.size());
    relaidSinceUpkeep_ += static_cast<long>(s.leaves.size());
}

void ColliderTree::flushDeep() {
    while (noted_ > 0) {
        btDbvtNode* leaf = deep_[--noted_];
        if (depthOf(leaf) > depthLimit()) balance(subtreeToBalance(leaf));
    }
}

void ColliderTree::checkDepth(btDbvtNode* leaf) {
    if (depthOf(leaf) <= depthLimit()) return;
    for (std::size_t i = 0; i < noted_; ++i)
        if (deep_[i] == leaf) return;
    if (noted_ == kMostNoted) {
        // Too many at once (a crowd shown at one spot): these are laid out now, so a step's
        // walks never meet a long chain (none is under way while leaves go in or move). A
        // crowd that keeps growing on one spot would have the same part laid out again and
        // again; past twice the tree's size in one step the whole tree is, once, at the upkeep.
        if (relaidSinceUpkeep_ > 2L * tree_.m_leaves) {
            whole_ = true;
            return;
        }
        flushDeep();
    }
    deep_[noted_++] = leaf;
}

void ColliderTree::upkeep() {
    if (whole_ && tree_.m_root) {
        noted_ = 0;
        balance(tree_.m_root);
    }
    flushDeep();
    whole_ = false;
    relaidSinceUpkeep_ = 0;
}

}  // namespace sextet::detail
