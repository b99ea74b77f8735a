#include "engine/core/guarded_call.hpp"
#include "engine/services/detail/task_thread.hpp"

#include <algorithm>
#include <exception>

#include "engine/core/log.hpp"
#include "engine/core/threading.hpp"

namespace sextet::detail {
namespace {
bool later(const auto& a, const auto& b) { return a.due != b.due ? a.due > b.due : a.order > b.order; }
}  // namespace

TaskThread::TaskThread(std::string name) : name_(std::move(name)) {
    if (Threading::available()) thread_ = std::thread([this] { loop(); });
    else slice_ = Threading::addSlice([this] { runDue(); });
}

bool TaskThread::onWorker() const {
    if (slice_ != 0) return inTask_;
    return std::this_thread::get_id() == thread_.get_id();
}

// Without a thread: the tasks that are due, between frames, for a few milliseconds at most
// (the rest wait for the next frame).
void TaskThread::runDue() {
    constexpr auto kBudget = std::chrono::milliseconds(2);
    const auto start = Clock::now();
    while (!stopping_ && !tasks_.empty() && tasks_.front().due <= Clock::now() && Clock::now() - start < kBudget) {
        std::pop_heap(tasks_.begin(), tasks_.end(), [](const Task& a, const Task& b) { return later(a, b); });
        Task task = std::move(tasks_.back());
        tasks_.pop_back();
        inTask_ = true;
        guardedCall(task.run, name_, ": task");
        inTask_ = false;
    }
}

TaskThread::~TaskThread() { stop(); }

void TaskThread::post(std::function<void()> task, double delaySeconds) {
    const auto delay = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(std::max(0.0, delaySeconds)));
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        tasks_.push_back({Clock::now() + delay, posted_++, std::move(task)});
        std::push_heap(tasks_.begin(), tasks_.end(), [](const Task& a, const Task& b) { return later(a, b); });
    }
    wake_.notify_one();
}

void TaskThread::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        tasks_.clear();
    }
    wake_.notify_one();
    if (slice_ != 0) {
        Threading::removeSlice(slice_);
        slice_ = 0;
    }
    if (thread_.joinable() && std::this_thread::get_id() != thread_.get_id()) thread_.join();
}

void TaskThread::loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (stopping_) return;
        if (tasks_.empty()) {
            wake_.wait(lock);
            continue;
        }
        // A copy: wait_until reads the time again after waking, when a post() may have moved
        // the heap's storage.
        const Clock::time_point due = tasks_.front().due;
        if (Clock::now() < due) {
            wake_.wait_until(lock, due);
            continue;
        }
        std::pop_heap(tasks_.begin(), tasks_.end(), [](const Task& a, const Task& b) { return later(a, b); });
        Task task = std::move(tasks_.back());
        tasks_.pop_back();
        lock.unlock();
        guardedCall(task.run, name_, ": task");
        lock.lock();
    }
}

}  // namespace sextet::detail
