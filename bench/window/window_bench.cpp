// Every scene in a 540x960 window, pinned to two cores: frames per second, start to first
// frame, peak RSS and heap allocations per frame of the main thread, beside the floor (a bare
// SDL2 + GL window that only clears, sextet-floor) and beside the targets. Besides the scenes
// as they open, states of play the bench sets up itself (late_brakka.hpp: "Game_Brakka:late"). Each figure is the
// median of several runs, one fresh process per run, so start-up is measured from the spawn.
//
//   bench_window [--runs N] [--frames N] [--cores LIST] [--scenes A,B] [--before OTHER_BENCH_WINDOW]
//
// Without --cores it takes the two least busy cores of the moment.
// --before runs another build of this program (the code before a change) in the same run,
// scene by scene, interleaved with this one, and prints its figures beside these.
// Run it under `xvfb-run -a -s "-screen 0 1280x1024x24"`; without a display it draws offscreen.
//
// Each scene is played by the scripted player of steady_play.hpp from its first frame. The
// allocations (operator new, malloc and friends) are counted on every frame after the first
// second, the timed frames among them; a frame that hands a save to the writer is counted
// apart (a save builds the bytes it hands over). They are split by whose code made them: ours
// (with the C++ runtime working for it), or a shared library's, the GL driver and the
// windowing system above all, shown apart with the libraries that made the most.
#include <epoxy/gl.h>
#include <execinfo.h>
#include <malloc.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/boot.hpp"
#include "bench/window/alloc_counter.hpp"
#include "bench/window/late_brakka.hpp"
#include "bench/window/process_clock.hpp"
#include "bench/window/steady_play.hpp"
#include "engine/core/core.hpp"
#include "engine/input/input.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/storage/prefs.hpp"
#include "engine/storage/writer.hpp"
#include "engine/window/window.hpp"

using namespace sextet;
namespace fs = std::filesystem;

namespace {

constexpr double kTargetFps = 60;
constexpr double kTargetStartMs = 200;
constexpr double kTargetRssMb = 120;
constexpr int kWarmUpFrames = 120;   // two seconds of play: intros and first layouts settle
constexpr int kUncountedFrames = 60;  // the first second: the counts start after it

using bench::cpuSeconds;
using bench::monotonicNs;
using bench::peakRssMb;

// The app's own set-up (app::run), minus the command line.
void setUpLikeTheApp(const std::string& dataDir) {
    Log::setQuiet(true);
    setDataFolderOverride(dataDir);
    app::registerBuiltinScenes();
}

// The wall clock starts at a fixed moment and follows the frames' fixed step: a game that seeds
// from it (Brakka's rows) then reaches the same state on every run, whatever the time of day.
// This moment gives Brakka's late lane about forty balls in flight, the heavier of its states.
void fixWallClock(Engine& engine) {
    engine.setWallClock([] {
        const auto start = std::chrono::system_clock::time_point(std::chrono::hours(24 * 365 * 56)) +
                           std::chrono::milliseconds(411);
        return start + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                           std::chrono::duration<double>(Time::realtimeSinceStartup()));
    });
}

// With SEXTET_ALLOC_TRACE=N a child prints the stacks of its first N counted allocations of
// our code to stderr, for finding where they come from.
int tracesLeft = 0;
std::uint64_t librariesSeen = 0;
void traceAllocation() {
    if (const std::uint64_t libs = bench::AllocCounter::countInLibraries(); libs != librariesSeen) {
        librariesSeen = libs;   // a library's
        return;
    }
    if (tracesLeft <= 0) return;
    --tracesLeft;
    void* frames[16];
    const int n = backtrace(frames, 16);
    std::fprintf(stderr, "counted allocation:\n");
    backtrace_symbols_fd(frames, n, STDERR_FILENO);
}

void startTraces() {
    if (const char* n = std::getenv("SEXTET_ALLOC_TRACE")) {
        void* warm[1];
        backtrace(warm, 1);   // its first call loads the unwinder, which allocates
        tracesLeft = std::atoi(n);
        bench::AllocCounter::onCount(traceAllocation);
    }
}

