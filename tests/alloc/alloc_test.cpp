#include <cxxabi.h>
#include <execinfo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/boot.hpp"
#include "bench/window/alloc_counter.hpp"
#include "bench/window/steady_play.hpp"
#include "engine/storage/storage.hpp"
#include "tests/harness/harness.hpp"

using namespace sextet;
using namespace sextet::test;
using bench::AllocCounter;

namespace {

// Steady play: scripted input from the first frame (bench/window/steady_play), and every frame
// after the first second counted, allocations of any kind (operator new, malloc and friends) on
// the main thread. A frame that hands a save to the writer (Tollamo keeps its field every three
// seconds, Numora its best score on a move that raises it) builds the bytes it hands over;
// such frames are counted apart, listed, and may come at most once in ten frames.
constexpr double kUncountedSeconds = 1.0;
constexpr int kCountedFrames = 8 * 60;
constexpr int kMostSaveFrames = kCountedFrames / 10;

// Where the counted allocations came from, grouped by their stacks, printed when a scene fails
// (and those of the frames that saved, with SEXTET_ALLOC_SAVES set).
class Traces {
public:
    void clear() { kept_ = 0; }
    void keep(int frame) {
        Stack s;
        s.depth = backtrace(s.frames.data(), kDepth);
        s.firstFrame = frame;
        add(s);
    }
    void merge(const Traces& from) {
        for (int i = 0; i < from.kept_; ++i) add(from.stacks_[static_cast<std::size_t>(i)]);
    }
    // Most allocations first.
    void print() {
        std::sort(stacks_.begin(), stacks_.begin() + kept_, [](const Stack& a, const Stack& b) { return a.count > b.count; });
        for (int i = 0; i < std::min(kept_, kShown); ++i) printStack(stacks_[static_cast<std::size_t>(i)]);
    }

private:
    static constexpr int kKept = 64, kShown = 64, kDepth = 24, kSkipped = 4;   // the hook, the counter
    struct Stack {
        std::array<void*, kDepth> frames{};
        int depth = 0, count = 1, firstFrame = 0;
        bool same(const Stack& o) const {
            return depth == o.depth && std::equal(frames.begin() + kSkipped, frames.begin() + depth, o.frames.begin() + kSkipped);
        }
    };
    void add(const Stack& s) {
        for (int i = 0; i < kept_; ++i)
            if (auto& k = stacks_[static_cast<std::size_t>(i)]; k.same(s)) {
                k.count += s.count;
                k.firstFrame = std::min(k.firstFrame, s.firstFrame);
                return;
            }
        if (kept_ < kKept) stacks_[static_cast<std::size_t>(kept_++)] = s;
    }
    // Frames below the counter, demangled; names need the executable's symbols exported.
    static void printStack(const Stack& s) {
        char** names = backtrace_symbols(s.frames.data(), s.depth);
        if (!names) return;
        std::fprintf(stderr, "%d allocations, the first in frame %d:\n", s.count, s.firstFrame);
        for (int f = kSkipped - 1; f < std::min(s.depth, 18); ++f) {
            std::string line = names[f];
            const auto open = line.find('('), plus = line.find('+', open);
            if (open != std::string::npos && plus != std::string::npos && plus > open + 1) {
                int status = 0;
                char* plain = abi::__cxa_demangle(line.substr(open + 1, plus - open - 1).c_str(), nullptr, nullptr, &status);
                if (status == 0) line = plain;
                std::free(plain);
            }
            std::fprintf(stderr, "    %s\n", line.c_str());
        }
        std::free(names);
    }
    std::array<Stack, kKept> stacks_{};
    int kept_ = 0;
};
Traces frameTraces, steadyTraces, saveTraces;
int tracedFrame = -1;   // the frame being counted, or -1

void keepTrace() {
    if (tracedFrame >= 0) frameTraces.keep(tracedFrame);
}

// " frame:count" appended to a list.
void list(std::string& to, int frame, std::uint64_t n) {
    char item[48];
    std::snprintf(item, sizeof item, " %d:%llu", frame, static_cast<unsigned long long>(n));
    to += item;
}

struct Counted {
    std::uint64_t total = 0;
    std::string frames;   // " frame:count" of the first frames that allocated
    int saveFrames = 0;
    std::string saves;    // " frame:count" of the frames that saved
};

// Allocations on the main thread over `frames` frames of play.
Counted allocationsOver(Harness& h, bench::SteadyPlay& play, int frames) {
    steadyTraces.clear();
    saveTraces.clear();
    Counted out;
    int listed = 0;
    AllocCounter::onCount(keepTrace);
    for (int i = 0; i < frames; ++i) {
        const std::uint64_t before = AllocCounter::count(), savesBefore = savesHandedOver();
        frameTraces.clear();
        tracedFrame = i;
        AllocCounter::countThisThread(true);
        play.beforeFrame();   // the input arrives as a device's would, inside the frame's count
        h.step();
        AllocCounter::countThisThread(false);
        tracedFrame = -1;
        const std::uint64_t n = AllocCounter::count() - before;
        const bool saved = savesHandedOver() != savesBefore;
        (saved ? saveTraces : steadyTraces).merge(frameTraces);
        if (saved) {
            ++out.saveFrames;
            list(out.saves, i, n);
            continue;
        }
        out.total += n;
        if (n && listed++ < 10) list(out.frames, i, n);
    }
    AllocCounter::onCount(nullptr);
    return out;
}

TEST(Alloc, SteadyPlayOfEverySceneAllocatesNothingPerFrame) {
    void* warm[1];
    backtrace(warm, 1);   // its first call loads the unwinder, which allocates
    app::registerBuiltinScenes();
    const auto scenes = SceneManager::registeredScenes();
    ASSERT_FALSE(scenes.empty());
    for (const auto& name : scenes) {
        SCOPED_TRACE(name);
        Harness h(HarnessOptions{.screenWidth = 540, .screenHeight = 960, .serviceThreads = true});   // as the app runs
        Log::Capture withoutDebugLines(false);   // as the app runs: debug lines are not put together
        ASSERT_TRUE(h.loadScene(name));
        bench::SteadyPlay play(name);
        while (Time::time() + 1e-6 < kUncountedSeconds) {
            play.beforeFrame();
            h.step();
        }
        const Counted n = allocationsOver(h, play, kCountedFrames);
        play.stop();
        h.step();
        std::printf("%-16s %6.2f allocations per frame%s%s\n", name.c_str(),
                    static_cast<double>(n.total) / (kCountedFrames - n.saveFrames),
                    n.saveFrames ? "; counted apart, frames that saved (frame:allocations):" : "", n.saves.c_str());
        EXPECT_EQ(h.sceneName(), name) << "the scripted play left the scene";
        EXPECT_LE(n.saveFrames, kMostSaveFrames) << n.saves;
        EXPECT_EQ(n.total, 0u) << "in " << h.sceneName() << ", frame:allocations" << n.frames;
        if (n.total) steadyTraces.print();
        if (n.saveFrames && std::getenv("SEXTET_ALLOC_SAVES")) saveTraces.print();
    }
}

}  // namespace
