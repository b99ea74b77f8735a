#pragma once
// Timed routines as C++20 coroutines. A routine is owned by the component that started it and
// is resumed by the engine at the points of the frame its awaitable names:
//
//     Routine blink() {
//         for (;;) { co_await WaitSeconds{0.5f}; toggle(); }
//     }
//     startRoutine(blink());
//
// Awaiting another Routine runs it to completion first. Stopping or destroying the owner
// destroys the coroutine frame (and the frames of nested routines).
#include "engine/compat/coroutine.hpp"
#include <cstddef>
#include <cstdint>
#include <functional>

namespace sextet {

class Component;

enum class WaitKind : std::uint8_t { None, NextFrame, Seconds, RealSeconds, EndOfFrame, FixedStep, Until };

struct RoutineState;

namespace detail {
// Coroutine frames of routines, from blocks kept for reuse (routine_frames.cpp); prepare
// makes the first store ahead, so the first routine of a scene takes nothing from the heap.
void* takeRoutineFrame(std::size_t size);
void giveRoutineFrame(void* frame, std::size_t size);
void prepareRoutineFrames();
}  // namespace detail

class Routine {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        coro::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;
        coro::coroutine_handle<promise_type> continuation;   // the awaiting routine, when nested
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        static void* operator new(std::size_t size) { return detail::takeRoutineFrame(size); }
        static void operator delete(void* frame, std::size_t size) { detail::giveRoutineFrame(frame, size); }
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle handle() const { return handle_; }
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

    // Awaiting a routine from another one runs it nested, then continues.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    coro::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

// Book-keeping of one started routine, shared by its nested frames.
struct RoutineState {
    std::uint64_t id = 0;
    Component* owner = nullptr;
    RoutineState* prevOwned = nullptr;   // the owner's other live routines, so stopping
    RoutineState* nextOwned = nullptr;   // them touches only its own
    Routine::Handle root;
    Routine::Handle leaf;          // the innermost frame, the one to resume
    WaitKind wait = WaitKind::None;
    double until = 0.0;            // game or real seconds, by `wait`
    // While resumed from a timed wait: that wait and its end, from which a next wait on the
    // same clock counts.
    WaitKind resumedFrom = WaitKind::None;
    double resumedUntil = 0.0;
    std::function<bool()> condition;
    std::uint64_t suspendedFrame = 0;
    bool done = false;
    bool failed = false;
    bool stopRequested = false;
    bool running = false;
};

namespace detail {
// Records the wait of the routine that is suspending (implemented by the engine's scheduler).
void suspendRoutine(Routine::Handle h, WaitKind kind, double amount, std::function<bool()> cond);
}

template <WaitKind K> struct SimpleWait {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::suspendRoutine(h, K, 0.0, {}); }
    void await_resume() const noexcept {}
};

// Resume in the next frame, after update().
using WaitNextFrame = SimpleWait<WaitKind::NextFrame>;
// Resume at the end of this frame, after rendering.
using WaitEndOfFrame = SimpleWait<WaitKind::EndOfFrame>;
// Resume after the next physics step.
using WaitFixedStep = SimpleWait<WaitKind::FixedStep>;

// Resume in the first frame at or past the end of this many seconds of game time (scaled).
// A wait that directly follows another on the same clock counts from the end of that one,
// not from the late frame that ended it, so a loop of waits keeps its phase:
//
//     for (;;) { co_await WaitSeconds{0.25f}; step(); }   // N periods give N steps
//
// A loop whose period is shorter than a frame steps once a frame and drops the rest.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::suspendRoutine(h, WaitKind::Seconds, seconds, {}); }
    void await_resume() const noexcept {}
};

// As WaitSeconds, on real (unscaled) time.
struct WaitSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::suspendRoutine(h, WaitKind::RealSeconds, seconds, {}); }
    void await_resume() const noexcept {}
};

// Resume in the first frame (after update()) where the condition holds.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const { detail::suspendRoutine(h, WaitKind::Until, 0.0, condition); }
    void await_resume() const noexcept {}
};

// Identifies a started routine for stopRoutine(); an empty handle stops nothing.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace sextet
