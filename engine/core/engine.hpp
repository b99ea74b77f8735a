#pragma once
// The frame loop. One Engine exists at a time; modules plug into the frame through Systems.
//
// Frame order:
//  1. systems' frameStart() (input sampling), then MainThread work
//  2. fixed steps of scaled time: pending start(), fixedUpdate(), systems' physicsStep(),
//     routines waiting for the physics step
//  3. systems' pointerEvents()
//  4. pending start(), update()
//  5. routines: next frame, seconds, real seconds, conditions
//  6. lateUpdate(), systems' render(), end-of-frame routines
//  7. destroyed objects removed, then a requested scene load; systems' frameEnd()
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/scene.hpp"

namespace sextet {

// Where a system runs within each hook, lowest first; every system names its phase here.
namespace SystemPhase {
inline constexpr int kSampleInput = -100;   // input is read before anything looks at it
inline constexpr int kHoldKeys = -90;       // a card that keeps the scene from hearing keys
inline constexpr int kServices = -50;       // service overlays take their presses and keys
inline constexpr int kDefault = 0;
inline constexpr int kRender = 100;         // the scene is drawn
inline constexpr int kWidgets = 200;        // widgets over the scene
inline constexpr int kMixAudio = 900;       // after every sound the frame started
inline constexpr int kPresent = 1000;       // the finished picture goes to the window
}  // namespace SystemPhase

class System {
public:
    virtual ~System() = default;
    virtual int order() const { return SystemPhase::kDefault; }   // lower runs first within each hook
    virtual void frameStart() {}
    virtual void physicsStep(float /*dt*/) {}
    virtual void pointerEvents() {}
    virtual void render() {}
    virtual void frameEnd() {}
    virtual void sceneWillUnload(Scene&) {}
    virtual void sceneWillLoad(const std::string& /*name*/) {}   // before the builder runs
    virtual void sceneLoaded(Scene&) {}
    virtual void applicationPause(bool /*paused*/) {}
    virtual void applicationQuit() {}
};

struct EngineOptions {
    bool headless = true;
    double fixedFrameTime = 1.0 / 60.0;   // frame time of frame() without an argument
    std::uint64_t seed = 1;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& get();          // the running engine; asserts that one exists
    static bool exists();

    const EngineOptions& options() const { return options_; }

    // Loads the first scene immediately (no frame needed). False if the name is unknown.
    bool boot(const std::string& sceneName);
    // One frame: the fixed frame time when headless, or the given real seconds.
    void frame();
    void frame(double unscaledDelta);

    // Systems are created on first use and live as long as the engine.
    template <class S> S& system() {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<S*>(s.get())) return *t;
        auto owned = std::make_unique<S>();
        S& ref = *owned;
        addSystem(std::move(owned));
        return ref;
    }
    template <class S> S* findSystem() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<S*>(s.get())) return t;
        return nullptr;
    }
    void addSystem(std::unique_ptr<System> s);

    void applicationPause(bool paused);
    void applicationQuit();

    void setWallClock(std::function<std::chrono::system_clock::time_point()> clock);

    // Every live component (for engine modules and tests); order is not kept.
    const Registry<Component>& components() const { return components_; }
    Scene& activeScene() { return *scene_; }
    std::uint64_t frameIndex() const { return frameCount_; }

    struct Clock;
    Clock& clock() { return *clock_; }

    // Internal plumbing used by the core's own classes.
    struct Internals;
    Internals& internals() { return *internals_; }

private:
    friend class GameObject;
    friend class Component;
    friend class Object;
    friend class SceneManager;
    friend void detail::suspendRoutine(Routine::Handle, WaitKind, double, std::function<bool()>);

    void runFixedSteps(double scaledDelta);
    void runStarts();
    void dispatch(FrameHook hook, void (Component::*call)());
    void processDestroyQueue();
    void releaseObjects(const std::vector<GameObject*>& objects);
    void loadPendingScene();
    void buildScene(const std::string& name);
    void unloadScene();
    template <class F> void eachSystem(F&& f) {
        // Index loop: a hook may create another system.
        for (std::size_t i = 0; i < systems_.size(); ++i) f(*systems_[i]);
    }

    EngineOptions options_;
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<Internals> internals_;
    std::vector<std::unique_ptr<System>> systems_;
    Registry<Component> components_;
    std::unique_ptr<Scene> scene_;
    std::uint64_t frameCount_ = 0;
};

}  // namespace sextet
