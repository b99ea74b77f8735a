// Steady play allocates nothing per frame in the core: hooks, the start queue and components
// waiting inactive. Counts the main thread's allocations with a replaced operator new (not
// under the sanitizers, which bring their own).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "tests/core/recorder.hpp"
#include "tests/harness/harness.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define SEXTET_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SEXTET_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef SEXTET_COUNT_ALLOCATIONS
#define SEXTET_COUNT_ALLOCATIONS 1
#endif

namespace {
thread_local bool counting = false;
std::atomic<long> allocations{0};
}  // namespace

#if SEXTET_COUNT_ALLOCATIONS
void* operator new(std::size_t n) {
    if (counting) ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

using namespace sextet;
using namespace sextet::test;

namespace {

long allocationsDuring(Harness& h, int frames) {
    allocations = 0;
    counting = true;
    h.step(frames);
    counting = false;
    return allocations.load();
}

class Quiet : public Recorder {
public:
    Quiet() { logFrames = false; }
    Routine ticks() {
        for (;;) {
            co_await WaitNextFrame{};
            co_await WaitSeconds{0.05f};
            co_await WaitFixedStep{};
            co_await WaitEndOfFrame{};
        }
    }
};

TEST(SteadyFrame, FramesAllocateNothingOnceEveryoneHasStarted) {
    if (!SEXTET_COUNT_ALLOCATIONS) GTEST_SKIP() << "allocations are not counted under the sanitizers";
    Harness h;
    for (int i = 0; i < 50; ++i) {
        auto& q = GameObject::create("busy").addComponent<Quiet>();
        q.startRoutine(q.ticks());
    }
    for (int i = 0; i < 50; ++i) GameObject::create("idle").addComponent<Component>();
    // Never started: an inactive object and a disabled component, waiting for many frames.
    for (int i = 0; i < 50; ++i) {
        auto& off = GameObject::create("off");
        off.setActive(false);
        off.addComponent<Quiet>();
        GameObject::create("disabled").addComponent<Quiet>().setEnabled(false);
    }
    h.step(3);
    journal().clear();
    EXPECT_EQ(allocationsDuring(h, 30), 0);
}

// A pooled object's behaviour: frame hooks and enable/disable, nothing logged.
class Pooled : public Component {
public:
    int updates = 0, enables = 0;

protected:
    void onEnable() override { ++enables; }
    void update() override { ++updates; }
    void lateUpdate() override { ++updates; }
};

// Hides one object and shows another every frame, as a pool does.
class Toggler : public Component {
public:
    std::vector<GameObject*> pool;
    std::size_t next = 0;

protected:
    void update() override {
        pool[next % pool.size()]->setActive(false);
        pool[(next + pool.size() / 2) % pool.size()]->setActive(true);
        ++next;
    }
};

TEST(SteadyFrame, PoolTogglesAllocateNothing) {
    if (!SEXTET_COUNT_ALLOCATIONS) GTEST_SKIP() << "allocations are not counted under the sanitizers";
    Harness h;
    auto& toggler = GameObject::create("pool").addComponent<Toggler>();
    for (int i = 0; i < 40; ++i) {
        auto& go = GameObject::create("item");
        go.addComponent<Pooled>();
        toggler.pool.push_back(&go);
        if (i % 2) go.setActive(false);
    }
    h.step(toggler.pool.size() + 2);   // every item toggled once: lists at their full size
    EXPECT_EQ(allocationsDuring(h, 30), 0);
    EXPECT_GT(toggler.pool.back()->getComponent<Pooled>()->enables, 1);
}

// Objects made hidden and shown for the first time in the middle of play, as a pool's copies
// are: the lists they join had their room made as they were made.
TEST(SteadyFrame, ObjectsShownForTheFirstTimeAllocateNothing) {
    if (!SEXTET_COUNT_ALLOCATIONS) GTEST_SKIP() << "allocations are not counted under the sanitizers";
    Harness h;
    std::vector<GameObject*> hidden;
    for (int i = 0; i < 40; ++i) {
        auto& go = GameObject::create("item");
        go.setActive(false);
        go.addComponent<Pooled>();
        hidden.push_back(&go);
    }
    h.step(3);
    allocations = 0;
    counting = true;
    for (GameObject* go : hidden) {
        go->setActive(true);
        h.step();
    }
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_EQ(hidden.back()->getComponent<Pooled>()->enables, 1);
}

// A routine of a kind that never ran before, started in the middle of play: its frame and its
// record come from what the engine keeps for routines.
class Starter : public Component {
public:
    int finished = 0;
    Routine once() {
        co_await WaitNextFrame{};
        ++finished;
    }
};

TEST(SteadyFrame, RoutinesStartedInPlayAllocateNothing) {
    if (!SEXTET_COUNT_ALLOCATIONS) GTEST_SKIP() << "allocations are not counted under the sanitizers";
    Harness h;
    auto& s = GameObject::create("starter").addComponent<Starter>();
    h.step(3);
    allocations = 0;
    counting = true;
    for (int i = 0; i < 20; ++i) {
        s.startRoutine(s.once());
        h.step();
    }
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_GE(s.finished, 19);
}

}  // namespace
