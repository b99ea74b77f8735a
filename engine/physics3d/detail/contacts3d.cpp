/*
 * Hands one step's touching pairs to the ContactPairs base and builds what a component is told
 * about its side of a pair. For each touch, collect passes a range of indices into points_ rather
 * than the points themselves, and deliverSide turns such a range into a Collision seen from one
 * side. The points must therefore stay in place until the step's events are out: physicsStep
 * dispatches them before the next findTouches clears the list.
 */
#include "engine/physics3d/detail/contacts3d.hpp"

#include "engine/physics3d/detail/world3d.hpp"

namespace sextet::detail {

void ContactTracker::collect(const std::vector<Touch>& touches) {
    beginStep();
    // Trigger pairs carry no points.
    const std::size_t n = touches.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Both sides' pair lists, a few touches ahead: in a large scene each waits on memory.
        if (i + 8 < n) {
            // Two stages, because the second reads the pointer that the first brings in: touch 12
            // has its pairs member fetched at i = 4 and the array behind it at i = 8.
            __builtin_prefetch(&touches[i + 8].a->pairs);
            __builtin_prefetch(&touches[i + 8].b->pairs);
        }
        if (i + 4 < n) {
            __builtin_prefetch(touches[i + 4].a->pairs.pairs.data());
            __builtin_prefetch(touches[i + 4].b->pairs.pairs.data());
        }
        const Touch& t = touches[i];
        touch(*t.a->owner, *t.b->owner, t.a->pairs, t.b->pairs, ((t.a->stepFlags | t.b->stepFlags) & kTriggerFlag) != 0,
              {t.firstPoint, t.pointCount});
    }
    endStep();
}

PairLinks& ContactTracker::links(Collider& c) { return c.state_->pairs; }
const void* ContactTracker::stateOf(const Collider& c) { return c.state_.get(); }

// deliverSide finds the hook by adding the kind to the group's enter hook, so both groups must
// follow the order of ContactKind.
static_assert(static_cast<int>(ContactHook::triggerStay) - static_cast<int>(ContactHook::triggerEnter) == static_cast<int>(ContactKind::Stay) &&
              static_cast<int>(ContactHook::collisionExit) - static_cast<int>(ContactHook::collisionEnter) == static_cast<int>(ContactKind::Exit));

void ContactTracker::deliverSide(Collider& self, Collider& other, ContactKind kind, bool trigger, const PointRange* range,
                                 bool selfIsA) {
    Rigidbody* body = self.state_ ? self.state_->body : nullptr;
    // The hooks in the order of the contact kinds, triggers' first.
    const auto hook = static_cast<ContactHook>((trigger ? static_cast<int>(ContactHook::triggerEnter) : static_cast<int>(ContactHook::collisionEnter)) +
                                               static_cast<int>(kind));
    if (!hears(self, body, hook)) return;
    auto send = [&](auto&& hook) { notifySide(self, body, hook); };
    if (trigger) {
        switch (kind) {
            case ContactKind::Enter: send([&](Component& c) { ComponentEvents::triggerEnter(c, other); }); break;
            case ContactKind::Stay: send([&](Component& c) { ComponentEvents::triggerStay(c, other); }); break;
            case ContactKind::Exit: send([&](Component& c) { ComponentEvents::triggerExit(c, other); }); break;
        }
        return;
    }
    Collision col;
    col.collider_ = &other;
    Rigidbody* otherBody = other.state_ ? other.state_->body : nullptr;
    // The two sides get opposite vectors, and a side without a body counts as still: a body
    // falling at (0, -3, 0) onto a bodyless collider is told (0, 3, 0).
    col.relativeVelocity_ = (otherBody ? otherBody->velocity() : Vec3(0)) - (body ? body->velocity() : Vec3(0));
    if (range) {
        // Points beyond the room in col.points_ are dropped; without a range none are filled in.
        for (std::uint32_t k = 0; k < range->count && k < col.points_.size(); ++k) {
            const Contact& r = points_[range->first + k];
            // Stored normals point from b toward a: toward this side when it is a.
            col.points_[k] = {r.point, selfIsA ? r.normal : -r.normal, r.separation, &self, &other};
            ++col.count_;
        }
    }
    switch (kind) {
        case ContactKind::Enter: send([&](Component& c) { ComponentEvents::collisionEnter(c, col); }); break;
        case ContactKind::Stay: send([&](Component& c) { ComponentEvents::collisionStay(c, col); }); break;
        case ContactKind::Exit: send([&](Component& c) { ComponentEvents::collisionExit(c, col); }); break;
    }
}

}  // namespace sextet::detail
