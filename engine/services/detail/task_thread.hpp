#pragma once
// One worker thread running posted tasks in order of their due time (then of posting), the way
// an outside SDK runs its network work. Tasks still waiting when it stops are dropped. Without
// threads (Threading::available()) the due tasks run on the main thread between frames.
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

private:
    using Clock = std::chrono::steady_clock;
    struct Task {
        Clock::time_point due;
        std::uint64_t order;
        std::function<void()> run;
    };
    void loop();
    void runDue();

    std::string name_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Task> tasks_;   // a min-heap on (due, order)
    std::uint64_t posted_ = 0;
    bool stopping_ = false;
    std::uint64_t slice_ = 0;   // the between-frames slice, without a thread
    bool inTask_ = false;
    std::thread thread_;
};

}  // namespace sextet::detail
