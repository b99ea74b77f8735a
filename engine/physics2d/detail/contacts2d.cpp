#include "engine/physics2d/detail/contacts2d.hpp"

#include <exception>

#include "engine/core/log.hpp"
#include "engine/physics2d/detail/world2d.hpp"

namespace sextet::detail {

namespace {

std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) { return (std::uint64_t{a} << 32) | b; }

bool sideAlive(const Collider2D& c) { return !c.isDestroying() && c.gameObject().activeInHierarchy(); }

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

Vec2 velocityOf(const Rigidbody2D* rb) { return rb ? rb->velocity() : Vec2(0); }

}  // namespace

void ContactTracker2D::collect(std::vector<Touch2D>& touches) {
    ++stamp_;
    events_.clear();
    touches_ = &touches;
    for (std::uint32_t i = 0; i < touches.size(); ++i) {
        Touch2D& t = touches[i];
        if (!t.a->live() || !t.b->live() || t.a == t.b) continue;
        if (t.a->slot > t.b->slot) {
            std::swap(t.a, t.b);
            t.normal = -t.normal;
        }
        const std::uint64_t key = pairKey(t.a->slot, t.b->slot);
        auto [it, inserted] = pairs_.try_emplace(key, Pair{t.a->owner, t.b->owner, stamp_, t.trigger, false});
        Pair& p = it->second;
        if (!inserted && p.stamp == stamp_) continue;   // another segment of an edge collider
        p.stamp = stamp_;
        events_.push_back({key, inserted ? Kind::Enter : Kind::Stay, i});
    }
    for (const auto& [key, p] : pairs_)
        if (p.stamp != stamp_) events_.push_back({key, Kind::Exit, 0});
}

void ContactTracker2D::dispatch() {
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
        deliver(p, e.kind, &(*touches_)[e.touch]);
    }
    events_.clear();
}

void ContactTracker2D::removeCollider(Collider2D& c, bool deliverExits) {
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

void ContactTracker2D::clear() {
    pairs_.clear();
    events_.clear();
}

void ContactTracker2D::deliver(const Pair& p, Kind kind, const Touch2D* t) {
    if (sideAlive(*p.a)) deliverSide(*p.a, *p.b, kind, p.trigger, t, true);
    if (sideAlive(*p.b)) deliverSide(*p.b, *p.a, kind, p.trigger, t, false);
}

void ContactTracker2D::deliverSide(Collider2D& self, Collider2D& other, Kind kind, bool trigger, const Touch2D* t,
                                   bool selfIsA) {
    GameObject& own = self.gameObject();
    Rigidbody2D* body = self.state_ ? self.state_->body : nullptr;
    GameObject* bodyObject = body && &body->gameObject() != &own ? &body->gameObject() : nullptr;
    auto send = [&](auto&& hook) {
        eachReceiver(own, hook);
        if (bodyObject && !bodyObject->isDestroying()) eachReceiver(*bodyObject, hook);
    };
    if (trigger) {
        // Triggers have no stay callback in 2D.
        if (kind == Kind::Enter) send([&](Component& c) { ComponentEvents::triggerEnter2D(c, other); });
        if (kind == Kind::Exit) send([&](Component& c) { ComponentEvents::triggerExit2D(c, other); });
        return;
    }
    Collision2D col;
    col.collider_ = &other;
    col.otherCollider_ = &self;
    Rigidbody2D* otherBody = other.state_ ? other.state_->body : nullptr;
    col.relativeVelocity_ = velocityOf(otherBody) - velocityOf(body);
    if (t) {
        // Stored normals point from b toward a: toward this side when it is a.
        const Vec2 n = selfIsA ? t->normal : -t->normal;
        for (int k = 0; k < t->pointCount && k < 2; ++k) col.points_[k] = {t->points[k], n, t->separations[k]};
        col.count_ = std::min(t->pointCount, 2);
    }
    switch (kind) {
        case Kind::Enter: send([&](Component& c) { ComponentEvents::collisionEnter2D(c, col); }); break;
        case Kind::Stay: send([&](Component& c) { ComponentEvents::collisionStay2D(c, col); }); break;
        case Kind::Exit: send([&](Component& c) { ComponentEvents::collisionExit2D(c, col); }); break;
    }
}

}  // namespace sextet::detail
