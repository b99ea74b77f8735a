/*
 * Collects callbacks from any thread under a mutex and runs them in posting order when drained.
 */
#include "engine/core/main_thread.hpp"

#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/guarded_call.hpp"
#include "engine/core/log.hpp"

namespace sextet {
namespace {
std::mutex queueMutex;
std::vector<std::function<void()>> queue;
const std::thread::id mainId = std::this_thread::get_id();   // the thread that loads the program
}  // namespace

void MainThread::post(std::function<void()> work) {
    std::lock_guard lock(queueMutex);
    queue.push_back(std::move(work));
}

bool MainThread::isMainThread() { return std::this_thread::get_id() == mainId; }

void MainThread::drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(queueMutex);
        // Taking the whole queue lets tasks run without the lock, so a task may call post(); what
        // it posts waits for the next drain.
        batch.swap(queue);
    }
    for (auto& work : batch) {
        guardedCall(work, "main-thread task");
    }
}

}  // namespace sextet

namespace sextet {

void MainThread::discardPending() {
    // Declared outside the locked block so that the callbacks, and whatever they captured, are
    // destroyed after the mutex is released.
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard lock(queueMutex);
        dropped.swap(queue);
    }
}

}  // namespace sextet
