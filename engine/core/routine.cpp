#include "engine/core/routine.hpp"

#include <algorithm>

#include "engine/core/component.hpp"
#include "engine/core/detail/engine_internals.hpp"
#include "engine/core/guarded_call.hpp"

namespace sextet {

coro::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.continuation && p.state && !p.state->failed) {
        p.state->leaf = p.continuation;
        return p.continuation;
    }
    if (p.state) p.state->done = true;
    return coro::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    // The routine's exception is still in flight here: thrown again inside guardedCall, it is
    // logged as a failing hook's would be.
    guardedCall([] { throw; }, "routine");
    if (state) state->failed = true;
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

coro::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    auto& child = handle_.promise();
    child.state = parent.promise().state;
    child.continuation = parent;
    if (child.state) child.state->leaf = handle_;
    return handle_;
}

namespace {
// Summed frame times miss a wait's end by rounding (fifteen frames of 1/60 s fall a hair short
// of 0.25 s); far below any frame.
constexpr double kWaitTolerance = 1e-6;

// Where a timed wait starts: the end of the wait the routine is resumed from when it is on the
// same clock, so the lateness of the frame that ended it is not added; but never more than a
// frame back, so a period shorter than a frame does not pile up a debt.
double waitStart(const RoutineState& st, WaitKind kind, double now, double frame) {
    if (!st.running || st.resumedFrom != kind) return now;
    return std::max(st.resumedUntil, now - frame);
}
}  // namespace

namespace detail {
void suspendRoutine(Routine::Handle h, WaitKind kind, double amount, std::function<bool()> cond) {
    RoutineState* st = h.promise().state;
    if (!st) return;
    auto& clock = Engine::get().clock();
    st->leaf = h;
    st->wait = kind;
    st->suspendedFrame = clock.frameCount;
    if (kind == WaitKind::Seconds) st->until = waitStart(*st, kind, clock.time, clock.deltaTime) + amount;
    else if (kind == WaitKind::RealSeconds)
        st->until = waitStart(*st, kind, clock.realtime, clock.unscaledDeltaTime) + amount;
    st->condition = std::move(cond);
}
}  // namespace detail

void Engine::Internals::resume(RoutineState& st) {
    st.resumedFrom = st.wait;
    st.resumedUntil = st.until;
    st.wait = WaitKind::None;
    st.running = true;
    st.leaf.resume();
    st.running = false;
    st.resumedFrom = WaitKind::None;
    if (st.done || st.stopRequested) destroyRoutine(st);
}

void Engine::Internals::destroyRoutine(RoutineState& st) {
    // Destroying a coroutine that is not suspended is undefined behaviour, so a routine that stops
    // itself is left for resume() to destroy.
    if (st.running) {
        st.stopRequested = true;   // destroyed when it next suspends
        return;
    }
    if (!st.root) return;
    st.root.destroy();   // also destroys nested frames through their owning awaiters
    st.root = {};
    st.leaf = {};
    st.done = true;
    st.condition = nullptr;
    if (st.owner) {
        if (st.prevOwned) st.prevOwned->nextOwned = st.nextOwned;
        else CoreAccess::routines(*st.owner) = st.nextOwned;
        if (st.nextOwned) st.nextOwned->prevOwned = st.prevOwned;
        st.prevOwned = st.nextOwned = nullptr;
    }
    st.owner = nullptr;
}

void Engine::Internals::resumePass(bool endOfFrame, bool fixedStep) {
    auto& clock = Engine::get().clock();
    const std::size_t n = routines.size();   // routines started during the pass wait for the next
    for (std::size_t i = 0; i < n; ++i) {
        RoutineState* st = routines[i].get();
        if (!st->root || st->running) continue;
        bool ready = false;
        bool later = clock.frameCount > st->suspendedFrame;
        switch (st->wait) {
        case WaitKind::EndOfFrame: ready = endOfFrame; break;
        case WaitKind::FixedStep: ready = fixedStep; break;
        case WaitKind::NextFrame: ready = !endOfFrame && !fixedStep && later; break;
        case WaitKind::Seconds:
            ready = !endOfFrame && !fixedStep && later && clock.time + kWaitTolerance >= st->until;
            break;
        case WaitKind::RealSeconds:
            ready = !endOfFrame && !fixedStep && later && clock.realtime + kWaitTolerance >= st->until;
            break;
        case WaitKind::Until:
            ready = !endOfFrame && !fixedStep && later && (!st->condition || st->condition());
            break;
        case WaitKind::None: break;
        }
        if (ready && st->root) resume(*st);
    }
    compactRoutines();
}

// Records of finished routines are kept for the next ones, so starting a routine in play
// allocates nothing once as many have been alive at once before (a few are made ahead).
void Engine::Internals::compactRoutines() {
    for (auto& st : routines)
        if (!st->root) spareRoutines.push_back(std::move(st));
    std::erase(routines, nullptr);
}

std::unique_ptr<RoutineState> Engine::Internals::newRoutineState() {
    std::unique_ptr<RoutineState> st;
    if (spareRoutines.empty()) {
        st = std::make_unique<RoutineState>();
    } else {
        st = std::move(spareRoutines.back());
        spareRoutines.pop_back();
        *st = RoutineState{};
    }
    const std::size_t all = routines.size() + spareRoutines.size() + 1;
    reserveRoom(routines, all);
    reserveRoom(spareRoutines, all);
    return st;
}

void Engine::Internals::prepareRoutines() {
    constexpr std::size_t kAhead = 64;
    detail::prepareRoutineFrames();
    reserveRoom(routines, kAhead);
    reserveRoom(spareRoutines, kAhead);
    while (spareRoutines.size() < kAhead) spareRoutines.push_back(std::make_unique<RoutineState>());
}

}  // namespace sextet
