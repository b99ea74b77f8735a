#include "engine/core/engine.hpp"

#include <algorithm>
#include <cassert>

#include "engine/core/detail/engine_internals.hpp"
#include "engine/core/main_thread.hpp"
#include "engine/core/prefetch.hpp"
#include "engine/core/random.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/time.hpp"

namespace sextet {
namespace {
Engine* current = nullptr;
}

Engine::Engine(EngineOptions options)
    : options_(options), clock_(std::make_unique<Clock>()), internals_(std::make_unique<Internals>()),
      scene_(std::make_unique<Scene>("")) {
    assert(!current && "one Engine at a time");
    current = this;
    Random::initState(options_.seed);
    Application::clearQuitRequest();
    internals_->prepareRoutines();
}

Engine::~Engine() {
    unloadScene();
    for (auto& st : internals_->routines) internals_->destroyRoutine(*st);
    internals_->routines.clear();
    // Systems go in reverse order of creation: later ones may depend on earlier ones.
    while (!systems_.empty()) systems_.pop_back();
    // Work posted for this engine (by threads its systems have now joined) must not reach the next.
    MainThread::discardPending();
    current = nullptr;
}

Engine& Engine::get() {
    assert(current && "no Engine is running");
    return *current;
}

bool Engine::exists() { return current != nullptr; }

void Engine::addSystem(std::unique_ptr<System> s) {
    systems_.push_back(std::move(s));
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](const auto& a, const auto& b) { return a->order() < b->order(); });
}

void Engine::setWallClock(std::function<std::chrono::system_clock::time_point()> clock) {
    clock_->wallClock = std::move(clock);
}

bool Engine::boot(const std::string& sceneName) {
    if (!SceneManager::isRegistered(sceneName)) {
        Log::error("scene '", sceneName, "' is not registered");
        return false;
    }
    unloadScene();
    buildScene(sceneName);
    return true;
}

void Engine::frame() { frame(options_.fixedFrameTime); }

void Engine::frame(double unscaledDelta) {
    Clock& c = *clock_;
    c.frameCount++;
    frameCount_ = c.frameCount;
    c.realtime += unscaledDelta;
    c.unscaledDeltaTime = std::min(unscaledDelta, static_cast<double>(Time::kMaximumDeltaTime));
    c.deltaTime = c.unscaledDeltaTime * c.timeScale;
    c.unscaledTime += c.unscaledDeltaTime;
    c.time += c.deltaTime;

    // 1. input, then work handed over from other threads
    eachSystem([](System& s) { s.frameStart(); });
    MainThread::drain();
    // 2. physics
    runFixedSteps(c.deltaTime);
    // 3. pointer on colliders
    eachSystem([](System& s) { s.pointerEvents(); });
    // 4. update
    runStarts();
    dispatch(FrameHook::update, &Component::update);
    // 5. routines
    internals_->resumePass(false, false);
    // 6. late update, rendering, end of frame
    dispatch(FrameHook::lateUpdate, &Component::lateUpdate);
    eachSystem([](System& s) { s.render(); });
    internals_->resumePass(true, false);
    // 7. removals and scene load
    processDestroyQueue();
    loadPendingScene();
    eachSystem([](System& s) { s.frameEnd(); });
}

void Engine::runFixedSteps(double scaledDelta) {
    Clock& c = *clock_;
    c.accumulator += scaledDelta;
    // A tiny tolerance keeps 0.02 steps from drifting a frame late through rounding.
    while (c.accumulator + 1e-9 >= c.fixedDeltaTime && c.fixedDeltaTime > 0) {
        c.accumulator -= c.fixedDeltaTime;
        c.fixedTime += c.fixedDeltaTime;
        c.inFixedStep = true;
        runStarts();
        dispatch(FrameHook::fixedUpdate, &Component::fixedUpdate);
        eachSystem([&](System& s) { s.physicsStep(static_cast<float>(c.fixedDeltaTime)); });
        internals_->resumePass(false, true);
        c.inFixedStep = false;
    }
}

void Engine::runStarts() {
    auto& pending = internals_->pendingStart;
    if (pending.empty()) return;
    internals_->compactStarts();
    // start() may enable components; those join the next pass.
    const std::size_t count = pending.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* comp = pending[i];
        if (!comp) continue;   // disabled by an earlier start()
        pending[i] = nullptr;
        CoreAccess::startSlot(*comp) = -1;
        if (comp->isDestroying() || CoreAccess::started(*comp)) continue;
        CoreAccess::started(*comp) = true;
        guarded(*comp, "start", [&] { CoreAccess::start(*comp); });
    }
    internals_->compactStarts();
}

void Engine::dispatch(FrameHook hook, void (Component::*call)()) {
    auto& list = internals_->hooks[static_cast<int>(hook)];
    auto& hookless = internals_->hookless;
    list.forEach([&](Component& comp) {
        // Members are enabled on active objects (they leave the list on disable), so only a
        // pending destroy is left to check, without a look at the object.
        if (!CoreAccess::started(comp) || comp.isDestroying()) return;
        assert(comp.isActiveAndEnabled());
        guarded(comp, "frame callback", [&] { (comp.*call)(); });
        if (!CoreAccess::overrides(comp, hook)) hookless.push_back(&comp);
    }, [](Component& soon) {
        prefetchBytes(&soon.transform(), 2 * kCacheLine);   // most frame callbacks read their transform
    });
    // Taken off after the walk, so finding them does not make the walk copy the list.
    for (Component* comp : hookless) list.remove(CoreAccess::hookSlot(*comp, hook));
    hookless.clear();
}

void Engine::applicationPause(bool paused) {
    eachSystem([&](System& s) { s.applicationPause(paused); });
    components_.forEach([&](Component& comp) {
        if (comp.isActiveAndEnabled()) guarded(comp, "onApplicationPause", [&] { CoreAccess::pause(comp, paused); });
    });
}

void Engine::applicationQuit() {
    components_.forEach([&](Component& comp) {
        if (comp.isActiveAndEnabled()) guarded(comp, "onApplicationQuit", [&] { CoreAccess::quit(comp); });
    });
    eachSystem([](System& s) { s.applicationQuit(); });
}

}  // namespace sextet
