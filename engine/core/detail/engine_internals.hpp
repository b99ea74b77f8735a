#pragma once
// Private state of the engine shared by the core's own source files; games never include it.
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/guarded_call.hpp"
#include "engine/core/log.hpp"

namespace sextet {

struct Engine::Clock {
    double time = 0, deltaTime = 0;
    double unscaledTime = 0, unscaledDeltaTime = 0;
    double realtime = 0;
    double fixedTime = 0, fixedDeltaTime = 0.02;
    double accumulator = 0;
    double timeScale = 1;
    std::uint64_t frameCount = 0;
    bool inFixedStep = false;
    std::function<std::chrono::system_clock::time_point()> wallClock;
};

// Room for n in a list that keeps its capacity, grown geometrically.
template <class T> void reserveRoom(std::vector<T>& v, std::size_t n) {
    if (v.capacity() < n) v.reserve(std::max(n, 2 * v.capacity()));
}

struct DelayedDestroy {
    std::shared_ptr<ObjectLink> link;
    double due;
    std::uint64_t order;   // requests due in the same frame go in the order they were made
};

// Timed destroys, soonest first: a frame looks only at those that are due.
class DelayedDestroys {
public:
    void add(std::shared_ptr<ObjectLink> link, double due);
    // Moves the requests due at `now` into `out`, in the order they were made.
    void takeDue(double now, std::vector<DelayedDestroy>& out);
    void clear() { heap_.clear(); }
    void reserve(std::size_t n) { reserveRoom(heap_, n); }

private:
    std::vector<DelayedDestroy> heap_;
    std::uint64_t next_ = 0;
};

struct Engine::Internals {
    int buildDepth = 0;                       // >0 while a scene or template is being built
    std::vector<Component*> pendingAwake;     // created during a build, woken when it ends
    // Enabled components not yet started, started in creation order; a disabled one leaves
    // its place empty (null) until the next start pass.
    std::vector<Component*> pendingStart;
    Registry<Component> hooks[kFrameHookCount];   // enabled components overriding each hook
    std::vector<Component*> hookless;             // found without a hook during a dispatch
    std::vector<Object*> destroyQueue;
    std::vector<Object*> destroyBatch;          // scratch of processDestroyQueue
    std::vector<GameObject*> destroyObjects;    // scratch of processDestroyQueue
    DelayedDestroys delayedDestroy;
    std::vector<DelayedDestroy> dueDestroys;    // scratch of processDestroyQueue
    std::vector<std::unique_ptr<RoutineState>> routines;
    std::vector<std::unique_ptr<RoutineState>> spareRoutines;   // records of finished ones, for reuse
    std::uint64_t nextRoutineId = 0;
    std::optional<std::string> pendingScene;
    Scene* buildingScene = nullptr;

    void wake(Component& c);
    // onEnable()/onDisable() are about to run: the component joins or leaves the frame lists.
    void markEnabled(Component& c);
    void markDisabled(Component& c);
    // The component is going away: out of every list.
    void forget(Component& c);
    // A component was made: room for it in the lists and queues, given the live count.
    void expect(Component& c, std::size_t liveComponents);
    void expectLists(Component& c, int more);
    void queueStart(Component& c);
    void unqueueStart(Component& c);
    // Drops the empty places and puts the rest back in creation order.
    void compactStarts();
    void flushAwakes();
    void resume(RoutineState& st);
    void resumePass(bool endOfFrame, bool fixedStep);
    void destroyRoutine(RoutineState& st);
    std::unique_ptr<RoutineState> newRoutineState();
    void prepareRoutines();
    void compactRoutines();
};

// Calls a hook, keeping any exception inside the frame (one error line instead of a crash).
template <class F> void guarded(const Component& c, const char* what, F&& f) {
    guardedCall(std::forward<F>(f), what, " of '", c.name(), "'");
}

}  // namespace sextet

namespace sextet {

// The core's own access to component and object internals.
struct CoreAccess {
    static bool& awoken(Component& c) { return c.awoken_; }
    static bool& started(Component& c) { return c.started_; }
    static bool& enableCalled(Component& c) { return c.enableCalled_; }
    static bool& pendingAwake(Component& c) { return c.pendingAwake_; }
    static RoutineState*& routines(Component& c) { return c.routines_; }
    static std::int32_t& startSlot(Component& c) { return c.startSlot_; }
    static RegistrySlot& hookSlot(Component& c, FrameHook h) { return c.hookSlots_[static_cast<int>(h)]; }
    static RegistrySlot& liveSlot(Component& c) { return c.liveSlot_; }
    static RegistrySlot& typeSlot(Component& c) { return c.typeSlot_; }
    static Registry<Component>*& typeList(Component& c) { return c.typeList_; }
    static RegistrySlot& moduleSlot(Component& c) { return c.moduleSlot_; }
    static Registry<Component>* moduleList(Component& c) { return c.moduleList_; }
    static bool overrides(const Component& c, FrameHook h) { return c.overrides(h); }
    static bool& destroying(Object& o) { return o.destroying_; }
    static bool& collected(GameObject& g) { return g.collected_; }
    static void awake(Component& c) { c.awake(); }
    static void onEnable(Component& c) { c.onEnable(); }
    static void onDisable(Component& c) { c.onDisable(); }
    static void start(Component& c) { c.start(); }
    static void onDestroy(Component& c) { c.onDestroy(); }
    static void pause(Component& c, bool p) { c.onApplicationPause(p); }
    static void quit(Component& c) { c.onApplicationQuit(); }
    static void runDisable(GameObject& g) { g.runDisable(); }
    static std::vector<std::unique_ptr<Component>>& components(GameObject& g) { return g.components_; }
};

}  // namespace sextet
