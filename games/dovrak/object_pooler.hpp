#pragma once
// Hidden copies of one obstacle template, shown again instead of building new ones.
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/resources.hpp"

namespace sextet::dovrak {

class ObjectPooler {
public:
    Template pooledObject;
    std::vector<Ref<GameObject>> pooledObjects;   // creation order

    ObjectPooler() = default;
    ObjectPooler(const Template& pooled, int amount, bool willGrow = true);

    bool WillGrow() const { return willGrow_; }
    void setWillGrow(bool grow) { willGrow_ = grow; }
    int PoolSize() const { return static_cast<int>(pooledObjects.size()); }

    // Ignored once initialised, without a template or for amount <= 0.
    void Init(const Template& pooled, int amount);
    // The first hidden copy; a new one when all are out and the pool may grow; else null.
    GameObject* GetPooledObject();
    // A pooled copy placed and shown, or null.
    GameObject* Spawn(const Vec3& position, const Quat& rotation);

private:
    GameObject& createCopy();
    bool initialised_ = false;
    bool willGrow_ = true;
};

}  // namespace sextet::dovrak
