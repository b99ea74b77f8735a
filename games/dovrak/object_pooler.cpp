#include "games/dovrak/object_pooler.hpp"

#include <algorithm>

namespace sextet::dovrak {

ObjectPooler::ObjectPooler(const Template& pooled, int amount, bool willGrow) : willGrow_(willGrow) {
    Init(pooled, amount);
}

void ObjectPooler::Init(const Template& pooled, int amount) {
    if (initialised_ || !pooled || amount <= 0) return;
    initialised_ = true;
    pooledObject = pooled;
    for (int i = 0; i < amount; ++i) createCopy();
}

GameObject& ObjectPooler::createCopy() {
    GameObject& copy = instantiate(pooledObject);
    // Copies carry the usual "(Clone)" suffix; the generator picks colours by that name.
    copy.setName(pooledObject.name + "(Clone)");
    copy.setActive(false);
    pooledObjects.emplace_back(copy);
    return copy;
}

GameObject* ObjectPooler::GetPooledObject() {
    // A copy destroyed by someone else is forgotten rather than handed out.
    std::erase_if(pooledObjects, [](const Ref<GameObject>& r) { return !r; });
    for (auto& r : pooledObjects)
        if (!r->activeInHierarchy()) return r.get();
    if (!willGrow_ || !pooledObject) return nullptr;
    return &createCopy();
}

GameObject* ObjectPooler::Spawn(const Vec3& position, const Quat& rotation) {
    GameObject* copy = GetPooledObject();
    if (!copy) return nullptr;
    copy->transform().setPosition(position);
    copy->transform().setRotation(rotation);
    copy->setActive(true);
    return copy;
}

}  // namespace sextet::dovrak
