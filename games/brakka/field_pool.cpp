/*
 * Hands out copies of templates from pools keyed by template name, building a pool on first use.
 * Without a pool to serve it, launch still instantiates a copy, so callers get an object either
 * way.
 */
#include "games/brakka/field_pool.hpp"

#include "engine/core/gameobject.hpp"

namespace sextet::brakka {

GameObject& FieldPool::launch(const Template& t, const Vec3& position) {
    FieldPool* self = instance();
    if (!self) return instantiate(t, position, identityQuat());
    auto it = self->pools_.find(t.name);
    if (it == self->pools_.end()) it = self->pools_.emplace(t.name, Pool(t, 1)).first;
    if (GameObject* go = it->second.show(position, identityQuat())) return *go;
    return instantiate(t, position, identityQuat());
}

GameObject* FieldPool::prepare(const Template& t, int count) {
    FieldPool* self = instance();
    if (!self || !t) return nullptr;
    auto it = self->pools_.find(t.name);
    if (it == self->pools_.end()) it = self->pools_.emplace(t.name, Pool(t, count)).first;
    else it->second.prewarm(count);
    return it->second.objects().empty() ? nullptr : it->second.objects().front().get();
}

void FieldPool::retire(GameObject& go) {
    // The PoolMember component marks a copy as pooled; destroying one would take it from its pool,
    // so it is only hidden.
    if (go.getComponent<PoolMember>()) go.setActive(false);
    else Object::destroy(go);
}

}  // namespace sextet::brakka
