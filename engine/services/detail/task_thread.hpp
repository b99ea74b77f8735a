#pragma once
// One worker thread running posted tasks in order of their due time (then of posting), the way
// an outside SDK runs its network work. Tasks still waiting when it stops are dropped. Without
// threads (Threading::available()) the due tasks run on the main thread between frames. Tests
// may have them run on frames instead (setOnFramesForTests): due on the engine's clock (the
// fixed one when headless) and run at the start of each frame, so a test counts frames where
// it would wait for real time.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sextet::detail {

class TaskThread {
public:
    explicit TaskThread(std::string name);
    ~TaskThread();
    TaskThread(const TaskThread&) = delete;
    TaskThread& operator=(const TaskThread&) = delete;

    // Runs `task` on the worker after `delaySeconds` of real time. Refused once stopped.
    void post(std::function<void()> task, double delaySeconds = 0);
    // Drops waiting tasks, lets a running one finish, joins. Safe to call twice.
    void stop();
    bool onWorker() const;
    // Runs the due tasks now where there is no worker thread (a flush cannot wait for a
    // thread that is not there); a task they post waits for the next turn. False, doing
    // nothing, with a thread.
    bool runDueNow();
    // On frames: the services call this at the start of each frame.
    void frameStart();

    // Chosen as each runner starts; set before the engine whose services use it.
    static void setOnFramesForTests(bool onFrames);

private:
    enum class Mode { Thread, Slices, Frames };
    using Clock = std::chrono::steady_clock;
    struct Task {
        Clock::time_point due;
        std::uint64_t order;
        std::function<void()> run;
    };
    void loop();
    void runDue(std::chrono::milliseconds budget);
    Clock::time_point now() const;

    std::string name_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Task> tasks_;   // a min-heap on (due, order)
    std::uint64_t posted_ = 0;
    bool stopping_ = false;
    Mode mode_ = Mode::Thread;
    std::uint64_t slice_ = 0;   // the between-frames slice, without a thread
    bool inTask_ = false;
    std::thread thread_;
};

}  // namespace sextet::detail
