#include "engine/physics2d/detail/contacts2d.hpp"

#include <algorithm>

#include "engine/physics2d/detail/world2d.hpp"

namespace sextet::detail {

namespace {

Vec2 velocityOf(const Rigidbody2D* rb) { return rb ? rb->velocity() : Vec2(0); }

}  // namespace

void ContactTracker2D::collect(std::vector<Touch2D>& touches) {
    beginStep();
    touches_ = &touches;
    std::erase_if(touches, [](const Touch2D& t) { return !t.a->live() || !t.b->live() || t.a == t.b; });
    for (Touch2D& t : touches) {
        if (t.a->slot < t.b->slot) continue;
        std::swap(t.a, t.b);
        t.normal = -t.normal;
    }
    // In the order of the colliders' slots, as the 3D world has it, not Box2D's list order;
    // the touches of one pair (segments of an edge) keep theirs. (A stable sort would take a
    // buffer from the heap each step.)
    std::sort(touches.begin(), touches.end(), [](const Touch2D& x, const Touch2D& y) {
        if (x.a->slot != y.a->slot) return x.a->slot < y.a->slot;
        return x.b->slot != y.b->slot ? x.b->slot < y.b->slot : x.order < y.order;
    });
    // A second touch of a pair in one step is another segment of an edge collider.
    for (std::uint32_t i = 0; i < touches.size(); ++i) touch(*touches[i].a->owner, *touches[i].b->owner, touches[i].trigger, i);
    endStep();
}

PairLinks& ContactTracker2D::links(Collider2D& c) { return c.state_->pairs; }
const void* ContactTracker2D::stateOf(const Collider2D& c) { return c.state_.get(); }

// deliverSide() finds a collision hook by adding the kind to collisionEnter2D, so the two enums
// must keep the same spacing.
static_assert(static_cast<int>(ContactHook::collisionExit2D) - static_cast<int>(ContactHook::collisionEnter2D) ==
              static_cast<int>(ContactKind::Exit));

void ContactTracker2D::deliverSide(Collider2D& self, Collider2D& other, ContactKind kind, bool trigger,
                                   const std::uint32_t* touchIndex, bool selfIsA) {
    Rigidbody2D* body = self.state_ ? self.state_->body : nullptr;
    if (trigger && kind == ContactKind::Stay) return;   // triggers have no stay callback in 2D
    const ContactHook hook = trigger ? (kind == ContactKind::Enter ? ContactHook::triggerEnter2D : ContactHook::triggerExit2D)
                                     : static_cast<ContactHook>(static_cast<int>(ContactHook::collisionEnter2D) + static_cast<int>(kind));
    if (!hears(self, body, hook)) return;
    auto send = [&](auto&& hook) { notifySide(self, body, hook); };
    if (trigger) {
        if (kind == ContactKind::Enter) send([&](Component& c) { ComponentEvents::triggerEnter2D(c, other); });
        if (kind == ContactKind::Exit) send([&](Component& c) { ComponentEvents::triggerExit2D(c, other); });
        return;
    }
    Collision2D col;
    col.collider_ = &other;
    col.otherCollider_ = &self;
    Rigidbody2D* otherBody = other.state_ ? other.state_->body : nullptr;
    // Velocity of the other side as seen from this one, without a body counting as still: (-1,0)
    // against our (2,0) gives (-3,0).
    col.relativeVelocity_ = velocityOf(otherBody) - velocityOf(body);
    if (touchIndex) {
        const Touch2D& t = (*touches_)[*touchIndex];
        // Stored normals point from b toward a: toward this side when it is a.
        const Vec2 n = selfIsA ? t.normal : -t.normal;
        for (int k = 0; k < t.pointCount && k < 2; ++k) col.points_[k] = {t.points[k], n, t.separations[k]};
        col.count_ = std::min(t.pointCount, 2);
    }
    switch (kind) {
        case ContactKind::Enter: send([&](Component& c) { ComponentEvents::collisionEnter2D(c, col); }); break;
        case ContactKind::Stay: send([&](Component& c) { ComponentEvents::collisionStay2D(c, col); }); break;
        case ContactKind::Exit: send([&](Component& c) { ComponentEvents::collisionExit2D(c, col); }); break;
    }
}

}  // namespace sextet::detail
