#pragma once
// The contact bookkeeping both physics worlds share: a table of the collider pairs that touch,
// the enter / stay / exit events that follow from one step to the next, and their delivery to
// the components of both sides. What a touch carries and how one side hears it stay with each
// world. Private to the physics modules.
//
// Each collider lists its own pairs (PairLinks), so finding a pair, or ending every pair of a
// collider that leaves, costs in proportion to that collider's pairs, never to the table.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/guarded_call.hpp"
#include "engine/core/log.hpp"
#include "engine/core/prefetch.hpp"

namespace sextet::detail {

enum class ContactKind : std::uint8_t { Enter, Stay, Exit };

// A collider's side of the table: the pairs it is in.
struct PairLinks {
    std::vector<std::uint32_t> pairs;
};

// Calls the hook on every component of the object that is not being destroyed; components
// added by a callback join at the end of the list, so indices stay valid.
template <class F> void eachReceiver(GameObject& go, F&& hook) {
    const auto& comps = go.components();
    const std::size_t n = comps.size();
    for (std::size_t i = 0; i < n && i < comps.size(); ++i) {
        Component& c = *comps[i];
        if (c.isDestroying()) continue;
        guardedCall([&] { hook(c); }, "contact callback of '", c.name(), "'");
    }
}

// Calls the hook on the components of the collider's object and, when the collider sits on a
// child of its body, on those of the body's object too.
template <class F> void notifySide(const Component& collider, const Component* body, F&& hook) {
    GameObject& own = collider.gameObject();
    GameObject* bodyObject = body && &body->gameObject() != &own ? &body->gameObject() : nullptr;
    eachReceiver(own, hook);
    if (bodyObject && !bodyObject->isDestroying()) eachReceiver(*bodyObject, hook);
}

// Whether a component on the collider's side (its object, or its body's) may listen for the
// hook: a side that is known not to listen is passed over without a call.
inline bool hears(const Component& collider, const Component* body, ContactHook h) {
    const GameObject& own = collider.gameObject();
    if (ComponentEvents::hears(own, h)) return true;
    return body && &body->gameObject() != &own && ComponentEvents::hears(body->gameObject(), h);
}

// `Tracker` derives from this table and provides
//   PairLinks& links(ColliderT&);
//   const void* stateOf(const ColliderT&);   // the world's record of the collider, to fetch ahead
//   void deliverSide(ColliderT& self, ColliderT& other, ContactKind, bool trigger,
//                    const Payload* payload, bool selfIsA);
// which tells one side about the other; the payload is what the touch of this step left for
// the pair (null for an exit). The world orders each pair, side a first (by its numbering of
// the colliders), so both sides always hear in the same order.
template <class Tracker, class ColliderT, class Payload> class ContactPairs {
public:
    // Delivers the queued events. Callbacks may destroy or deactivate anything.
    void dispatch() {
        for (std::size_t i = 0; i < events_.size(); ++i) {
            fetchAhead(i);
            const Event e = events_[i];
            // Ended meanwhile (a removal inside a callback), perhaps with its entry reused.
            if (!current(e.pair, e.generation)) continue;
            if (e.kind == ContactKind::Exit) {
                const Pair p = pool_[e.pair];
                erase(e.pair);
                deliverExit(p);
                continue;
            }
            deliverOpen(e.pair, e.generation, e.kind, &e.payload);
        }
        events_.clear();
    }

    // The collider leaves the world now: its pairs end, with an exit to the sides still
    // alive when `deliverExits` is set.
    void removeCollider(ColliderT& c, bool deliverExits) {
        PairLinks& own = tracker().links(c);
        if (own.pairs.empty()) return;
        // Taken out whole (keeping its buffer), as the exits may bring the collider back.
        std::vector<std::uint32_t> mine = std::move(own.pairs);
        own.pairs.clear();
        const std::size_t firstEnded = ended_.size();
        for (std::uint32_t idx : mine) {
            if (deliverExits && (pool_[idx].heardA || pool_[idx].heardB)) ended_.push_back(pool_[idx]);
            unlink(other(pool_[idx], c), idx);
            release(idx);
        }
        mine.clear();
        if (own.pairs.empty()) own.pairs = std::move(mine);
        // Delivered from a list of our own, which a nested removal only appends to.
        for (std::size_t i = firstEnded; i < ended_.size(); ++i) deliverExit(Pair(ended_[i]));
        ended_.resize(firstEnded);
    }

    // Forgets every pair without callbacks (the scene is going away).
    void clear() {
        for (std::uint32_t idx : active_) {
            tracker().links(*pool_[idx].a).pairs.clear();
            tracker().links(*pool_[idx].b).pairs.clear();
        }
        while (!active_.empty()) release(active_.back());
        events_.clear();
    }

    std::size_t pairCount() const { return active_.size(); }

    // Room for this many pairs open at once (and their events), made ahead of play.
    void reserve(std::size_t pairs) {
        pool_.reserve(pairs);
        free_.reserve(pairs);
        active_.reserve(pairs);
        events_.reserve(2 * pairs);
        ended_.reserve(pairs);
    }

protected:
    // Starts taking the touches of a new step.
    void beginStep() {
        ++stamp_;
        events_.clear();
    }

    // Side a touches side b in this step: queues the pair's enter, or its stay when it touched
    // before. `trigger` is fixed when the pair begins, so its exit matches its enter. False
    // when the pair was already taken in this step.
    bool touch(ColliderT& a, ColliderT& b, bool trigger, const Payload& payload) {
        return touch(a, b, tracker().links(a), tracker().links(b), trigger, payload);
    }
    // The same, for a world that has both sides' pair lists at hand.
    bool touch(ColliderT& a, ColliderT& b, PairLinks& la, PairLinks& lb, bool trigger, const Payload& payload) {
        std::uint32_t idx = find(a, b, la, lb);
        const bool fresh = idx == kNone;
        if (fresh) {
            idx = acquire(Pair{&a, &b, stamp_, 0, 0, trigger, false, false});
            la.pairs.push_back(idx);
            lb.pairs.push_back(idx);
        } else if (pool_[idx].stamp == stamp_) {
            return false;
        }
        pool_[idx].stamp = stamp_;
        events_.push_back({idx, pool_[idx].generation, fresh ? ContactKind::Enter : ContactKind::Stay, payload});
        return true;
    }

    // Queues the exits of the pairs that touched before and not in this step.
    void endStep() {
        for (std::uint32_t idx : active_)
            if (pool_[idx].stamp != stamp_) events_.push_back({idx, pool_[idx].generation, ContactKind::Exit, Payload{}});
    }

private:
    static constexpr std::uint32_t kNone = ~0u;

    struct Pair {
        ColliderT* a;
        ColliderT* b;
        std::uint64_t stamp;
        std::uint32_t generation;   // grows each time the entry is reused, so old events miss it
        std::uint32_t activeIndex;  // where it stands in active_
        bool trigger;
        // Which sides heard the enter; only they are owed an exit.
        bool heardA;
        bool heardB;
    };
    struct Event {
        std::uint32_t pair;
        std::uint32_t generation;
        ContactKind kind;
        Payload payload;
    };

    Tracker& tracker() { return static_cast<Tracker&>(*this); }

    // Events come in pair order, which is no order in memory: in a large scene each one would
    // wait on its pair, then on both colliders, then on their objects and world records. This
    // asks for each link of that chain a few events ahead of the one that needs it.
    void fetchAhead(std::size_t i) const {
        constexpr std::size_t kAhead = 4;
        const std::size_t n = events_.size();
        if (i + 3 * kAhead < n) __builtin_prefetch(&pool_[events_[i + 3 * kAhead].pair]);
        if (i + 2 * kAhead < n) {
            const Pair& p = pool_[events_[i + 2 * kAhead].pair];
            prefetchBytes(p.a, sizeof(ColliderT));
            prefetchBytes(p.b, sizeof(ColliderT));
        }
        if (i + kAhead < n) {
            const Pair& p = pool_[events_[i + kAhead].pair];
            prefetchBytes(&p.a->gameObject(), sizeof(GameObject));
            prefetchBytes(&p.b->gameObject(), sizeof(GameObject));
            prefetchBytes(Tracker::stateOf(*p.a), 2 * kCacheLine);
            prefetchBytes(Tracker::stateOf(*p.b), 2 * kCacheLine);
        }
    }
    static ColliderT& other(const Pair& p, const ColliderT& c) { return p.a == &c ? *p.b : *p.a; }
    bool current(std::uint32_t idx, std::uint32_t generation) const {
        return idx < pool_.size() && pool_[idx].generation == generation && pool_[idx].activeIndex != kNone;
    }

    // Looked up in the shorter of the two sides' lists.
    std::uint32_t find(ColliderT& a, ColliderT& b, const PairLinks& linksA, const PairLinks& linksB) const {
        const auto& la = linksA.pairs;
        const auto& lb = linksB.pairs;
        for (std::uint32_t idx : la.size() <= lb.size() ? la : lb)
            if (pool_[idx].a == &a && pool_[idx].b == &b) return idx;
        return kNone;
    }

    std::uint32_t acquire(Pair p) {
        std::uint32_t idx;
        if (free_.empty()) {
            idx = static_cast<std::uint32_t>(pool_.size());
            pool_.push_back(p);
        } else {
            idx = free_.back();
            free_.pop_back();
            p.generation = pool_[idx].generation;
            pool_[idx] = p;
        }
        pool_[idx].activeIndex = static_cast<std::uint32_t>(active_.size());
        active_.push_back(idx);
        return idx;
    }

    // Takes the entry out of the table; its sides' lists are the caller's business.
    void release(std::uint32_t idx) {
        Pair& p = pool_[idx];
        const std::uint32_t at = p.activeIndex;
        active_[at] = active_.back();
        pool_[active_[at]].activeIndex = at;
        active_.pop_back();
        p.activeIndex = kNone;
        ++p.generation;
        free_.push_back(idx);
    }

    void unlink(ColliderT& c, std::uint32_t idx) {
        auto& list = tracker().links(c).pairs;
        auto it = std::find(list.begin(), list.end(), idx);
        if (it == list.end()) return;
        *it = list.back();
        list.pop_back();
    }

    void erase(std::uint32_t idx) {
        unlink(*pool_[idx].a, idx);
        unlink(*pool_[idx].b, idx);
        release(idx);
    }

    static bool sideAlive(const ColliderT& c) { return !c.isDestroying() && c.gameObject().activeInHierarchy(); }

    // An enter or a stay, side a first, to each side still in play. Side b hears only while
    // the pair is still open after side a's callbacks, which may have ended it (its exit then
    // went to the sides that heard the enter). A side being destroyed stays in its pairs to
    // the end of the frame, so the other side hears the enter and the matching exit.
    void deliverOpen(std::uint32_t idx, std::uint32_t generation, ContactKind kind, const Payload* payload) {
        for (const bool sideA : {true, false}) {
            if (!current(idx, generation)) return;
            Pair& p = pool_[idx];
            ColliderT& self = sideA ? *p.a : *p.b;
            ColliderT& other = sideA ? *p.b : *p.a;
            if (!sideAlive(self)) continue;
            if (kind == ContactKind::Enter) (sideA ? p.heardA : p.heardB) = true;
            tracker().deliverSide(self, other, kind, p.trigger, payload, sideA);
        }
    }

    // Each side that heard the enter hears the exit, while its own object is still in play.
    void deliverExit(const Pair& p) {
        if (p.heardA && sideAlive(*p.a)) tracker().deliverSide(*p.a, *p.b, ContactKind::Exit, p.trigger, nullptr, true);
        if (p.heardB && sideAlive(*p.b)) tracker().deliverSide(*p.b, *p.a, ContactKind::Exit, p.trigger, nullptr, false);
    }

    std::vector<Pair> pool_;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> active_;   // entries in use
    std::vector<Event> events_;
    std::vector<Pair> ended_;             // exits owed by removals under way
    std::uint64_t stamp_ = 0;
};

}  // namespace sextet::detail
