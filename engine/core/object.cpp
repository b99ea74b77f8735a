#include "engine/core/object.hpp"

#include <atomic>

#include "engine/core/component.hpp"
#include "engine/core/engine_internals.hpp"

namespace sextet {
namespace {
std::atomic<std::uint64_t> nextObjectId{1};
}

Object::Object() : id_(nextObjectId++), link_(std::make_shared<ObjectLink>()) { link_->object = this; }

Object::~Object() { link_->object = nullptr; }

void Object::destroy(GameObject* go, float delay) {
    if (!go || go->destroying_ || !Engine::exists()) return;
    auto& in = Engine::get().internals();
    if (delay > 0.0f) {
        in.delayedDestroy.push_back({go->link(), Engine::get().clock().time + delay});
        return;
    }
    go->markDestroyingTree();
    in.destroyQueue.push_back(go);
}

void Object::destroy(Component* c, float delay) {
    if (!c || c->destroying_ || !Engine::exists()) return;
    auto& in = Engine::get().internals();
    if (delay > 0.0f) {
        in.delayedDestroy.push_back({c->link(), Engine::get().clock().time + delay});
        return;
    }
    c->destroying_ = true;
    in.destroyQueue.push_back(c);
}

}  // namespace sextet
