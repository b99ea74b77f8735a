// The shooter lane (lane.hpp) at its own size: prints the cost of one step, of one ray through
// Physics::raycast and of one raw Bullet rayTest on a Bullet world holding the same shapes,
// and their ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/physics/lane.hpp"
#include "engine/core/core.hpp"
#include "engine/physics3d/detail/world3d.hpp"
#include "engine/physics3d/physics3d.hpp"
#include "tests/physics3d/bullet_mirror.hpp"

using namespace sextet;

namespace {

using bench::kRays;
using bench::RaySpec;
constexpr float kStep = 0.02f;
bench::LaneCounts& counts = bench::laneCounts;

struct Lane {
    std::unique_ptr<Engine> engine;
    std::vector<Transform*> balls;
};

Lane& lane() {
    static Lane l = [] {
        Log::setQuiet(true);
        Lane made;
        EngineOptions o;
        o.fixedFrameTime = kStep;   // one physics step per frame
        made.engine = std::make_unique<Engine>(o);
        Screen::setSize(1080, 1920);
        made.balls = bench::buildLane(1);
        for (int i = 0; i < 50; ++i) made.engine->frame();   // settle the broadphase
        return made;
    }();
    return l;
}

double stepMs = 0, stepCpuMs = 0, oursNs = 0, rawNs = 0;

void BM_PhysicsStep(benchmark::State& state) {
    Lane& l = lane();
    counts = {};
    for (auto _ : state) l.engine->frame();
    const double steps = static_cast<double>(state.iterations());
    state.counters["rays/step"] = counts.rays / steps;
    state.counters["hits/step"] = counts.hits / steps;
    state.counters["enters/step"] = counts.enters / steps;
    state.counters["exits/step"] = counts.exits / steps;
    state.counters["colliders"] = static_cast<double>(detail::World3D::get().colliderCount());
    state.counters["touching"] = static_cast<double>(detail::World3D::get().touchingPairs());
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The balls' rays of one step, through our query and through Bullet directly, timed in
// alternating rounds so both see the same caches and the same world.
void BM_RayCost(benchmark::State& state) {
    Lane& l = lane();
    test::BulletMirror mirror;   // the lane as it stands; the rounds below do not step it
    btCollisionWorld& bullet = mirror.world;
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{}, raw{};
    long rays = 0, oursHits = 0, rawHits = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (Transform* t : l.balls) {
            const Vec3 p = t->position();
            RaycastHit hit;
            for (const RaySpec& r : kRays) oursHits += Physics::raycast(p, r.direction, r.length, hit);
        }
        auto t1 = Clock::now();
        for (Transform* t : l.balls) {
            const Vec3 p = t->position();
            for (const RaySpec& r : kRays) {
                const btVector3 from = test::bt(p), to = test::bt(p + r.direction * r.length);
                btCollisionWorld::ClosestRayResultCallback cb(from, to);
                bullet.rayTest(from, to, cb);
                rawHits += cb.hasHit();
            }
        }
        auto t2 = Clock::now();
        ours += t1 - t0;
        raw += t2 - t1;
        rays += 3 * static_cast<long>(l.balls.size());
    }
    oursNs = std::chrono::duration<double, std::nano>(ours).count() / static_cast<double>(rays);
    rawNs = std::chrono::duration<double, std::nano>(raw).count() / static_cast<double>(rays);
    state.counters["ours_ns/ray"] = oursNs;
    state.counters["raw_ns/ray"] = rawNs;
    state.counters["ratio"] = oursNs / rawNs;
    state.counters["same_hits"] = oursHits == rawHits ? 1 : 0;
}
BENCHMARK(BM_RayCost)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Reads the step time off the reporter so the summary can compare it with the target.
class Summary : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            // With repetitions, the median stands for them (not the mean, deviation or cv).
            const bool single = r.run_type == Run::RT_Iteration;
            if (r.benchmark_name().rfind("BM_PhysicsStep", 0) != 0 || !(single || r.aggregate_name == "median")) continue;
            stepMs = r.GetAdjustedRealTime();   // in the benchmark's unit, milliseconds
            stepCpuMs = r.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Summary reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (stepMs > 0) std::printf("one physics step: %.3f ms, %.3f ms of CPU (target <= 2 ms)\n", stepMs, stepCpuMs);
    if (rawNs > 0)
        std::printf("per ray: %.1f ns ours, %.1f ns raw Bullet rayTest, ratio %.2fx (target <= 1.2x)\n", oursNs, rawNs,
                    oursNs / rawNs);
    benchmark::Shutdown();
    return 0;
}
