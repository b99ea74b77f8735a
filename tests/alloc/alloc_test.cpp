#include <cxxabi.h>
#include <execinfo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/boot.hpp"
#include "bench/window/alloc_counter.hpp"
#include "engine/storage/storage.hpp"
#include "tests/harness/harness.hpp"

using namespace sextet;
using namespace sextet::test;
using bench::AllocCounter;

namespace {

// Steady play: no input at all, after the intros, first layouts and one-off building settle.
// A frame that hands a save to the writer (Tollamo keeps its field every three seconds) builds
// the bytes it hands over; such frames are left out of the count, listed, and may come at most
// once a second.
constexpr double kWarmUpSeconds = 3.0;
constexpr int kCountedFrames = 120;
constexpr int kMostSaveFrames = kCountedFrames / 60;

// Where the first few counted allocations came from, printed when a scene fails.
struct Traces {
    static constexpr int kKept = 3, kDepth = 24;
    std::array<std::array<void*, kDepth>, kKept> frames{};
    std::array<int, kKept> depth{};
    int kept = 0;
};
Traces traces;

void keepTrace() {
    if (traces.kept < Traces::kKept) {
        auto& f = traces.frames[static_cast<std::size_t>(traces.kept)];
        traces.depth[static_cast<std::size_t>(traces.kept)] = backtrace(f.data(), Traces::kDepth);
        ++traces.kept;
    }
}

// Frames below operator new, demangled; names need the executable's symbols exported.
void printTraces() {
    for (int i = 0; i < traces.kept; ++i) {
        const auto k = static_cast<std::size_t>(i);
        char** names = backtrace_symbols(traces.frames[k].data(), traces.depth[k]);
        if (!names) continue;
        std::fprintf(stderr, "allocation %d:\n", i + 1);
        for (int f = 3; f < std::min(traces.depth[k], 14); ++f) {   // past the hook and operator new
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
}

struct Counted {
    std::uint64_t total = 0;
    std::string frames;   // "frame:count" of the first frames that allocated
    int saveFrames = 0;
    std::string saves;    // "frame:count" of the frames that saved
};

// Adds " frame:count" to a list, in place: g++ 12 warns falsely (-Wrestrict) when the same
// text is built from a chain of temporaries.
void appendFrame(std::string& list, int frame, std::uint64_t count) {
    list += ' ';
    list += std::to_string(frame);
    list += ':';
    list += std::to_string(count);
}

// Allocations on the main thread over `frames` frames.
Counted allocationsOver(Harness& h, int frames) {
    traces = {};
    Counted out;
    int listed = 0;
    AllocCounter::onCount(keepTrace);
    for (int i = 0; i < frames; ++i) {
        const std::uint64_t before = AllocCounter::count(), savesBefore = savesHandedOver();
        AllocCounter::countThisThread(true);
        h.step();
        AllocCounter::countThisThread(false);
        const std::uint64_t n = AllocCounter::count() - before;
        if (savesHandedOver() != savesBefore) {
            ++out.saveFrames;
            appendFrame(out.saves, i, n);
            continue;
        }
        out.total += n;
        if (n && listed++ < 10) appendFrame(out.frames, i, n);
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
        Harness h(HarnessOptions{.screenWidth = 540, .screenHeight = 960});
        ASSERT_TRUE(h.loadScene(name));
        h.stepSeconds(kWarmUpSeconds);
        const Counted n = allocationsOver(h, kCountedFrames);
        std::printf("%-16s %6.2f allocations per frame%s%s\n", name.c_str(),
                    static_cast<double>(n.total) / (kCountedFrames - n.saveFrames),
                    n.saveFrames ? "; left out, frames that saved (frame:allocations):" : "", n.saves.c_str());
        EXPECT_LE(n.saveFrames, kMostSaveFrames) << n.saves;
        EXPECT_EQ(n.total, 0u) << "in " << h.sceneName() << ", frame:allocations" << n.frames;
        if (n.total) printTraces();
    }
}

}  // namespace
