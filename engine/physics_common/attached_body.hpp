#pragma once
// How a collider finds the body it belongs to, the same in both physics modules. Private to
// them.
#include "engine/core/component.hpp"
#include "engine/core/transform.hpp"

namespace sextet::detail {

// The nearest body of type `Body` on the object or above it. A body counts while it could take
// part: enabled, on an active object, not going away (during its own onDisable a body already
// fails this, so colliders let go of it).
template <class Body> Body* attachedBody(const Transform& from) {
    for (const Transform* t = &from; t; t = t->parent())
        for (const auto& comp : t->gameObject().components())
            if (auto* rb = dynamic_cast<Body*>(comp.get()))
                if (rb->enabled() && !rb->isDestroying() && rb->gameObject().activeInHierarchy()) return rb;
    return nullptr;
}

}  // namespace sextet::detail
