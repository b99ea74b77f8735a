#include "engine/core/component.hpp"

#include "engine/core/engine_internals.hpp"

namespace sextet {

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!awoken_ || !gameObject_->activeInHierarchy() || isDestroying()) return;
    auto& in = Engine::get().internals();
    if (on && !enableCalled_) {
        in.markEnabled(*this);
        guarded(*this, "onEnable", [&] { onEnable(); });
    } else if (!on && enableCalled_) {
        in.markDisabled(*this);
        guarded(*this, "onDisable", [&] { onDisable(); });
    }
}

RoutineHandle Component::startRoutine(Routine routine) {
    if (!routine.handle()) return {};
    if (!gameObject_->activeInHierarchy() || isDestroying()) {
        Log::warning("routine not started: '", name(), "' is inactive");
        return {};
    }
    auto& in = Engine::get().internals();
    auto st = std::make_unique<RoutineState>();
    st->id = ++in.nextRoutineId;
    st->owner = this;
    st->root = routine.release();
    st->leaf = st->root;
    st->root.promise().state = st.get();
    RoutineState& ref = *st;
    in.routines.push_back(std::move(st));
    ++routineCount_;
    in.resume(ref);
    return {ref.done || ref.stopRequested ? 0 : ref.id};
}

void Component::stopRoutine(RoutineHandle handle) {
    if (!handle || !Engine::exists() || routineCount_ == 0) return;
    for (auto& st : Engine::get().internals().routines)
        if (st && st->id == handle.id && st->owner == this) {
            Engine::get().internals().destroyRoutine(*st);
            return;
        }
}

void Component::stopAllRoutines() {
    if (routineCount_ == 0 || !Engine::exists()) return;
    for (auto& st : Engine::get().internals().routines)
        if (st && st->owner == this) Engine::get().internals().destroyRoutine(*st);
}

}  // namespace sextet
