#pragma once
// The contact bookkeeping both physics worlds share: a table of the collider pairs that touch,
// the enter / stay / exit events that follow from one step to the next, and their delivery to
// the components of both sides. What a touch carries and how one side hears it stay with each
// world. Private to the physics modules.
#include <cstdint>
#include <exception>
#include <unordered_map>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/guarded_call.hpp"
#include "engine/core/log.hpp"

namespace sextet::detail {

enum class ContactKind : std::uint8_t { Enter, Stay, Exit };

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

// `Tracker` derives from this table and provides
//   void deliverSide(ColliderT& self, ColliderT& other, ContactKind, bool trigger,
//                    const Payload* payload, bool selfIsA);
// which tells one side about the other; the payload is what the touch of this step left for
// the pair (null for an exit). Pairs are keyed by the world's slots of their colliders, the
// lower slot as side a.
template <class Tracker, class ColliderT, class Payload> class ContactPairs {
public:
    // Delivers the queued events. Callbacks may destroy or deactivate anything.
    void dispatch() {
        for (std::size_t i = 0; i < events_.size(); ++i) {
            const Event e = events_[i];
            auto it = pairs_.find(e.key);
            if (it == pairs_.end()) continue;   // ended meanwhile, by a removal inside a callback
            Pair p = it->second;                // a copy: callbacks may erase the entry
            if (e.kind == ContactKind::Exit) {
                pairs_.erase(it);
                if (p.notified) deliver(p, ContactKind::Exit, nullptr);
                continue;
            }
            if (e.kind == ContactKind::Enter) it->second.notified = true;
            deliver(p, e.kind, &e.payload);
        }
        events_.clear();
    }

    // The collider leaves the world now: its pairs end, with an exit to the sides still
    // alive when `deliverExits` is set.
    void removeCollider(ColliderT& c, bool deliverExits) {
        std::vector<Pair> ended;
        for (auto it = pairs_.begin(); it != pairs_.end();) {
            if (it->second.a == &c || it->second.b == &c) {
                if (deliverExits && it->second.notified) ended.push_back(it->second);
                it = pairs_.erase(it);
            } else {
                ++it;
            }
        }
        for (const Pair& p : ended) deliver(p, ContactKind::Exit, nullptr);
    }

    // Forgets every pair without callbacks (the scene is going away).
    void clear() {
        pairs_.clear();
        events_.clear();
    }

    std::size_t pairCount() const { return pairs_.size(); }

protected:
    // Starts taking the touches of a new step.
    void beginStep() {
        ++stamp_;
        events_.clear();
    }

    // The pair of slots touches in this step: queues its enter, or its stay when it touched
    // before. `trigger` is fixed when the pair begins, so its exit matches its enter. False
    // when the pair was already taken in this step.
    bool touch(std::uint32_t slotA, std::uint32_t slotB, ColliderT* a, ColliderT* b, bool trigger, const Payload& payload) {
        const std::uint64_t key = (std::uint64_t{slotA} << 32) | slotB;
        auto [it, inserted] = pairs_.try_emplace(key, Pair{a, b, stamp_, trigger, false});
        Pair& p = it->second;
        if (!inserted && p.stamp == stamp_) return false;
        p.stamp = stamp_;
        events_.push_back({key, inserted ? ContactKind::Enter : ContactKind::Stay, payload});
        return true;
    }

    // Queues the exits of the pairs that touched before and not in this step.
    void endStep() {
        for (const auto& [key, p] : pairs_)
            if (p.stamp != stamp_) events_.push_back({key, ContactKind::Exit, Payload{}});
    }

private:
    struct Pair {
        ColliderT* a;
        ColliderT* b;
        std::uint64_t stamp;
        bool trigger;
        bool notified;   // the enter was delivered; only then is an exit owed
    };
    struct Event {
        std::uint64_t key;
        ContactKind kind;
        Payload payload;
    };

    static bool sideAlive(const ColliderT& c) { return !c.isDestroying() && c.gameObject().activeInHierarchy(); }

    void deliver(const Pair& p, ContactKind kind, const Payload* payload) {
        // Each side hears about the other while its own object is still in play.
        Tracker& tracker = static_cast<Tracker&>(*this);
        if (sideAlive(*p.a)) tracker.deliverSide(*p.a, *p.b, kind, p.trigger, payload, true);
        if (sideAlive(*p.b)) tracker.deliverSide(*p.b, *p.a, kind, p.trigger, payload, false);
    }

    std::unordered_map<std::uint64_t, Pair> pairs_;
    std::vector<Event> events_;
    std::uint64_t stamp_ = 0;
};

}  // namespace sextet::detail
