#include "engine/core/engine.hpp"

#include <algorithm>
#include <cassert>

#include "engine/core/engine_internals.hpp"
#include "engine/core/main_thread.hpp"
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
    Mathf::deltaTimeSource = [] { return Time::deltaTime(); };
}

Engine::~Engine() {
    unloadScene();
    for (auto& st : internals_->routines) internals_->destroyRoutine(*st);
    internals_->routines.clear();
    // Systems go in reverse order of creation: later ones may depend on earlier ones.
    while (!systems_.empty()) systems_.pop_back();
    // Work posted for this engine (by threads its systems have now joined) must not reach the next.
    MainThread::discardPending();
    Mathf::deltaTimeSource = [] { return 1.0f / 60.0f; };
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
    dispatch(&Component::update);
    // 5. routines
    internals_->resumePass(false, false);
    // 6. late update, rendering, end of frame
    dispatch(&Component::lateUpdate);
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
        dispatch(&Component::fixedUpdate);
        eachSystem([&](System& s) { s.physicsStep(static_cast<float>(c.fixedDeltaTime)); });
        internals_->resumePass(false, true);
        c.inFixedStep = false;
    }
}

void Engine::runStarts() {
    auto& pending = internals_->pendingStart;
    if (pending.empty()) return;
    // start() may create components; those join the next round.
    std::vector<Component*> batch;
    batch.swap(pending);
    std::vector<Component*> keep;
    for (Component* comp : batch) {
        if (comp->isDestroying() || CoreAccess::started(*comp)) continue;
        if (!comp->isActiveAndEnabled() || !CoreAccess::awoken(*comp)) {
            keep.push_back(comp);
            continue;
        }
        CoreAccess::started(*comp) = true;
        guarded(*comp, "start", [&] { CoreAccess::start(*comp); });
    }
    pending.insert(pending.begin(), keep.begin(), keep.end());
}

void Engine::dispatch(void (Component::*hook)()) {
    if (internals_->componentsDirty) {
        std::erase(components_, nullptr);
        internals_->componentsDirty = false;
    }
    snapshot_.assign(components_.begin(), components_.end());
    for (Component* comp : snapshot_) {
        if (!comp || !CoreAccess::started(*comp) || !comp->isActiveAndEnabled()) continue;
        guarded(*comp, "frame callback", [&] { (comp->*hook)(); });
    }
}

void Engine::applicationPause(bool paused) {
    eachSystem([&](System& s) { s.applicationPause(paused); });
    snapshot_.assign(components_.begin(), components_.end());
    for (Component* comp : snapshot_)
        if (comp && comp->isActiveAndEnabled())
            guarded(*comp, "onApplicationPause", [&] { CoreAccess::pause(*comp, paused); });
}

void Engine::applicationQuit() {
    snapshot_.assign(components_.begin(), components_.end());
    for (Component* comp : snapshot_)
        if (comp && comp->isActiveAndEnabled())
            guarded(*comp, "onApplicationQuit", [&] { CoreAccess::quit(*comp); });
    eachSystem([](System& s) { s.applicationQuit(); });
}

}  // namespace sextet
