#pragma once
// A component of which a scene holds one:
//   class ScoreBoard final : public SceneSingleton<ScoreBoard> { ... };
//   if (ScoreBoard* board = ScoreBoard::instance()) ...
// Destroying the one in use clears it, so nothing of an unloaded scene is reached. How the one
// in use is chosen, and what a second one means, is the class's rule:
//   PublishedWhenBuilt  the first one built publishes itself; a second one built while it lives
//                       logs an error and is never used.
//   FoundOnFirstUse     nothing is published as it is built; the first lookup takes the only one
//                       in the active scene. Several there at that moment are an error: every one
//                       of their objects goes and the lookup finds none.
// findOrCreate() makes one (on an object named after the type) when there is none.
#include <typeinfo>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/gameobject.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "games/common/type_name.hpp"

namespace sextet {

enum class SingletonRule { PublishedWhenBuilt, FoundOnFirstUse };

template <class T, SingletonRule Rule = SingletonRule::PublishedWhenBuilt> class SceneSingleton : public Component {
public:
    // The one in use, without making any; null when there is none (or it is being destroyed).
    static T* instance() {
        if (live()) return static_cast<T*>(published_);
        if constexpr (Rule == SingletonRule::FoundOnFirstUse) {
            std::vector<T*> found = findAll();
            if (found.size() == 1) return remember(found[0]);
        }
        return nullptr;
    }

    // The one in use, else a new object named after the type carrying one.
    static T* findOrCreate() {
        if (live()) return static_cast<T*>(published_);
        if constexpr (Rule == SingletonRule::FoundOnFirstUse) {
            std::vector<T*> found = findAll();
            if (found.size() == 1) return remember(found[0]);
            if (found.size() > 1) {
                Log::error("You have more than one ", typeNameOf<T>(), " in the scene. You only need 1, it's a singleton!");
                for (T* t : found) Object::destroy(t->gameObject());
                return nullptr;
            }
        }
        GameObject& go = GameObject::create(typeNameOf<T>());
        return remember(&go.template addComponent<T>());
    }

    // Drops the one in use without destroying it; the next lookup chooses again (tests).
    static void forgetInstance() { published_ = nullptr; }

protected:
    // Kept as the base: inside this constructor (and destructor) the object is not yet (no
    // longer) a T, and a cast to T* there is undefined.
    SceneSingleton() {
        if constexpr (Rule == SingletonRule::PublishedWhenBuilt) {
            if (live()) {
                Log::error("a second ", typeid(T).name(), " in the scene; the first one stays in use");
                return;
            }
            published_ = this;
        }
    }
    ~SceneSingleton() override {
        if (published_ == this) published_ = nullptr;
    }

private:
    static bool live() { return published_ && !published_->isDestroying(); }
    static T* remember(T* t) {
        published_ = t;
        return t;
    }
    // Every live one in the active scene, on a live object.
    static std::vector<T*> findAll() {
        std::vector<T*> out;
        for (const auto& o : SceneManager::activeScene().objects())
            if (!o->isDestroying())
                for (T* t : o->template getComponents<T>())
                    if (!t->isDestroying()) out.push_back(t);
        return out;
    }
    static inline SceneSingleton* published_ = nullptr;
};

}  // namespace sextet