// Allocations of the counted frames, the frames that saved apart.
class FrameCounts {
public:
    template <class StepFn> void count(StepFn step) {
        const std::uint64_t before = bench::AllocCounter::count(), inLibs = bench::AllocCounter::countInLibraries();
        const std::uint64_t saves = savesHandedOver();
        bench::AllocCounter::countThisThread(true);
        step();
        bench::AllocCounter::countThisThread(false);
        const std::uint64_t all = bench::AllocCounter::count() - before;
        const std::uint64_t libs = bench::AllocCounter::countInLibraries() - inLibs;
        if (savesHandedOver() != saves) {
            ++saveFrames_;
            saveAllocs_ += all;
            return;
        }
        ++frames_;
        ours_ += all - libs;
        libs_ += libs;
        maxOurs_ = std::max(maxOurs_, all - libs);
    }
    // key=value figures, and a line of the libraries that allocated most (per steady frame).
    std::string figures() const {
        char out[256];
        std::snprintf(out, sizeof out, "allocs=%.2f max_allocs=%llu lib_allocs=%.2f save_frames=%d save_allocs=%.0f",
                      perFrame(ours_), static_cast<unsigned long long>(maxOurs_), perFrame(libs_), saveFrames_,
                      saveFrames_ ? static_cast<double>(saveAllocs_) / saveFrames_ : 0.0);
        return out;
    }
    static std::string libraries() {
        bench::LibraryCount top[4];
        const int n = bench::AllocCounter::libraries(top, 4);
        std::string line = "libraries:";
        for (int i = 0; i < n; ++i) line += std::string(" ") + top[i].name + "=" + std::to_string(top[i].count);
        return line;
    }

private:
    double perFrame(std::uint64_t n) const { return static_cast<double>(n) / std::max(1, frames_); }
    int frames_ = 0, saveFrames_ = 0;
    std::uint64_t ours_ = 0, libs_ = 0, maxOurs_ = 0, saveAllocs_ = 0;
};

// With SEXTET_BENCH_MAPS=PATH a child copies its memory map (/proc/self/smaps) and the
// heap's figures there at the end of its frames, for finding what holds the memory.
void keepMaps() {
    const char* path = std::getenv("SEXTET_BENCH_MAPS");
    if (!path) return;
    std::ofstream out(path);
    out << std::ifstream("/proc/self/smaps").rdbuf();
    const struct mallinfo2 m = mallinfo2();
    out << "heap: arena=" << m.arena << " mmapped=" << m.hblkhd << " in_use=" << m.uordblks << " free=" << m.fordblks << "\n";
}

// One scene in a window: start to first frame, then steady frames at a fixed 1/60 s step.
int childWindow(const std::string& scene, double spawned, int frames, const std::string& dataDir) {
    setUpLikeTheApp(dataDir);
    EngineOptions eo;
    eo.headless = false;
    eo.seed = 7;
    Engine engine(eo);
    fixWallClock(engine);
    installInput();
    installStorage();
    std::string error;
    WindowConfig wc;
    auto window = Window::open(engine, wc, Window::Options{.vsync = false, .offscreenWithoutDisplay = true}, error);
    bench::prepareStaged(scene);
    if (!window || !engine.boot(bench::sceneOf(scene))) {
        std::fprintf(stderr, "%s: %s\n", scene.c_str(), error.c_str());
        return 1;
    }
    bench::SteadyPlay play(scene);
    startTraces();
    auto step = [&] {
        play.beforeFrame();
        window->pumpEvents();
        engine.frame(1.0 / 60);
        window->present();
        glFinish();
    };
    step();
    const double firstMs = (monotonicNs() - spawned) / 1e6;
    if (frames <= 0) {   // start-up alone (for profiling it)
        std::printf("first_ms=%.2f\n", firstMs);
        std::fflush(stdout);
        std::_Exit(0);
    }
    bench::stage(scene, step);   // a staged state's frames come before the counted ones
    FrameCounts counts;
    for (int i = 1; i < kWarmUpFrames; ++i) {
        if (i < kUncountedFrames) step();
        else counts.count(step);
    }
    const double t0 = monotonicNs(), c0 = cpuSeconds();
    for (int i = 0; i < frames; ++i) counts.count(step);
    const double fps = frames / ((monotonicNs() - t0) / 1e9);
    const double cpuMs = (cpuSeconds() - c0) * 1000.0 / std::max(1, frames);
    keepMaps();
    std::printf("%s\nfirst_ms=%.2f fps=%.2f cpu_ms=%.3f rss_mb=%.1f %s\n", FrameCounts::libraries().c_str(), firstMs,
                fps, cpuMs, peakRssMb(), counts.figures().c_str());
    std::fflush(stdout);
    std::_Exit(0);   // teardown is not part of any figure
}

