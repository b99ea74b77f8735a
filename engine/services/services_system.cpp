#include "engine/services/detail/services_system.hpp"

#include "engine/core/log.hpp"
#include "engine/core/main_thread.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"

namespace sextet::detail {

ServicesSystem::ServicesSystem() = default;

ServicesSystem::~ServicesSystem() {
    adverts_.stop();
    analytics_.stop();
    link_.cancel();   // a call waiting on a slow server ends now rather than at its timeout
    leaderboardTasks_.stop();
}

void ServicesSystem::frameStart() {
    adverts_.frameStart();
    analytics_.frameStart();
    const double dt = Time::unscaledDeltaTime();
    toast_.frame(dt);
    const bool modal = advert_.visible() || leaderboard_.visible();
    if (!modal && tookPointer_) {
        // The overlay is gone: a new press belongs to the scene again, while a press that
        // began on the overlay stays swallowed until it ends.
        tookPointer_ = false;
        if (Input::getMouseButtonDown(0) || !Input::getMouseButton(0)) Input::setPointerOverWidget(false);
    }
    if (!modal) return;
    Input::setPointerOverWidget(true);
    tookPointer_ = true;
    // One modal overlay at a time: the advert covers the leaderboard.
    if (advert_.visible()) advert_.frame(dt);
    else leaderboard_.frame();
    // Every key belongs to the overlay while it is up (the back key, Enter and Space close
    // the leaderboard): the scene below sees no press or release, so a key cannot leave the
    // scene from under a video (a press that began before it opened does end).
    for (int k = 0; k < static_cast<int>(Key::Count); ++k) Input::consumeKey(static_cast<Key>(k));
}

void ServicesSystem::render() {
    if (advert_.visible()) advert_.draw();
    else if (leaderboard_.visible()) leaderboard_.draw();
    if (toast_.visible()) toast_.draw();
}

ServicesSystem* services() {
    if (!Engine::exists()) {
        Log::error("services: no engine is running");
        return nullptr;
    }
    return &Engine::get().system<ServicesSystem>();
}

void postToMainThread(std::function<void()> work) {
    // The system's end joins the worker threads; the engine then drops whatever they left
    // queued, so make sure this engine has one.
    if (Engine::exists() && MainThread::isMainThread()) Engine::get().system<ServicesSystem>();
    MainThread::post(std::move(work));
}

}  // namespace sextet::detail
