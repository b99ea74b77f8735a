#pragma once
// A physics world as an engine system: one world of its kind per running engine, made on
// first use and reachable without a lookup. Private to the physics modules.
#include "engine/core/engine.hpp"

namespace sextet::detail {

template <class World> class WorldSystem : public System {
public:
    // The running engine's world, made on first use.
    static World& get() {
        if (World* w = current()) return *w;
        return Engine::get().system<World>();
    }
    // The world while one exists, else null (components torn down after the engine).
    static World* current() { return static_cast<World*>(current_); }

protected:
    WorldSystem() { current_ = this; }
    ~WorldSystem() override {
        if (current_ == this) current_ = nullptr;
    }

private:
    static inline WorldSystem* current_ = nullptr;
};

}  // namespace sextet::detail
