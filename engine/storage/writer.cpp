/*
 * Carries each save from the caller to the disk and reports the result. A save waits in queue_,
 * becomes the current write in writeFront, and ends with its callbacks and, on success, the
 * written hook. mutex_ guards the queue and the state of the write in progress but is released for
 * the disk work, so callers wait only for short bookkeeping. The threaded loop and the slice both
 * go through writeFront, so order and reporting are the same.
 */
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/core/threading.hpp"
#include "engine/platform/platform.hpp"
#include "engine/storage/detail/writer.hpp"
#include "engine/storage/files.hpp"
#include "engine/storage/writer.hpp"

namespace sextet {
namespace {

using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;

struct Job {
    std::string path;
    // Shared and read-only, so a reader that got the bytes from pending() can keep them after the
    // job is finished.
    Bytes bytes;
    std::vector<SaveDone> done;   // every caller whose content this write carries
};

// One thread, started on the first save, that writes jobs in the order they were handed over.
class Writer {
public:
    static Writer& get() {
        static Writer writer;
        return writer;
    }

    void add(std::string path, Bytes bytes, SaveDone done) {
        std::lock_guard lock(mutex_);
        if (!Threading::available()) {
            // Zero means no slice is registered yet; the slice is added once and serves every
            // later save.
            if (slice_ == 0) slice_ = Threading::addSlice([this] { writeOne(); });
        } else if (!thread_.joinable()) {
            thread_ = std::thread([this] { run(); });
        }
        // Only a job still waiting is replaced; one being written keeps going, and the newer
        // content follows it.
        for (Job& job : queue_) {
            if (job.path != path) continue;
            // The job keeps its place and its earlier callbacks. Saving A, B, then A again leaves
            // the new A before B, and both callers of A hear the result of that one write. No wake
            // is needed, since the job was already waiting.
            job.bytes = std::move(bytes);
            if (done) job.done.push_back(std::move(done));
            return;
        }
        Job job{std::move(path), std::move(bytes), {}};
        if (done) job.done.push_back(std::move(done));
        queue_.push_back(std::move(job));
        wake_.notify_all();
    }

    void waitUntilIdle() {
        if (!thread_.joinable()) {   // no thread: the waiting saves are written here
            // Stops when the queue is empty, and also while it is paused, since writeOne then
            // writes nothing.
            while (writeOne()) {}
            return;
        }
        std::unique_lock lock(mutex_);
        // An empty queue is not enough: the job being written has already been taken off it, and
        // writing_ covers that gap.
        idle_.wait(lock, [this] { return (queue_.empty() || paused_) && !writing_; });
    }

    Bytes pending(const std::string& path) {
        std::lock_guard lock(mutex_);
        // A waiting job is newer than the one being written, so the queue is searched before the
        // current write; otherwise a reader could get older content.
        for (auto it = queue_.rbegin(); it != queue_.rend(); ++it)
            if (it->path == path) return it->bytes;
        if (writing_ && current_ == path) return currentBytes_;
        return nullptr;
    }

    std::vector<std::string> queuedPaths() {
        std::lock_guard lock(mutex_);
        std::vector<std::string> paths;
        for (const Job& job : queue_) paths.push_back(job.path);
        return paths;
    }

    void setPaused(bool paused) {
        std::lock_guard lock(mutex_);
        paused_ = paused;
        // Resuming lets the writer go on, and pausing can satisfy threads in waitUntilIdle, so
        // both sides check their conditions again.
        wake_.notify_all();
        idle_.notify_all();
    }

private:
    Writer() = default;
    // Whatever is still queued at exit is written before the thread ends.
    ~Writer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            // A queue left paused would otherwise hold back its saves at exit.
            paused_ = false;
            wake_.notify_all();
        }
        if (thread_.joinable()) thread_.join();
        else
            while (writeOne()) {}
    }

    // Without a thread: the first waiting save, between frames; false when none was written.
    bool writeOne() {
        std::unique_lock lock(mutex_);
        if (queue_.empty() || (paused_ && !stopping_)) return false;
        writeFront(lock);
        return true;
    }

    // The first waiting save, written with the lock let go meanwhile; called holding `lock`.
    void writeFront(std::unique_lock<std::mutex>& lock) {
        Job job = std::move(queue_.front());
        queue_.pop_front();
        writing_ = true;
        // Recorded before the lock is released, so pending() still finds the content between
        // leaving the queue and reaching the disk.
        current_ = job.path;
        currentBytes_ = job.bytes;
        // With the lock released, new saves are accepted during the write, and a callback may
        // itself hand over a save without deadlocking.
        lock.unlock();
        write(job);
        lock.lock();
        writing_ = false;
        current_.clear();
        currentBytes_.reset();
    }

    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || (!queue_.empty() && !paused_); });
            if (queue_.empty() || (paused_ && !stopping_)) {
                // While stopping, this point is reached only with an empty queue, so the thread
                // ends after the last waiting save.
                if (stopping_) return;
                continue;
            }
            writeFront(lock);
            if (queue_.empty() || paused_) idle_.notify_all();
        }
    }

    void write(const Job& job) {
        std::string error;
        const bool ok = writeFileAtomic(job.path, std::span<const std::uint8_t>(*job.bytes), &error);
        // Callbacks run before writing_ is cleared, so waitForSaves returns after them. For the
        // same reason a callback on the writer thread must not call waitForSaves: it would wait
        // for itself.
        for (const SaveDone& done : job.done) done(ok, error);
        if (ok) {
            platform::saveReachedDisk();
            std::function<void()> written;
            {
                std::lock_guard lock(hookMutex_);
                // Copied so the hook runs without hookMutex_ held and may replace or remove
                // itself.
                written = written_;
            }
            if (written) written();
        }
    }

public:
    void setWritten(std::function<void()> hook) {
        std::lock_guard lock(hookMutex_);
        written_ = std::move(hook);
    }

private:

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> queue_;
    bool writing_ = false;
    std::string current_;
    Bytes currentBytes_;
    bool paused_ = false;
    bool stopping_ = false;
    std::uint64_t slice_ = 0;
    std::mutex hookMutex_;
    std::function<void()> written_;
    std::thread thread_;
};

}  // namespace

namespace {
std::atomic<std::uint64_t> handedOver{0};
}

void saveInBackground(std::string path, std::vector<std::uint8_t> bytes, SaveDone done) {
    // Counts calls, not writes: a save that replaces a waiting one adds one too. Relaxed order is
    // enough because no other data is published through the counter.
    handedOver.fetch_add(1, std::memory_order_relaxed);
    Writer::get().add(std::move(path), std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes)),
                      std::move(done));
}

void saveInBackground(std::string path, std::string_view text, SaveDone done) {
    // The text is copied here, so the view need only stay valid during the call.
    saveInBackground(std::move(path), std::vector<std::uint8_t>(text.begin(), text.end()), std::move(done));
}

void waitForSaves() { Writer::get().waitUntilIdle(); }

void onSaveWritten(std::function<void()> hook) { Writer::get().setWritten(std::move(hook)); }

void pauseSavesForTests(bool paused) { Writer::get().setPaused(paused); }

std::vector<std::string> queuedSavesForTests() { return Writer::get().queuedPaths(); }

std::uint64_t savesHandedOver() { return handedOver.load(std::memory_order_relaxed); }

namespace detail {
std::shared_ptr<const std::vector<std::uint8_t>> pendingSave(const std::string& path) {
    return Writer::get().pending(path);
}
}  // namespace detail

}  // namespace sextet