// The same scene headless: the engine and the game alone, no GL.
int childHeadless(const std::string& scene, int frames, const std::string& dataDir) {
    setUpLikeTheApp(dataDir);
    EngineOptions eo;
    eo.headless = true;
    eo.seed = 7;
    Engine engine(eo);
    fixWallClock(engine);
    installInput();
    installStorage();
    bench::prepareStaged(scene);
    if (!engine.boot(bench::sceneOf(scene))) return 1;
    bench::SteadyPlay play(scene);
    startTraces();
    auto step = [&] {
        play.beforeFrame();
        engine.frame(1.0 / 60);
    };
    bench::stage(scene, step);
    for (int i = 0; i < kUncountedFrames; ++i) step();
    FrameCounts counts;
    for (int i = 0; i < frames; ++i) counts.count(step);
    keepMaps();
    std::printf("%s\n%s\n", FrameCounts::libraries().c_str(), counts.figures().c_str());
    std::fflush(stdout);
    std::_Exit(0);
}

// Parent ------------------------------------------------------------------------------------

using Figures = std::map<std::string, double>;

// Turns "first_ms=150.20 fps=90.00" into two entries keyed by the text before the equals sign.
// Words without one are skipped, a repeated key keeps its last value, and text that is not a
// number becomes 0.
Figures parse(const std::string& line) {
    Figures f;
    std::istringstream in(line);
    std::string kv;
    while (in >> kv)
        if (auto eq = kv.find('='); eq != std::string::npos) f[kv.substr(0, eq)] = std::atof(kv.c_str() + eq + 1);
    return f;
}

// Runs a program and returns the last line it printed (empty when it failed).
std::string runChild(const std::vector<std::string>& args) {
    int out[2];
    if (pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buf[512];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    if (rc != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

std::string lastLine(const std::string& text) {
    const auto nl = text.find_last_of('\n');
    return nl == std::string::npos ? text : text.substr(nl + 1);
}

// The "libraries:" line a child printed, without its label; empty for none.
std::string librariesLine(const std::string& text) {
    const auto at = text.find("libraries:");
    if (at == std::string::npos) return {};
    const auto end = text.find('\n', at);
    return text.substr(at + 10, end == std::string::npos ? std::string::npos : end - at - 10);
}

// Works on its own copy, so the caller's order is kept. Samples 50, 70, 60 give 60; with 80 added,
// the middle pair gives 65. No samples give 0.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : 0.5 * (v[v.size() / 2 - 1] + v[v.size() / 2]);
}

struct Row {
    std::string label;
    Figures med;       // medians over the runs
    double fpsLo = 0, fpsHi = 0;
    bool ok = false;
    std::string libraries;   // of the last run: the libraries that allocated most, with counts
};

Row measure(const std::string& label, const std::vector<std::string>& command, int runs, bool spawnTimeFirst,
            const std::vector<std::string>& tail) {
    std::map<std::string, std::vector<double>> samples;
    Row row{label, {}, 0, 0, false, {}};
    for (int r = 0; r < runs; ++r) {
        std::vector<std::string> args = command;
        char ns[32];
        std::snprintf(ns, sizeof ns, "%.0f", monotonicNs());
        if (spawnTimeFirst) args.push_back(ns);
        args.insert(args.end(), tail.begin(), tail.end());
        const std::string text = runChild(args);
        if (text.empty()) continue;
        for (auto& [k, v] : parse(lastLine(text))) samples[k].push_back(v);
        row.libraries = librariesLine(text);
        row.ok = true;
    }
    for (auto& [k, v] : samples) row.med[k] = median(v);
    if (!samples["fps"].empty()) {
        row.fpsLo = *std::min_element(samples["fps"].begin(), samples["fps"].end());
        row.fpsHi = *std::max_element(samples["fps"].begin(), samples["fps"].end());
    }
    return row;
}

// Empty parts are dropped, so "a,,b" gives two entries and an empty string gives none, which
// parent takes as a request for all scenes.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::stringstream in(s);
    for (std::string part; std::getline(in, part, sep);)
        if (!part.empty()) out.push_back(part);
    return out;
}

// The two cores that were least busy over half a second: the machine may be shared, and a
// figure taken on cores that others keep busy says more about them than about us.
std::string quietestCores() {
    auto sample = [] {
        std::vector<std::pair<long long, long long>> cpus;   // busy, total
        std::ifstream in("/proc/stat");
        for (std::string line; std::getline(in, line);) {
            // Skips the summary line, whose fourth character is a space, and keeps "cpu0", "cpu1"
            // and so on.
            if (line.rfind("cpu", 0) != 0 || line.size() < 4 || !std::isdigit(static_cast<unsigned char>(line[3])))
                continue;
            std::istringstream f(line.substr(line.find(' ')));
            long long v, total = 0, idle = 0;
            for (int i = 0; f >> v; ++i) {
                total += v;
                // Fields 3 and 4, counted from zero, are idle and iowait; both count as time not
                // busy.
                if (i == 3 || i == 4) idle += v;
            }
            cpus.emplace_back(total - idle, total);
        }
        return cpus;
    };
    // The kernel's counters run from boot, so only the difference of two samples shows the present
    // load.
    const auto a = sample();
    usleep(500000);
    const auto b = sample();
    std::vector<std::pair<double, int>> load;
    // The share of busy time per core: 10 busy ticks out of 50 give 0.2. The floor of 1 avoids
    // dividing by zero when a counter did not move.
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        load.emplace_back(static_cast<double>(b[i].first - a[i].first) / std::max(1LL, b[i].second - a[i].second),
                          static_cast<int>(i));
    std::sort(load.begin(), load.end());
    // With fewer than two cores sampled, for instance when /proc/stat cannot be read, a fixed pair
    // is returned.
    if (load.size() < 2) return "0,1";
    // Lower number first, whichever was quieter: cores 5 and 2 give "2,5".
    return std::to_string(std::min(load[0].second, load[1].second)) + "," +
           std::to_string(std::max(load[0].second, load[1].second));
}

// Spawned children inherit the affinity, so pinning the parent pins the floor and scene programs
// too. Returns false when the kernel refuses the set.
bool pinTo(const std::string& cores) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (const auto& c : split(cores, ',')) CPU_SET(std::atoi(c.c_str()), &set);
    return sched_setaffinity(0, sizeof set, &set) == 0;
}

