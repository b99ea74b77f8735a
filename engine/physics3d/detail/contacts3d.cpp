#include "engine/physics3d/detail/contacts3d.hpp"

#include <exception>

#include "engine/core/log.hpp"
#include "engine/physics3d/detail/world3d.hpp"

namespace sextet::detail {

namespace {

// Touching means no gap; Bullet also keeps points a little apart for caching.
constexpr float kTouching = 0.0f;

std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) { return (std::uint64_t{a} << 32) | b; }

const ColliderState& stateOf(const btCollisionObject* o) {
    return *static_cast<const ColliderState*>(o->getUserPointer());
}

bool bodyAlive(const ColliderState& s) { return s.body && !s.body->isDestroying(); }

bool sideAlive(const Collider& c) { return !c.isDestroying() && c.gameObject().activeInHierarchy(); }

// Calls the hook on every component of the object that is not being destroyed; components
// added by a callback join at the end of the list, so indices stay valid.
template <class F> void eachReceiver(GameObject& go, F&& hook) {
    const auto& comps = go.components();
    const std::size_t n = comps.size();
    for (std::size_t i = 0; i < n && i < comps.size(); ++i) {
        Component& c = *comps[i];
        if (c.isDestroying()) continue;
        try {
            hook(c);
        } catch (const std::exception& e) {
            Log::error("contact callback of '", c.name(), "' failed: ", e.what());
        } catch (...) {
            Log::error("contact callback of '", c.name(), "' failed");
        }
    }
}

}  // namespace

void ContactTracker::collect(btDispatcher& dispatcher) {
    ++stamp_;
    events_.clear();
    points_.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        bool touching = false;
        for (int k = 0; k < count && !touching; ++k) touching = m->getContactPoint(k).getDistance() <= kTouching;
        if (!touching) continue;
        const ColliderState* sa = &stateOf(m->getBody0());
        const ColliderState* sb = &stateOf(m->getBody1());
        if (!sa->live() || !sb->live() || (!bodyAlive(*sa) && !bodyAlive(*sb))) continue;
        bool swapped = sa->slot > sb->slot;
        if (swapped) std::swap(sa, sb);
        const std::uint64_t key = pairKey(sa->slot, sb->slot);
        auto [it, inserted] = pairs_.try_emplace(key, Pair{sa->owner, sb->owner, stamp_, false, false});
        Pair& p = it->second;
        if (!inserted && p.stamp == stamp_) continue;   // a second manifold of the same pair
        if (inserted) p.trigger = sa->owner->isTrigger || sb->owner->isTrigger;
        p.stamp = stamp_;
        Event e{key, inserted ? Kind::Enter : Kind::Stay, static_cast<std::uint32_t>(points_.size()), 0};
        if (!p.trigger) {
            for (int k = 0; k < count; ++k) {
                const btManifoldPoint& cp = m->getContactPoint(k);
                if (cp.getDistance() > kTouching) continue;
                RawPoint r{toVec(cp.getPositionWorldOnA()), toVec(cp.getPositionWorldOnB()),
                           toVec(cp.m_normalWorldOnB), cp.getDistance()};
                if (swapped) {
                    std::swap(r.onA, r.onB);
                    r.normalOnB = -r.normalOnB;
                }
                points_.push_back(r);
                ++e.pointCount;
            }
        }
        events_.push_back(e);
    }
    for (const auto& [key, p] : pairs_)
        if (p.stamp != stamp_) events_.push_back({key, Kind::Exit, 0, 0});
}

void ContactTracker::dispatch() {
    for (std::size_t i = 0; i < events_.size(); ++i) {
        const Event e = events_[i];
        auto it = pairs_.find(e.key);
        if (it == pairs_.end()) continue;   // ended meanwhile, by a removal inside a callback
        Pair p = it->second;                // a copy: callbacks may erase the entry
        if (e.kind == Kind::Exit) {
            pairs_.erase(it);
            if (p.notified) deliver(p, Kind::Exit, nullptr);
            continue;
        }
        if (e.kind == Kind::Enter) it->second.notified = true;
        deliver(p, e.kind, &e);
    }
    events_.clear();
}

void ContactTracker::removeCollider(Collider& c, bool deliverExits) {
    std::vector<Pair> ended;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->second.a == &c || it->second.b == &c) {
            if (deliverExits && it->second.notified) ended.push_back(it->second);
            it = pairs_.erase(it);
        } else {
            ++it;
        }
    }
    for (const Pair& p : ended) deliver(p, Kind::Exit, nullptr);
}

void ContactTracker::clear() {
    pairs_.clear();
    events_.clear();
    points_.clear();
}

void ContactTracker::deliver(const Pair& p, Kind kind, const Event* e) {
    // Each side hears about the other while its own object is still in play.
    if (sideAlive(*p.a)) deliverSide(*p.a, *p.b, kind, p.trigger, e, true);
    if (sideAlive(*p.b)) deliverSide(*p.b, *p.a, kind, p.trigger, e, false);
}

void ContactTracker::deliverSide(Collider& self, Collider& other, Kind kind, bool trigger, const Event* e, bool selfIsA) {
    GameObject& own = self.gameObject();
    Rigidbody* body = self.state_ ? self.state_->body : nullptr;
    GameObject* bodyObject = body && &body->gameObject() != &own ? &body->gameObject() : nullptr;
    auto send = [&](auto&& hook) {
        eachReceiver(own, hook);
        if (bodyObject && !bodyObject->isDestroying()) eachReceiver(*bodyObject, hook);
    };
    if (trigger) {
        switch (kind) {
            case Kind::Enter: send([&](Component& c) { ComponentEvents::triggerEnter(c, other); }); break;
            case Kind::Stay: send([&](Component& c) { ComponentEvents::triggerStay(c, other); }); break;
            case Kind::Exit: send([&](Component& c) { ComponentEvents::triggerExit(c, other); }); break;
        }
        return;
    }
    Collision col;
    col.collider_ = &other;
    Rigidbody* otherBody = other.state_ ? other.state_->body : nullptr;
    col.relativeVelocity_ = (otherBody ? otherBody->velocity() : Vec3(0)) - (body ? body->velocity() : Vec3(0));
    if (e) {
        for (std::uint32_t k = 0; k < e->pointCount && k < col.points_.size(); ++k) {
            const RawPoint& r = points_[e->firstPoint + k];
            // Bullet's normal points from B toward A: toward this side when it is A.
            col.points_[k] = {(r.onA + r.onB) * 0.5f, selfIsA ? r.normalOnB : -r.normalOnB, r.distance, &self, &other};
            ++col.count_;
        }
    }
    switch (kind) {
        case Kind::Enter: send([&](Component& c) { ComponentEvents::collisionEnter(c, col); }); break;
        case Kind::Stay: send([&](Component& c) { ComponentEvents::collisionStay(c, col); }); break;
        case Kind::Exit: send([&](Component& c) { ComponentEvents::collisionExit(c, col); }); break;
    }
}

}  // namespace sextet::detail
