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
#include <epoxy/gl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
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
#include "engine/core/core.hpp"
#include "engine/input/input.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/storage/prefs.hpp"
#include "engine/window/window.hpp"

using namespace sextet;
namespace fs = std::filesystem;

namespace {

constexpr double kTargetFps = 60;
constexpr double kTargetStartMs = 200;
constexpr double kTargetRssMb = 120;
constexpr int kWarmUpFrames = 120;   // two seconds of play: intros and first layouts settle

using bench::cpuSeconds;
using bench::monotonicNs;
using bench::peakRssMb;

// The app's own set-up (app::run), minus the command line.
void setUpLikeTheApp(const std::string& dataDir) {
    Log::setQuiet(true);
    setDataFolderOverride(dataDir);
    app::registerBuiltinScenes();
}

struct FrameCounts {
    double allocsPerFrame = 0;
    std::uint64_t maxAllocs = 0;
};

template <class StepFn> FrameCounts countAllocations(int frames, StepFn step) {
    FrameCounts out;
    const std::uint64_t start = bench::AllocCounter::count();
    for (int i = 0; i < frames; ++i) {
        const std::uint64_t before = bench::AllocCounter::count();
        bench::AllocCounter::countThisThread(true);
        step();
        bench::AllocCounter::countThisThread(false);
        out.maxAllocs = std::max(out.maxAllocs, bench::AllocCounter::count() - before);
    }
    out.allocsPerFrame = static_cast<double>(bench::AllocCounter::count() - start) / std::max(1, frames);
    return out;
}

// One scene in a window: start to first frame, then steady frames at a fixed 1/60 s step.
int childWindow(const std::string& scene, double spawned, int frames, const std::string& dataDir) {
    setUpLikeTheApp(dataDir);
    EngineOptions eo;
    eo.headless = false;
    eo.seed = 7;
    Engine engine(eo);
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
    auto step = [&] {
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
    bench::stage(scene, step);
    for (int i = 0; i < kWarmUpFrames; ++i) step();
    const double t0 = monotonicNs(), c0 = cpuSeconds();
    for (int i = 0; i < frames; ++i) step();
    const double fps = frames / ((monotonicNs() - t0) / 1e9);
    const double cpuMs = (cpuSeconds() - c0) * 1000.0 / std::max(1, frames);
    const FrameCounts counts = countAllocations(std::min(frames, 120), step);
    std::printf("first_ms=%.2f fps=%.2f cpu_ms=%.3f rss_mb=%.1f allocs=%.2f max_allocs=%llu\n", firstMs, fps, cpuMs,
                peakRssMb(), counts.allocsPerFrame, static_cast<unsigned long long>(counts.maxAllocs));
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
    installInput();
    installStorage();
    bench::prepareStaged(scene);
    if (!engine.boot(bench::sceneOf(scene))) return 1;
    bench::stage(scene, [&] { engine.frame(); });
    for (int i = 0; i < kWarmUpFrames; ++i) engine.frame();
    const FrameCounts counts = countAllocations(frames, [&] { engine.frame(); });
    std::printf("allocs=%.2f max_allocs=%llu\n", counts.allocsPerFrame, static_cast<unsigned long long>(counts.maxAllocs));
    std::fflush(stdout);
    std::_Exit(0);
}

// Parent ------------------------------------------------------------------------------------

using Figures = std::map<std::string, double>;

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
    return text.substr(text.find_last_of('\n') == std::string::npos ? 0 : text.find_last_of('\n') + 1);
}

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
};

