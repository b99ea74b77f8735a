#pragma once
// Boots the runtime headless for a test: a temporary data folder, a fixed frame time and seed,
// scripted input, captured log lines. One Harness at a time (one Engine at a time).
//
//     Harness h;
//     register_numora_scenes();
//     h.loadScene("Game_Numora");
//     h.key(Key::Left);
//     h.step(10);
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/core.hpp"
#include "engine/input/input.hpp"

namespace sextet::test {

struct HarnessOptions {
    std::uint64_t seed = 7;
    double frameTime = 1.0 / 60.0;
    int screenWidth = 1080;
    int screenHeight = 1920;
    bool quietLog = true;   // keep stderr clean; lines are still captured
    // False runs the engine as a window would (without opening one): what a window does in
    // the background, such as synthesising sound clips, happens in the background.
    bool headless = true;
    // True gives the services' tasks (the advert SDK, analytics) their worker threads, in real
    // time, as in the app; by default they run at the start of each frame on the fixed clock.
    bool serviceThreads = false;
};

class Harness {
public:
    explicit Harness(HarnessOptions options = {});
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    Engine& engine() { return *engine_; }
    const std::string& dataDir() const { return dataDir_; }
    Log::Capture& log() { return *log_; }

    // Boots the scene at once (no frame needed); false if it is not registered.
    bool loadScene(const std::string& name);
    void step(int frames = 1);
    void stepSeconds(double seconds);   // whole frames covering at least that much game time
    // Frames until the condition holds (true) or the limit passes (false).
    template <class F> bool stepUntil(F&& condition, int maxFrames = 6000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) return true;
            step();
        }
        return condition();
    }
    std::string sceneName() const { return SceneManager::activeSceneName(); }

    // Scripted input; each call lands in the next frame. Positions in screen pixels.
    void press(Vec2 pos, int finger = 0);
    void move(Vec2 pos, int finger = 0);
    void release(Vec2 pos, int finger = 0);
    void tap(Vec2 pos, int finger = 0);                     // press, one frame, release, one frame
    void drag(Vec2 from, Vec2 to, int frames = 6, int finger = 0);   // ends with the release
    void keyDown(Key k);
    void keyUp(Key k);
    void key(Key k);                                         // down, one frame, up, one frame

    GameObject* find(const std::string& nameOrPath) const { return GameObject::find(nameOrPath); }
    // The first component of that type in the active scene, inactive objects included.
    template <class T> T* findComponent() const {
        for (auto& o : SceneManager::activeScene().objects())
            if (auto* c = o->getComponent<T>()) return c;
        return nullptr;
    }
    // Any object of the scene by name, active or not.
    GameObject* findAny(const std::string& name) const;

private:
    std::unique_ptr<Log::Capture> log_;
    std::string dataDir_;
    std::unique_ptr<Engine> engine_;
};

// Frames until the condition holds, for work on other threads that takes real time (the
// services given their threads): false once `limitSeconds` of real time have passed.
template <class F> bool stepUntilRealTime(Harness& h, F&& condition, double limitSeconds = 10) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        h.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A fresh empty folder under the system temp folder, removed by the Harness that made it.
std::string makeTempDir(const std::string& prefix);

}  // namespace sextet::test
