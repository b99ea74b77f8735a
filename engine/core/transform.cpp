/*
 * Keeps a tree of local placements and works out world placements on demand. Each local setter
 * ends in markDirty(), which flags the whole subtree, and localToWorldMatrix() later rebuilds only
 * the flagged matrices it is asked for. World setters convert their argument into the parent's
 * space and then go through the local setters, so there is one path by which values change.
 * Reparenting edits both ends of the link and can recompute the local values to hold the object
 * still.
 */
#include "engine/core/transform.hpp"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/gameobject.hpp"

namespace sextet {

// Visits the whole subtree even where it is already dirty, because each version_ below must rise
// with this one.
void Transform::markDirty() {
    dirty_ = true;
    ++version_;
    for (Transform* c : children_) c->markDirty();
}

void Transform::setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    markDirty();
}
void Transform::setLocalRotation(const Quat& q) {
    // Normalizing here keeps repeated products, as in rotate(), from drifting away from unit
    // length.
    localRotation_ = glm::normalize(q);
    markDirty();
}
void Transform::setLocalScale(const Vec3& s) {
    localScale_ = s;
    markDirty();
}
Vec3 Transform::localEulerAngles() const { return sextet::eulerAngles(localRotation_); }
void Transform::setLocalEulerAngles(const Vec3& d) { setLocalRotation(euler(d)); }

const Mat4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        // Applied right to left: scale, then rotation, then translation.
        Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(Mat4(1.0f), localScale_);
        // The recursion refreshes dirty ancestors first, so a clean matrix never sits below a
        // dirty one.
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return world_;
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::position() const { return Vec3(localToWorldMatrix()[3]); }

Quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

// Multiplies scales axis by axis and ignores rotations between the levels, so under a rotated,
// unevenly scaled parent it only approximates the matrix.
Vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::setPosition(const Vec3& p) {
    setLocalPosition(parent_ ? Vec3(glm::inverse(parent_->localToWorldMatrix()) * Vec4(p, 1.0f)) : p);
}

void Transform::setRotation(const Quat& q) {
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

Vec3 Transform::eulerAngles() const { return sextet::eulerAngles(rotation()); }
void Transform::setEulerAngles(const Vec3& d) { setRotation(euler(d)); }

void Transform::translate(const Vec3& delta, bool worldSpace) {
    setPosition(position() + (worldSpace ? delta : rotation() * delta));
}

// Multiplying on the left turns about the world axes, on the right about the object's own axes.
void Transform::rotate(const Vec3& d, bool worldSpace) {
    Quat q = euler(d);
    if (worldSpace) setRotation(q * rotation());
    else setLocalRotation(localRotation_ * q);
}

// With point at the origin, axis (0, 1, 0) and 90 degrees, an object at (0, 0, 1) moves to (1, 0,
// 0) and turns by the same 90 degrees.
void Transform::rotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    Quat q = angleAxis(degrees, axis);
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::lookAt(const Vec3& target, const Vec3& up) {
    Vec3 d = target - position();
    // A target within 1e-6 gives no usable direction, so the rotation stays as it was.
    if (glm::length(d) > 1e-6f) setRotation(lookRotation(d, up));
}

Vec3 Transform::transformPoint(const Vec3& p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1.0f)); }
Vec3 Transform::inverseTransformPoint(const Vec3& p) const {
    return Vec3(glm::inverse(localToWorldMatrix()) * Vec4(p, 1.0f));
}
// Directions take only the rotation, so their length is kept whatever the scale.
Vec3 Transform::transformDirection(const Vec3& d) const { return rotation() * d; }
Vec3 Transform::inverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }

void Transform::removeChild(Transform* child) {
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    // A parent taken from our own subtree would close a loop, and the recursive walks up and down
    // the tree would not end.
    if (parent == parent_ || parent == this || (parent && parent->isChildOf(*this))) return;
    // World values must be read before parent_ changes, since they are derived through it.
    Vec3 pos = position();
    Quat rot = rotation();
    Vec3 scale = lossyScale();
    if (parent_) parent_->removeChild(this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        dirty_ = true;
        setPosition(pos);
        setRotation(rot);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1);
        // World scale 2 under a parent of scale 4 gives local 0.5; a parent axis of 0 gives 0
        // instead of a division by zero.
        setLocalScale(Vec3(ps.x != 0 ? scale.x / ps.x : 0, ps.y != 0 ? scale.y / ps.y : 0, ps.z != 0 ? scale.z / ps.z : 0));
    }
    // When the local values were kept, this is the only place that marks the world matrix stale
    // after the move.
    markDirty();
    owner_->refreshActiveInHierarchy(parent_ ? parent_->gameObject().activeInHierarchy() : true);
}

// Follows the first child with a matching name at each step and never backtracks to a later one of
// the same name. An empty path returns null.
Transform* Transform::find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject().name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return cur == this ? nullptr : const_cast<Transform*>(cur);
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& v = parent_->children_;
    v.erase(std::find(v.begin(), v.end(), this));
    // Clamped after the erase, so the index counts the remaining siblings: moving A to 1 in A, B,
    // C gives B, A, C.
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, this);
}
void Transform::setAsLastSibling() { setSiblingIndex(1 << 30); }
void Transform::setAsFirstSibling() { setSiblingIndex(0); }

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

void Transform::detachChildren() {
    // setParent() erases from children_, so the loop needs a copy.
    auto copy = children_;
    for (Transform* c : copy) c->setParent(nullptr);
}

}  // namespace sextet
