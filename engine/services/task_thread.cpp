/*
 * Runs posted tasks one at a time, earliest due first and in posting order when due together.
 * post() puts them on a heap, from which loop() takes them on a worker thread, or runDue() takes
 * them between frames when there is none. The constructor chooses the way once, and stop() ends it
 * for good.
 */
#include "engine/core/guarded_call.hpp"
#include "engine/services/detail/task_thread.hpp"

#include <algorithm>
#include <exception>

#include "engine/core/log.hpp"
#include "engine/core/threading.hpp"
#include "engine/core/time.hpp"

namespace sextet::detail {
namespace {
// The standard heap keeps its largest element in front, so "later" as the ordering puts the
// earliest there: of tasks due at 5 and 3, the one at 3.
bool later(const auto& a, const auto& b) { return a.due != b.due ? a.due > b.due : a.order > b.order; }
bool onFrames = false;
// Tested by equality before any comparison of durations, because converting this value to a finer
// clock unit would overflow.
constexpr auto kNoBudget = std::chrono::milliseconds::max();
}  // namespace

void TaskThread::setOnFramesForTests(bool frames) { onFrames = frames; }

TaskThread::TaskThread(std::string name) : name_(std::move(name)) {
    if (onFrames) {
        mode_ = Mode::Frames;
    } else if (Threading::available()) {
        thread_ = std::thread([this] { loop(); });
    } else {
        mode_ = Mode::Slices;
        // A few milliseconds at most between frames; the rest wait for the next one.
        slice_ = Threading::addSlice([this] { runDue(std::chrono::milliseconds(2)); });
    }
}

bool TaskThread::onWorker() const {
    if (mode_ != Mode::Thread) return inTask_;
    return std::this_thread::get_id() == thread_.get_id();
}

// Frames mode measures delays in the engine's time rather than the system clock.
TaskThread::Clock::time_point TaskThread::now() const {
    if (mode_ != Mode::Frames) return Clock::now();
    return Clock::time_point(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(Time::realtimeSinceStartup())));
}

void TaskThread::frameStart() {
    if (mode_ == Mode::Frames) runDue(kNoBudget);
}

// False means a worker thread runs the tasks. Called from inside a task it runs nothing, so tasks
// never nest, yet still returns true.
bool TaskThread::runDueNow() {
    if (mode_ == Mode::Thread) return false;
    if (!inTask_) runDue(kNoBudget);
    return true;
}

// Without a thread: the tasks due now and posted before this turn, within the budget.
void TaskThread::runDue(std::chrono::milliseconds budget) {
    const auto start = Clock::now();
    // A task that posts itself again without delay gets a number at or above this one and waits
    // for the next turn, so the loop ends.
    const std::uint64_t postedBefore = posted_;
    while (!stopping_ && !tasks_.empty() && tasks_.front().due <= now() && tasks_.front().order < postedBefore &&
           (budget == kNoBudget || Clock::now() - start < budget)) {
        std::pop_heap(tasks_.begin(), tasks_.end(), [](const Task& a, const Task& b) { return later(a, b); });
        // Taken off the heap before it runs, as the task may post() and move the storage.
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
        tasks_.push_back({now() + delay, posted_++, std::move(task)});
        std::push_heap(tasks_.begin(), tasks_.end(), [](const Task& a, const Task& b) { return later(a, b); });
    }
    wake_.notify_one();
}

// Drops waiting tasks but lets a running one finish, and the join waits for it. A worker calling
// this skips the join, since a thread cannot join itself.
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
        // Unlocked during the task, so it and other threads can post() meanwhile.
        lock.unlock();
        guardedCall(task.run, name_, ": task");
        lock.lock();
    }
}

}  // namespace sextet::detail