// The first three fields are the averages over 1, 5 and 15 minutes.
std::string loadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string a, b, c;
    in >> a >> b >> c;
    return a + " " + b + " " + c;
}

// Allocations per frame: ours in the window (target 0), the libraries' in the window (the GL
// driver and windowing system, no target), every one headless (target 0), and the frames
// that saved with what each allocated on average; then the libraries that allocated most.
void printHeader(double floorFps, double floorStart, double floorRss) {
    std::printf("%-22s %18s %7s %9s %13s %11s %9s %9s %9s %12s\n", "", "fps", "x floor", "cpu ms", "start ms",
                "peak RSS", "ours/f", "libs/f", "headless", "saves");
    std::printf("%-22s %18s %7s %9s %13s %11s %9s %9s %9s %12s\n", "target", ">= 60", "", "", "< 200", "< 120 MB", "0",
                "", "0", "");
    std::printf("%-22s %7.1f %10s %7s %9s %13.1f %11.1f\n", "floor (clear only)", floorFps, "", "1.00", "", floorStart,
                floorRss);
}

double figure(const Figures& f, const char* key) { return f.count(key) ? f.at(key) : -1.0; }

void printRow(const Row& r, double floorFps, const Row& headless) {
    if (!r.ok) {
        std::printf("%-22s failed\n", r.label.c_str());
        return;
    }
    const double fps = r.med.at("fps");
    auto mark = [](bool met) { return met ? ' ' : '!'; };
    char range[32], saves[32];
    std::snprintf(range, sizeof range, "(%.0f-%.0f)", r.fpsLo, r.fpsHi);
    std::snprintf(saves, sizeof saves, "%.0f:%.0f", figure(r.med, "save_frames"), figure(r.med, "save_allocs"));
    const double headlessAll = headless.ok ? figure(headless.med, "allocs") + figure(headless.med, "lib_allocs") : -1.0;
    std::printf("%-22s %6.1f%c %10s %7.2f %9.2f %12.1f%c %9.1f%c %8.2f%c %9.2f %8.2f%c %12s  %s\n", r.label.c_str(), fps,
                mark(fps >= kTargetFps), range, floorFps > 0 ? fps / floorFps : 0, r.med.at("cpu_ms"),
                r.med.at("first_ms"), mark(r.med.at("first_ms") < kTargetStartMs), r.med.at("rss_mb"),
                mark(r.med.at("rss_mb") < kTargetRssMb), r.med.at("allocs"), mark(r.med.at("allocs") == 0),
                figure(r.med, "lib_allocs"), headlessAll, mark(headlessAll == 0), saves, r.libraries.c_str());
}

