/*
 * Switches a component on and off, runs the routines it owns and notes which contact hooks its
 * class lacks. Enabling updates the engine's lists before the hook runs. Routines are held by the
 * engine's vector, while each component threads its own through a doubly linked list headed by
 * routines_, which the stop methods walk.
 */
#include "engine/core/component.hpp"

#include "engine/core/detail/engine_internals.hpp"

namespace sextet {

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!awoken_ || !gameObject_->activeInHierarchy() || isDestroying()) return;
    auto& in = Engine::get().internals();
    if (on && !enableCalled_) {
        // Sets enableCalled_ before the hook runs, so an onEnable() that calls setEnabled(false)
        // still gets its onDisable().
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
    auto st = in.newRoutineState();
    // Ids start at 1, leaving 0 for the empty handle.
    st->id = ++in.nextRoutineId;
    st->owner = this;
    st->root = routine.release();
    st->leaf = st->root;
    st->root.promise().state = st.get();
    // The record stays put on the heap when the vector grows, so this reference outlives the move
    // from st.
    RoutineState& ref = *st;
    in.routines.push_back(std::move(st));
    ref.nextOwned = routines_;
    if (routines_) routines_->prevOwned = &ref;
    routines_ = &ref;
    // Linked in first, so the body can already stop itself here; if it ends or is stopped during
    // this run, the caller gets id 0.
    in.resume(ref);
    return {ref.done || ref.stopRequested ? 0 : ref.id};
}

void Component::stopRoutine(RoutineHandle handle) {
    if (!handle || !Engine::exists()) return;
    for (RoutineState* st = routines_; st; st = st->nextOwned)
        if (st->id == handle.id) {
            Engine::get().internals().destroyRoutine(*st);
            return;
        }
}

void Component::stopAllRoutines() {
    if (!routines_ || !Engine::exists()) return;
    auto& in = Engine::get().internals();
    // A stopped routine leaves the list; one still running stays in it until it next
    // suspends, so it is stepped over. Destroying a frame runs its locals' destructors, which
    // may stop others: start again from the head after each one.
    RoutineState* st = routines_;
    while (st) {
        if (st->running) {
            in.destroyRoutine(*st);
            st = st->nextOwned;
            continue;
        }
        in.destroyRoutine(*st);
        st = routines_;
        while (st && st->running) st = st->nextOwned;
    }
}

void Component::markMissing(ContactHook h) {
    missingContacts_ |= bit(h);
    gameObject_->refreshDeafContacts();
}

// collisionEnter is 3, so its bit is 8: false once deafContacts_ contains 8.
bool ComponentEvents::hears(const GameObject& go, ContactHook h) { return (go.deafContacts_ & Component::bit(h)) == 0; }

}  // namespace sextet
