/*
 * Forwards to the stored collider, which must be set; the attached body is looked up on each call.
 */
#include "engine/physics3d/physics3d.hpp"

namespace sextet {

GameObject& Collision::gameObject() const { return collider_->gameObject(); }
Transform& Collision::transform() const { return collider_->transform(); }
Rigidbody* Collision::rigidbody() const { return collider_->attachedRigidbody(); }

}  // namespace sextet