int parent(int argc, char** argv) {
    int runs = 3, frames = 300;
    std::string cores, scenesArg, before;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string k = argv[i], v = argv[i + 1];
        if (k == "--runs") runs = std::max(1, std::atoi(v.c_str()));
        else if (k == "--frames") frames = std::max(1, std::atoi(v.c_str()));
        else if (k == "--cores") cores = v;
        else if (k == "--scenes") scenesArg = v;
        else if (k == "--before") before = fs::absolute(v).string();
    }
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string floorProgram = (fs::path(self).parent_path() / "sextet-floor").string();
    if (cores.empty()) cores = quietestCores();
    if (!pinTo(cores)) std::fprintf(stderr, "cannot pin to cores %s; running unpinned\n", cores.c_str());

    std::vector<std::string> scenes = split(scenesArg, ',');
    if (scenes.empty()) {
        app::registerBuiltinScenes();
        scenes = SceneManager::registeredScenes();
        std::sort(scenes.begin(), scenes.end());
        for (const char* state : bench::kStagedStates) scenes.emplace_back(state);
    }
    const fs::path data = fs::temp_directory_path() / ("sextet-bench-window-" + std::to_string(getpid()));
    int dataRun = 0;
    auto freshData = [&] { return (data / std::to_string(dataRun++)).string(); };

    std::printf("bench_window: 540x960 window on cores %s, %d runs of %d frames per scene (medians; fps range in "
                "brackets), LP_NUM_THREADS=%s, load average %s\n",
                cores.c_str(), runs, frames, std::getenv("LP_NUM_THREADS") ? std::getenv("LP_NUM_THREADS") : "unset",
                loadAverage().c_str());
    const Row floor = measure("floor", {floorProgram}, runs, true, {std::to_string(frames)});
    const double floorFps = floor.ok ? floor.med.at("fps") : 0;
    printHeader(floorFps, floor.ok ? floor.med.at("first_ms") : 0, floor.ok ? floor.med.at("rss_mb") : 0);
    std::fflush(stdout);
    bool allMet = true;
    for (const auto& scene : scenes) {
        std::vector<std::pair<std::string, std::string>> builds;
        if (!before.empty()) builds.emplace_back(scene + " (before)", before);
        builds.emplace_back(scene, self);
        for (const auto& [label, program] : builds) {
            Row r = measure(label, {program, "--child", "window", scene}, runs, true,
                                  {std::to_string(frames), freshData()});
            Row h = measure(label, {program, "--child", "headless", scene, std::to_string(frames), freshData()}, 1,
                                  false, {});
            printRow(r, floorFps, h);
            std::fflush(stdout);
            if (program == self)
                allMet = allMet && r.ok && r.med["fps"] >= kTargetFps && r.med["first_ms"] < kTargetStartMs &&
                         r.med["rss_mb"] < kTargetRssMb && r.med["allocs"] == 0 && h.ok && h.med["allocs"] == 0 &&
                         h.med["lib_allocs"] == 0;
        }
    }
    std::printf("(! marks a figure that misses its target; load average at the end %s)\n", loadAverage().c_str());
    std::error_code ec;
    fs::remove_all(data, ec);
    std::printf("bench_window: %s\n", allMet ? "every target met" : "some targets missed");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::printf("bench_window [--runs N] [--frames N] [--cores LIST] [--scenes A,B] [--before OTHER_BENCH_WINDOW]\n"
                    "  Every scene (or those named) in a 540x960 window, played by a scripted player, N runs each\n"
                    "  (3) of N timed frames (300) after two seconds of play; --cores pins the runs (else the two\n"
                    "  least busy cores); --before runs another build of this program beside this one.\n"
                    "  Allocations are counted on every frame after the first second: ours/f (this program's\n"
                    "  code), libs/f (shared libraries: the GL driver, the windowing system), headless (all of\n"
                    "  them, no window), saves (frames that handed a save to the writer : allocations in each).\n"
                    "  Run it under xvfb-run -a -s \"-screen 0 1280x1024x24\".\n");
        return 0;
    }
    if (argc >= 3 && std::string(argv[1]) == "--child") {
        const std::string mode = argv[2];
        if (mode == "window" && argc == 7) return childWindow(argv[3], std::atof(argv[4]), std::atoi(argv[5]), argv[6]);
        if (mode == "headless" && argc == 6) return childHeadless(argv[3], std::atoi(argv[4]), argv[5]);
        std::fprintf(stderr, "bad child arguments\n");
        return 2;
    }
    return parent(argc, argv);
}