Row measure(const std::string& label, const std::vector<std::string>& command, int runs, bool spawnTimeFirst,
            const std::vector<std::string>& tail) {
    std::map<std::string, std::vector<double>> samples;
    Row row{label, {}, 0, 0, false};
    for (int r = 0; r < runs; ++r) {
        std::vector<std::string> args = command;
        char ns[32];
        std::snprintf(ns, sizeof ns, "%.0f", monotonicNs());
        if (spawnTimeFirst) args.push_back(ns);
        args.insert(args.end(), tail.begin(), tail.end());
        const std::string line = runChild(args);
        if (line.empty()) continue;
        for (auto& [k, v] : parse(line)) samples[k].push_back(v);
        row.ok = true;
    }
    for (auto& [k, v] : samples) row.med[k] = median(v);
    if (!samples["fps"].empty()) {
        row.fpsLo = *std::min_element(samples["fps"].begin(), samples["fps"].end());
        row.fpsHi = *std::max_element(samples["fps"].begin(), samples["fps"].end());
    }
    return row;
}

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
            if (line.rfind("cpu", 0) != 0 || line.size() < 4 || !std::isdigit(static_cast<unsigned char>(line[3])))
                continue;
            std::istringstream f(line.substr(line.find(' ')));
            long long v, total = 0, idle = 0;
            for (int i = 0; f >> v; ++i) {
                total += v;
                if (i == 3 || i == 4) idle += v;
            }
            cpus.emplace_back(total - idle, total);
        }
        return cpus;
    };
    const auto a = sample();
    usleep(500000);
    const auto b = sample();
    std::vector<std::pair<double, int>> load;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        load.emplace_back(static_cast<double>(b[i].first - a[i].first) / std::max(1LL, b[i].second - a[i].second),
                          static_cast<int>(i));
    std::sort(load.begin(), load.end());
    if (load.size() < 2) return "0,1";
    return std::to_string(std::min(load[0].second, load[1].second)) + "," +
           std::to_string(std::max(load[0].second, load[1].second));
}

bool pinTo(const std::string& cores) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (const auto& c : split(cores, ',')) CPU_SET(std::atoi(c.c_str()), &set);
    return sched_setaffinity(0, sizeof set, &set) == 0;
}

std::string loadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string a, b, c;
    in >> a >> b >> c;
    return a + " " + b + " " + c;
}

void printHeader(double floorFps, double floorStart, double floorRss) {
    std::printf("%-22s %18s %7s %9s %13s %11s %12s %9s\n", "", "fps", "x floor", "cpu ms", "start ms", "peak RSS",
                "allocs/frame", "headless");
    std::printf("%-22s %18s %7s %9s %13s %11s %12s %9s\n", "target", ">= 60", "", "", "< 200", "< 120 MB", "0", "0");
    std::printf("%-22s %7.1f %10s %7s %9s %13.1f %11.1f %12s %9s\n", "floor (clear only)", floorFps, "", "1.00", "",
                floorStart, floorRss, "", "");
}

void printRow(const Row& r, double floorFps, const Figures& headless) {
    if (!r.ok) {
        std::printf("%-22s failed\n", r.label.c_str());
        return;
    }
    const double fps = r.med.at("fps");
    auto mark = [](bool met) { return met ? ' ' : '!'; };
    char range[32];
    std::snprintf(range, sizeof range, "(%.0f-%.0f)", r.fpsLo, r.fpsHi);
    std::printf("%-22s %6.1f%c %10s %7.2f %9.2f %12.1f%c %9.1f%c %11.2f%c %8.2f%c\n", r.label.c_str(), fps,
                mark(fps >= kTargetFps), range, floorFps > 0 ? fps / floorFps : 0, r.med.at("cpu_ms"),
                r.med.at("first_ms"), mark(r.med.at("first_ms") < kTargetStartMs), r.med.at("rss_mb"),
                mark(r.med.at("rss_mb") < kTargetRssMb), r.med.at("allocs"), mark(r.med.at("allocs") == 0),
                headless.count("allocs") ? headless.at("allocs") : -1.0,
                mark(headless.count("allocs") && headless.at("allocs") == 0));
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
            printRow(r, floorFps, h.med);
            std::fflush(stdout);
            if (program == self)
                allMet = allMet && r.ok && r.med["fps"] >= kTargetFps && r.med["first_ms"] < kTargetStartMs &&
                         r.med["rss_mb"] < kTargetRssMb && r.med["allocs"] == 0 && h.med["allocs"] == 0;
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
    if (argc >= 3 && std::string(argv[1]) == "--child") {
        const std::string mode = argv[2];
        if (mode == "window" && argc == 7) return childWindow(argv[3], std::atof(argv[4]), std::atoi(argv[5]), argv[6]);
        if (mode == "headless" && argc == 6) return childHeadless(argv[3], std::atoi(argv[4]), argv[5]);
        std::fprintf(stderr, "bad child arguments\n");
        return 2;
    }
    return parent(argc, argv);
}
