/*
 * Gives objects their identity and shared link, and queues them for deferred destruction. An
 * immediate request flags its target and joins destroyQueue; a delayed one waits in a heap ordered
 * by due time until takeDue() hands it out.
 */
#include "engine/core/object.hpp"

#include <algorithm>
#include <atomic>

#include "engine/core/component.hpp"
#include "engine/core/detail/engine_internals.hpp"

namespace sextet {
namespace {
std::atomic<std::uint64_t> nextObjectId{1};
// A min-heap on the due time.
bool laterDue(const DelayedDestroy& a, const DelayedDestroy& b) { return a.due > b.due; }
}  // namespace

Object::Object() : id_(nextObjectId++), link_(std::make_shared<ObjectLink>()) { link_->object = this; }

Object::~Object() { link_->object = nullptr; }

void Object::destroy(GameObject* go, float delay) {
    if (!go || go->destroying_ || !Engine::exists()) return;
    auto& in = Engine::get().internals();
    if (delay > 0.0f) {
        // The object is not flagged yet, so Refs still reach it and an immediate destroy() still
        // works. The heap holds the link, not a pointer, so an object removed earlier shows up as
        // null.
        in.delayedDestroy.add(go->link(), Engine::get().clock().time + delay);
        return;
    }
    go->markDestroyingTree();
    in.destroyQueue.push_back(go);
}

void Object::destroy(Component* c, float delay) {
    if (!c || c->destroying_ || !Engine::exists()) return;
    auto& in = Engine::get().internals();
    if (delay > 0.0f) {
        in.delayedDestroy.add(c->link(), Engine::get().clock().time + delay);
        return;
    }
    c->destroying_ = true;
    in.destroyQueue.push_back(c);
}

void DelayedDestroys::add(std::shared_ptr<ObjectLink> link, double due) {
    heap_.push_back({std::move(link), due, next_++});
    std::push_heap(heap_.begin(), heap_.end(), laterDue);
}

void DelayedDestroys::takeDue(double now, std::vector<DelayedDestroy>& out) {
    while (!heap_.empty() && heap_.front().due <= now) {
        std::pop_heap(heap_.begin(), heap_.end(), laterDue);
        out.push_back(std::move(heap_.back()));
        heap_.pop_back();
    }
    // The heap yields entries by due time, but they are handed on in order of request: with A due
    // at 5.0 and B, requested later, due at 4.9, a call at 5.0 pops B first and returns A, B.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.order < b.order; });
}

}  // namespace sextet
