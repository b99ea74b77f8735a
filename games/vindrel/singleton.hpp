#pragma once
// The base of the one-per-scene managers. Instance() returns the live component of type T:
// the remembered one, else the only one in the scene, else a new object named after the type
// carrying one. With more than one in the scene it logs an error, destroys all of their
// objects and returns null.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "games/vindrel/type_name.hpp"

namespace sextet::vindrel {

template <class T> class Singleton : public Component {
public:
    static T* Instance() {
        if (T* live = mInstance.get()) return live;
        std::vector<T*> found = findAll();
        if (found.size() == 1) {
            mInstance = found[0];
            return found[0];
        }
        if (found.size() > 1) {
            Log::error("You have more than one ", typeNameOf<T>(), " in the scene. You only need 1, it's a singleton!");
            for (T* t : found) Object::destroy(t->gameObject());
            return nullptr;
        }
        GameObject& go = GameObject::create(typeNameOf<T>());
        T& made = go.template addComponent<T>();
        mInstance = &made;
        return &made;
    }
    static void setInstance(T* t) { mInstance = t; }
    // The live instance if there is exactly one, without creating any (null otherwise).
    static T* Existing() {
        if (T* live = mInstance.get()) return live;
        std::vector<T*> found = findAll();
        if (found.size() != 1) return nullptr;
        mInstance = found[0];
        return found[0];
    }

private:
    static std::vector<T*> findAll() {
        std::vector<T*> out;
        for (const auto& o : SceneManager::activeScene().objects())
            if (!o->isDestroying())
                for (T* t : o->template getComponents<T>())
                    if (!t->isDestroying()) out.push_back(t);
        return out;
    }
    static inline Ref<T> mInstance;
};

}  // namespace sextet::vindrel
