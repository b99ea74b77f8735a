#pragma once
// A component of which a scene holds one, published while it lives:
//   class ScoreBoard final : public SceneSingleton<ScoreBoard> { ... };
//   if (ScoreBoard* board = ScoreBoard::instance()) ...
// The first one built publishes itself (a second one while it lives logs an error and stays
// unpublished); destroying it clears the instance, so nothing of an unloaded scene is reached.
#include <typeinfo>

#include "engine/core/component.hpp"
#include "engine/core/log.hpp"

namespace sextet {

template <class T> class SceneSingleton : public Component {
public:
    // The published component, or null when there is none (or it is being destroyed).
    static T* instance() { return live() ? static_cast<T*>(published_) : nullptr; }

protected:
    // Kept as the base: inside this constructor (and destructor) the object is not yet (no
    // longer) a T, and a cast to T* there is undefined.
    SceneSingleton() {
        if (live()) {
            Log::error("a second ", typeid(T).name(), " in the scene; the first one stays in use");
            return;
        }
        published_ = this;
    }
    ~SceneSingleton() override {
        if (published_ == this) published_ = nullptr;
    }

private:
    static bool live() { return published_ && !published_->isDestroying(); }
    static inline SceneSingleton* published_ = nullptr;
};

}  // namespace sextet
