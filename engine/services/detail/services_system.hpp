#pragma once
// The services' share of the running engine: the SDK threads (joined when the engine ends, so
// no service thread outlives it) and the overlays, which take the pointer before the widgets.
#include <cstdint>
#include <functional>

#include "engine/core/engine.hpp"
#include "engine/services/detail/leaderboard_link.hpp"
#include "engine/services/detail/overlays.hpp"
#include "engine/services/detail/task_thread.hpp"

namespace sextet::detail {

class ServicesSystem final : public System {
public:
    ServicesSystem();
    ~ServicesSystem() override;

    // After input is sampled and before the widgets, so an overlay sees a press first and the
    // widgets under it do not.
    int order() const override { return SystemPhase::kServices; }
    void frameStart() override;
    void render() override;

    TaskThread& advertThread() { return adverts_; }
    TaskThread& analyticsThread() { return analytics_; }
    TaskThread& leaderboardThread() { return leaderboardTasks_; }
    LeaderboardLink& leaderboardLink() { return link_; }
    AdvertOverlay& advertOverlay() { return advert_; }
    LeaderboardOverlay& leaderboardOverlay() { return leaderboard_; }
    Toast& toast() { return toast_; }

private:
    TaskThread adverts_{"adverts"};
    TaskThread analytics_{"analytics"};
    LeaderboardLink link_;   // before its thread: the thread ends first
    TaskThread leaderboardTasks_{"leaderboard"};
    AdvertOverlay advert_;
    LeaderboardOverlay leaderboard_;
    Toast toast_;
    bool tookPointer_ = false;   // an overlay set Input's over-widget flag
};

// The running engine's services (created on first use); null with an error line when no
// engine runs.
ServicesSystem* services();
// Runs `work` on the main thread at the start of the next frame, unless the engine that was
// running when it was posted has ended by then.
void postToMainThread(std::function<void()> work);

}  // namespace sextet::detail
