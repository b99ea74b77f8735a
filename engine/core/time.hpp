#pragma once
// The engine's clocks, read by components. Headless runs advance by a fixed frame time.
#include <chrono>

namespace sextet {

class Time {
public:
    static float time();                    // scaled seconds since start, at the frame start
    static float deltaTime();               // scaled; equals fixedDeltaTime() inside fixedUpdate
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float realtimeSinceStartup();    // real seconds (the fixed clock when headless)
    static float fixedTime();
    static float fixedDeltaTime();
    static void setFixedDeltaTime(float seconds);
    static float timeScale();
    static void setTimeScale(float scale);
    static int frameCount();
    static bool inFixedStep();
    // Wall-clock date and time; tests inject their own clock through Engine::setWallClock.
    static std::chrono::system_clock::time_point now();

    static constexpr float kMaximumDeltaTime = 0.3333f;
};

}  // namespace sextet
