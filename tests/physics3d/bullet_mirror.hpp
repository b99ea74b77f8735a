#pragma once
// A Bullet collision world holding the same shapes as the engine's colliders, where they stand
// now, to compare our queries with Bullet's own rayTest (the ray tests and the benchmarks).
#include <cmath>
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/core/core.hpp"
#include "engine/physics3d/physics3d.hpp"

namespace sextet::test {

inline btVector3 bt(const Vec3& v) { return {v.x, v.y, v.z}; }

struct BulletMirror {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;

    // The colliders of the running engine.
    BulletMirror() {
        for (Collider* c : Engine::get().activeScene().findComponents<Collider>()) add(*c);
    }

    void add(Collider& c) {
        const Bounds b = c.bounds();
        const Transform& t = c.transform();
        std::unique_ptr<btConvexInternalShape> shape;
        if (c.shape() == Collider::Shape::Sphere) {
            shape = std::make_unique<btSphereShape>(b.extents.x);
        } else {
            const Vec3 half = static_cast<BoxCollider&>(c).size * t.lossyScale() * 0.5f;
            shape = std::make_unique<btBoxShape>(bt(half));
            shape->setMargin(0.0f);
        }
        auto obj = std::make_unique<btCollisionObject>();
        const Quat q = t.rotation();
        obj->setWorldTransform(btTransform(btQuaternion(q.x, q.y, q.z, q.w), bt(b.center)));
        obj->setCollisionShape(shape.get());
        obj->setUserPointer(&c);
        world.addCollisionObject(obj.get());
        objects.push_back(std::move(obj));
        shapes.push_back(std::move(shape));
    }

    static bool holds(const Collider& c, const Vec3& p) {
        const Bounds b = c.bounds();
        if (c.shape() == Collider::Shape::Sphere) return glm::distance(p, b.center) <= b.extents.x;
        const glm::mat3 axes = glm::mat3_cast(c.transform().rotation());
        const Vec3 half = static_cast<const BoxCollider&>(c).size * c.transform().lossyScale() * 0.5f;
        for (int i = 0; i < 3; ++i)
            if (std::fabs(glm::dot(p - b.center, axes[i])) > half[i]) return false;
        return true;
    }

    // The first collider along the ray in Bullet's world, not counting one that holds the
    // origin (our rays never see those), how far along (0 to 1) and where Bullet met it.
    Collider* firstHit(const Vec3& from, const Vec3& to, float* fraction = nullptr, Vec3* point = nullptr) {
        btCollisionWorld::AllHitsRayResultCallback cb(bt(from), bt(to));
        world.rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
        Collider* best = nullptr;
        float bestF = 2.0f;
        for (int i = 0; i < cb.m_collisionObjects.size(); ++i) {
            auto* c = static_cast<Collider*>(cb.m_collisionObjects[i]->getUserPointer());
            if (!holds(*c, from) && cb.m_hitFractions[i] < bestF) {
                bestF = cb.m_hitFractions[i];
                best = c;
                if (point) *point = {cb.m_hitPointWorld[i].x(), cb.m_hitPointWorld[i].y(), cb.m_hitPointWorld[i].z()};
            }
        }
        if (fraction) *fraction = bestF;
        return best;
    }
};

}  // namespace sextet::test
