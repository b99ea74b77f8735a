/*
 * Makes each synthesised sound once and keeps it in a map under a name built from its kind and
 * arguments. A headless run synthesises inside the factory call; otherwise the job is queued and
 * taken by a worker thread, by a slice between frames where threads are unavailable, or by a
 * caller that needs the samples at once. The ready flag is what hands finished samples from the
 * making thread to the readers.
 */
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "engine/audio/audio.hpp"
#include "engine/audio/detail/clip_making.hpp"
#include "engine/audio/detail/synth.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/threading.hpp"

namespace sextet {

using Synthesis = std::function<std::vector<float>()>;

// The clips of the process and the thread that synthesises them, in that order so the thread
// stops before the clips go. Music takes tens of milliseconds to synthesise: doing it while a
// scene starts would hold its first frame.
struct AudioClip::Making {
    // Guards the queue and the running, stopping and held flags; the clips map is outside it.
    std::mutex mutex;
    // Shared by the worker waiting for jobs and by callers waiting for a clip, so it is signalled
    // with notify_all: waking just one could pick the wrong kind of waiter.
    std::condition_variable done;
    std::deque<std::pair<AudioClip*, Synthesis>> queue;
    AudioClip* running = nullptr;
    bool stopping = false;
    bool held = false;   // tests
    std::map<std::string, ClipRef> clips;   // main thread only
    std::uint64_t slice = 0;                 // the between-frames slice, without a thread
    std::thread worker;

    static Making& get() {
        static Making m;
        return m;
    }

    ~Making() {
        {
            // Queued jobs are dropped, but one already being made runs to its end before the join
            // returns.
            std::lock_guard lock(mutex);
            stopping = true;
            queue.clear();
        }
        done.notify_all();
        if (worker.joinable()) worker.join();
    }

    static void make(AudioClip& clip, const Synthesis& synthesis) {
        clip.samples_ = detail::toPcm16(synthesis());
        // The release store must follow the write to samples_. It pairs with the acquire load in
        // ready(), so a thread that sees true also sees the samples.
        clip.ready_.store(true, std::memory_order_release);
    }

    void post(AudioClip& clip, Synthesis synthesis) {
        {
            std::lock_guard lock(mutex);
            queue.emplace_back(&clip, std::move(synthesis));
            if (!Threading::available()) {
                // A single registered slice serves all later jobs, hence the test for 0.
                if (slice == 0) slice = Threading::addSlice([this] { makeOne(); });
            } else if (!worker.joinable()) {
                worker = std::thread([this] { work(); });
            }
        }
        done.notify_all();
    }

    // Without a thread: one clip per slice between frames, the oldest first.
    void makeOne() {
        std::unique_lock lock(mutex);
        if (held || queue.empty()) return;
        // The job is moved out before pop_front() destroys its queue entry.
        auto [clip, synthesis] = std::move(queue.front());
        queue.pop_front();
        lock.unlock();
        make(*clip, synthesis);
    }

    void work() {
        std::unique_lock lock(mutex);
        for (;;) {
            done.wait(lock, [&] { return stopping || (!held && !queue.empty()); });
            if (stopping) return;
            auto [clip, synthesis] = std::move(queue.front());
            queue.pop_front();
            running = clip;
            // Synthesis runs unlocked so that post() and await() are not blocked for its whole
            // length.
            lock.unlock();
            make(*clip, synthesis);
            // Taking the lock again before notifying closes a gap: a waiter in await() cannot test
            // ready(), miss the change and then sleep through the signal.
            lock.lock();
            running = nullptr;
            done.notify_all();
        }
    }

    // Someone needs the samples now: a clip still queued is made on the caller's thread.
    void await(AudioClip& clip) {
        std::unique_lock lock(mutex);
        auto it = std::find_if(queue.begin(), queue.end(), [&](const auto& job) { return job.first == &clip; });
        if (it != queue.end()) {
            // Taken under the lock, so the worker cannot pick up the same job. This path ignores
            // held, so a caller still gets its samples while synthesis is held.
            Synthesis synthesis = std::move(it->second);
            queue.erase(it);
            lock.unlock();
            make(clip, synthesis);
            return;
        }
        // Not in the queue means another thread is making it or has just finished. Shutdown also
        // ends the wait.
        done.wait(lock, [&] { return clip.ready() || stopping; });
    }
};

namespace {

// Builds the cache key: blip(880, 0.12) gives "blip(880, 0.12)", and a second value of 0 is left
// out, as in "chime(660)".
std::string nameOf(const char* kind, float a, float b = 0) {
    std::ostringstream out;
    out << kind << '(' << a;
    if (b != 0) out << ", " << b;
    out << ')';
    return out.str();
}

}  // namespace

// A rate of zero or less becomes kSampleRate, which keeps the division in length() valid.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), samples_(detail::toPcm16(samples)), sampleRate_(sampleRate > 0 ? sampleRate : kSampleRate),
      ready_(true) {}

AudioClip::AudioClip(std::string name, int sampleRate) : name_(std::move(name)), sampleRate_(sampleRate) {}

AudioClip::~AudioClip() = default;

ClipRef AudioClip::synthesised(const std::string& name, Synthesis synthesis) {
    auto& making = Making::get();
    if (auto it = making.clips.find(name); it != making.clips.end()) return it->second;
    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<AudioClip> clip(new AudioClip(name, kSampleRate));
    // Cached before it is made, so a second request shares the same job. The map's reference also
    // keeps the raw pointer in the queue valid.
    making.clips.emplace(name, clip);
    if (Application::isHeadless()) Making::make(*clip, synthesis);
    else making.post(*clip, std::move(synthesis));
    return clip;
}

bool AudioClip::ready() const { return ready_.load(std::memory_order_acquire); }

const std::vector<std::int16_t>& AudioClip::samples() const {
    if (!ready()) Making::get().await(const_cast<AudioClip&>(*this));
    return samples_;
}

float AudioClip::length() const {
    // Mono, so samples over rate is seconds: 22050 samples at 44100 give 0.5.
    return static_cast<float>(samples().size()) / static_cast<float>(sampleRate_);
}

ClipRef AudioClip::click() { return synthesised("click", detail::synthClick); }

ClipRef AudioClip::blip(float frequency, float seconds) {
    // Captured by value, because the synthesis may run after this call has returned.
    return synthesised(nameOf("blip", frequency, seconds), [=] { return detail::synthBlip(frequency, seconds); });
}

ClipRef AudioClip::chime(float baseFrequency) {
    return synthesised(nameOf("chime", baseFrequency), [=] { return detail::synthChime(baseFrequency); });
}

ClipRef AudioClip::sawHum(float frequency, float seconds) {
    return synthesised(nameOf("sawHum", frequency, seconds), [=] { return detail::synthSawHum(frequency, seconds); });
}

ClipRef AudioClip::explosion(float seconds) {
    return synthesised(nameOf("explosion", seconds), [=] { return detail::synthExplosion(seconds); });
}

ClipRef AudioClip::musicLoop(int variant) {
    return synthesised(nameOf("music", static_cast<float>(variant)), [=] { return detail::synthMusicLoop(variant); });
}

namespace detail {

void holdClipSynthesis(bool held) {
    auto& making = AudioClip::Making::get();
    {
        std::lock_guard lock(making.mutex);
        making.held = held;
    }
    // Wakes the worker to test held again; without this, jobs queued during a hold could sit until
    // the next signal.
    making.done.notify_all();
}

}  // namespace detail
}  // namespace sextet
