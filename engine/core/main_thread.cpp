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
// The batch being run, kept with the queue's buffer for the next one: posting and draining
// every frame reuse the two lists' room.
std::vector<std::function<void()>> running;
bool draining = false;
const std::thread::id mainId = std::this_thread::get_id();   // the thread that loads the program
}  // namespace

void MainThread::post(std::function<void()> work) {
    std::lock_guard lock(queueMutex);
    queue.push_back(std::move(work));
}

bool MainThread::isMainThread() { return std::this_thread::get_id() == mainId; }

void MainThread::drain() {
    if (draining) return;   // a task that drains runs the rest with the next batch
    draining = true;
    {
        std::lock_guard lock(queueMutex);
        running.swap(queue);
    }
    for (auto& work : running) {
        guardedCall(work, "main-thread task");
    }
    running.clear();
    draining = false;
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
