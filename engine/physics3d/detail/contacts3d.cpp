#include "engine/physics3d/detail/contacts3d.hpp"

#include <exception>

#include "engine/core/log.hpp"
#include "engine/physics3d/detail/world3d.hpp"

namespace sextet::detail {

namespace {

std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) { return (std::uint64_t{a} << 32) | b; }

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

void ContactTracker::collect(const std::vector<Touch>& touches) {
    ++stamp_;
    events_.clear();
    for (const Touch& t : touches) {
        const ColliderState* sa = t.a;
        const ColliderState* sb = t.b;
        if (!sa->live() || !sb->live() || (!bodyAlive(*sa) && !bodyAlive(*sb))) continue;
        if (sa->slot > sb->slot) {
            std::swap(sa, sb);
            for (std::uint32_t k = 0; k < t.pointCount; ++k) points_[t.firstPoint + k].normal *= -1.0f;
        }
        const std::uint64_t key = pairKey(sa->slot, sb->slot);
        auto [it, inserted] = pairs_.try_emplace(key, Pair{sa->owner, sb->owner, stamp_, false, false});
        Pair& p = it->second;
        if (!inserted && p.stamp == stamp_) continue;   // listed twice by the broadphase
        if (inserted) p.trigger = sa->owner->isTrigger || sb->owner->isTrigger;
        p.stamp = stamp_;
        events_.push_back({key, inserted ? Kind::Enter : Kind::Stay, t.firstPoint, p.trigger ? 0u : t.pointCount});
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
            const Contact& r = points_[e->firstPoint + k];
            // Stored normals point from b toward a: toward this side when it is a.
            col.points_[k] = {r.point, selfIsA ? r.normal : -r.normal, r.separation, &self, &other};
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
