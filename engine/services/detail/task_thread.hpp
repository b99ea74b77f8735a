#pragma once
// One worker thread running posted tasks in order of their due time (then of posting), the way
// an outside SDK runs its network work. Tasks still waiting when it stops are dropped.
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
    bool onWorker() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
    using Clock = std::chrono::steady_clock;
    struct Task {
        Clock::time_point due;
        std::uint64_t order;
        std::function<void()> run;
    };
    void loop();

    std::string name_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Task> tasks_;   // a min-heap on (due, order)
    std::uint64_t posted_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace sextet::detail
