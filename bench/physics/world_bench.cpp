// Whole frames of scenes that stress the 3D world as the large games will, each timed in
// several rounds on a fresh headless engine; the median round is printed beside its target.
//   churn: balls (body, trigger sphere, renderer) living 60 frames, 10, 20 or 40 spawned per
//          frame, beside 500 static boxes; balls on a layer that never pairs with itself.
//   scale: the shooter lane (500 boxes, 900 balls with three short rays each per step) at 1x
//          to 8x its length, same density; also checks our rays against Bullet's rayTest on a
//          Bullet world built from the same shapes.
//   pool:  2,400 pooled balls, 40 deactivated and 40 reactivated per frame, against none.
//   muzzle: 5 to 80 balls a frame from one muzzle, pooled, each casting three short rays a
//          step that see only the box layer, beside a lane of boxes in the other columns: the
//          balls crowd the muzzle's cells, so a ray that visited every collider of its cells
//          would cost with the square of the balls.
// Usage: bench_physics_world [churn|scale|pool|muzzle]... (all by default); SEXTET_FRAMES sets
// the timed frames per round of scale, for profiling.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/physics/lane.hpp"
#include "engine/core/core.hpp"
#include "engine/physics3d/detail/world3d.hpp"
#include "engine/physics3d/physics3d.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderer.hpp"
#include "tests/physics3d/bullet_mirror.hpp"

using namespace sextet;

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kStep = 0.02f;
constexpr int kRounds = 7;
constexpr int kBallLayer = 8;

// Milliseconds of the main thread's own CPU time: on a shared, loaded machine the wall clock
// also counts the time other processes held the core.
double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// A frame's cost: wall-clock and CPU milliseconds, each the median of the rounds.
struct Cost {
    double wall = 0, cpu = 0;
    double rebuilds = 0;   // tree rebuilds a frame
    double relaid = 0;     // leaves those laid out again, a frame
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

std::unique_ptr<Engine> freshEngine() {
    Log::setQuiet(true);
    EngineOptions o;
    o.fixedFrameTime = kStep;   // one physics step per frame
    auto e = std::make_unique<Engine>(o);
    Screen::setSize(1080, 1920);
    SceneManager::registerScene("Bench", [](Scene&) {});
    e->boot("Bench");
    return e;
}

// Milliseconds per frame of `frames` frames, median of the rounds; each round builds its own
// scene with `build` and warms it up with `warm` frames first.
Cost timeFrames(const std::function<void()>& build, int warm, int frames, const std::function<void()>& perFrame = {},
                int rounds = kRounds) {
    std::vector<double> walls, cpus, rebuilds, relaid;
    for (int r = 0; r < rounds; ++r) {
        auto engine = freshEngine();
        build();
        for (int i = 0; i < warm; ++i) {
            if (perFrame) perFrame();
            engine->frame();
        }
        const long built = detail::World3D::get().treeRebuilds(), laid = detail::World3D::get().treeLeavesRebuilt();
        const auto t0 = Clock::now();
        const double c0 = threadCpuMs();
        for (int i = 0; i < frames; ++i) {
            if (perFrame) perFrame();
            engine->frame();
        }
        walls.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / frames);
        cpus.push_back((threadCpuMs() - c0) / frames);
        rebuilds.push_back(static_cast<double>(detail::World3D::get().treeRebuilds() - built) / frames);
        relaid.push_back(static_cast<double>(detail::World3D::get().treeLeavesRebuilt() - laid) / frames);
    }
    return {median(walls), median(cpus), median(rebuilds), median(relaid)};
}

void staticBoxes(int count) {
    for (int i = 0; i < count; ++i) {
        GameObject& go = GameObject::create("Box");
        go.transform().setPosition({(i % 25) * 1.1f - 13.2f, 4.0f + (i / 25) * 1.1f, 0});
        go.addComponent<BoxCollider>().size = Vec3(1.0f);
    }
}

// ---- churn ----------------------------------------------------------------------------------

class ShortLived : public Component {
public:
    int framesLeft = 60;

protected:
    void update() override {
        if (--framesLeft == 0) Object::destroy(gameObject());
    }
};

void spawnBall(const Vec3& at, const Vec3& velocity) {
    GameObject& go = GameObject::create("Ball");
    go.layer = kBallLayer;
    go.transform().setPosition(at);
    go.transform().setLocalScale(Vec3(0.2f));
    auto& c = go.addComponent<SphereCollider>();
    c.radius = 0.5f;
    c.isTrigger = true;
    go.addComponent<Rigidbody>().setVelocity(velocity);
    go.addComponent<MeshRenderer>(Mesh::sphere());
    go.addComponent<ShortLived>();
}

// `perFrame` balls a frame, fanned upwards from one muzzle or from points spread along x.
Cost churn(int perFrame, bool spread) {
    int shot = 0;
    auto fire = [&] {
        for (int i = 0; i < perFrame; ++i, ++shot) {
            const float a = Mathf::Deg2Rad * (30.0f + 120.0f * ((shot * 37) % 101) / 100.0f);
            const Vec3 dir{std::cos(a), std::sin(a), 0};
            const Vec3 at = spread ? Vec3{(shot % 40) * 0.6f - 12.0f, 0, 0} : Vec3{0, 0, 0};
            spawnBall(at, dir * 10.0f);
        }
    };
    auto build = [] {
        Physics::setLayerCollision(kBallLayer, kBallLayer, false);
        staticBoxes(500);
    };
    return timeFrames(build, 120, 240, fire);
}

void runChurn() {
    if (const char* only = std::getenv("SEXTET_BENCH_CHURN")) {   // one rate alone, for profiling
        std::printf("  %s per frame spread out: %.3f ms CPU\n", only, churn(std::atoi(only), true).cpu);
        return;
    }
    std::printf("churn: balls living 60 frames beside 500 static boxes (ms per frame: CPU, and wall clock in brackets;\n"
                "       medians of %d rounds)\n", kRounds);
    const Cost muzzle = churn(10, false);
    std::printf("  10 per frame from one muzzle (~600 live): %.3f ms (%.3f) (target < 1 ms)\n", muzzle.cpu, muzzle.wall);
    Cost spread[3];
    const int rates[3] = {10, 20, 40};
    for (int i = 0; i < 3; ++i) {
        spread[i] = churn(rates[i], true);
        std::printf("  %2d per frame spread out (~%d live): %.3f ms (%.3f), %.4f ms per spawn a frame%s\n", rates[i], rates[i] * 60,
                    spread[i].cpu, spread[i].wall, spread[i].cpu / rates[i], rates[i] == 40 ? " (target < 2 ms)" : "");
    }
    std::printf("  40 against 10: %.2fx the cost for 4x the balls (target: about 4x, linear)\n", spread[2].cpu / spread[0].cpu);
}

// ---- scale ----------------------------------------------------------------------------------

using bench::buildLane;
using bench::kRays;
using bench::RaySpec;

struct RayAgreement {
    long rays = 0, hits = 0, agree = 0;
};

RayAgreement compareRays(int scale) {
    auto engine = freshEngine();
    buildLane(scale);
    for (int i = 0; i < 50; ++i) engine->frame();
    std::vector<Transform*> balls;
    for (SphereCollider* c : engine->activeScene().findComponents<SphereCollider>()) balls.push_back(&c->transform());
    test::BulletMirror mirror;
    RayAgreement out;
    for (Transform* t : balls) {
        const Vec3 p = t->position();
        for (const RaySpec& r : kRays) {
            RaycastHit hit;
            const bool ours = Physics::raycast(p, r.direction, r.length, hit);
            Collider* theirs = mirror.firstHit(p, p + r.direction * r.length);
            ++out.rays;
            out.hits += ours || theirs;
            out.agree += (ours ? hit.collider : nullptr) == theirs;
        }
    }
    return out;
}

void runScale() {
    std::printf("scale: the shooter lane step at 1x..8x its length (ms per step: CPU, and wall clock in brackets;\n"
                "       medians of %d rounds)\n", kRounds);
    double one = 0;
    const char* only = std::getenv("SEXTET_BENCH_SCALE");   // one scale alone, for profiling
    for (int scale : {1, 2, 4, 8}) {
        if (only && std::atoi(only) != scale) continue;
        const int frames = std::getenv("SEXTET_FRAMES") ? std::atoi(std::getenv("SEXTET_FRAMES")) : std::max(20, 200 / scale);
        const Cost cost = timeFrames([scale] { buildLane(scale); }, 50, frames);
        const double ms = cost.cpu;
        if (scale == 1) one = ms;
        const RayAgreement a = compareRays(scale);
        std::printf("  %dx (%5d colliders): %8.3f ms (%.3f), %5.2fx the 1x figure%s; rays agreeing with Bullet: %ld of %ld (%ld hit)\n",
                    scale, 1400 * scale, ms, cost.wall, ms / one,
                    scale == 1 ? " (target < 2 ms)" : scale == 8 ? " (target < 8x)" : "", a.agree, a.rays, a.hits);
    }
}

// ---- pool -----------------------------------------------------------------------------------

constexpr int kPooled = 2400;
constexpr int kToggles = 40;

// Pooled balls fly about the box field and wrap around its edges.
class Drifter : public Component {
protected:
    void fixedUpdate() override {
        Vec3 p = transform().position();
        const Vec3 before = p;
        if (p.x < -15.0f) p.x += 30.0f;
        if (p.x > 15.0f) p.x -= 30.0f;
        if (p.y < -4.0f) p.y += 32.0f;
        if (p.y > 28.0f) p.y -= 32.0f;
        if (p != before) transform().setPosition(p);
    }
};

Cost poolFrames(bool toggle) {
    std::vector<GameObject*> pool;
    std::size_t next = 0;
    auto build = [&] {
        pool.clear();
        next = 0;
        Physics::setLayerCollision(kBallLayer, kBallLayer, false);
        staticBoxes(500);
        for (int i = 0; i < kPooled; ++i) {
            GameObject& go = GameObject::create("Pooled");
            go.layer = kBallLayer;
            go.transform().setPosition({(i % 60) * 0.5f - 15.0f, -4.0f + (i / 60) * 0.8f, 0});
            go.transform().setLocalScale(Vec3(0.2f));
            auto& c = go.addComponent<SphereCollider>();
            c.radius = 0.5f;
            c.isTrigger = true;
            const float a = (i * 137) % 360 * Mathf::Deg2Rad;
            go.addComponent<Rigidbody>().setVelocity(Vec3{std::cos(a), std::sin(a), 0} * 3.0f);
            go.addComponent<MeshRenderer>(Mesh::sphere());
            go.addComponent<Drifter>();
            pool.push_back(&go);
        }
        // Every other one starts in the pool, so each frame has objects to take and give back.
        for (int i = 0; i < kPooled; i += 2) pool[i]->setActive(false);
    };
    auto perFrame = [&] {
        if (!toggle) return;
        for (int k = 0; k < kToggles; ++k) {
            pool[next]->setActive(!pool[next]->activeSelf());
            pool[next + 1]->setActive(!pool[next + 1]->activeSelf());
            next = (next + 2) % pool.size();
        }
    };
    return timeFrames(build, 60, 300, perFrame);
}

void runPool() {
    std::printf("pool: %d pooled balls (half in play, flying) beside 500 static boxes (ms per frame: CPU, and wall\n"
                "      clock in brackets; medians of %d rounds)\n", kPooled, kRounds);
    const Cost quiet = poolFrames(false);
    const Cost busy = poolFrames(true);
    std::printf("  no toggles: %.3f ms (%.3f); %d off and %d on per frame: %.3f ms (%.3f); difference %.3f ms (target < 0.3 ms)\n",
                quiet.cpu, quiet.wall, kToggles, kToggles, busy.cpu, busy.wall, busy.cpu - quiet.cpu);
}


// ---- muzzle ---------------------------------------------------------------------------------

constexpr int kBoxLayer = 9;
constexpr float kLaneEnd = 15;

// A pooled ball: three short rays a step that see boxes only, as a shooter's balls feel for
// the box in front; back to the pool at the end of the lane.
class MuzzleBall : public Component {
protected:
    void fixedUpdate() override {
        const Vec3 p = transform().position();
        const QueryFilter boxes{1u << kBoxLayer, false};
        RaycastHit hit;
        for (const RaySpec& r : kRays) bench::laneCounts.hits += Physics::raycast(p, r.direction, r.length, hit, boxes);
        bench::laneCounts.rays += 3;
        if (p.z > kLaneEnd) gameObject().setActive(false);
    }
};

struct Muzzle {
    std::vector<GameObject*> pool;
    std::size_t next = 0;
};

GameObject& muzzleBall(const Vec3& at) {
    GameObject& go = GameObject::create("Ball");
    go.layer = kBallLayer;
    go.transform().setPosition(at);
    auto& c = go.addComponent<SphereCollider>();
    c.radius = 0.13f;
    c.isTrigger = true;
    go.addComponent<Rigidbody>();
    go.addComponent<MuzzleBall>();
    return go;
}

Cost muzzleFrames(int perFrame) {
    Muzzle m;
    const Vec3 at{-0.5f, 0.5f, 0.5f};
    auto build = [&] {
        m = {};
        Physics::setLayerCollision(kBallLayer, kBallLayer, false);
        // Rows of boxes in the six other columns, creeping toward the muzzle.
        for (int i = 0; i < 96; ++i) {
            GameObject& go = GameObject::create("Box");
            go.layer = kBoxLayer;
            go.transform().setPosition({0.5f + static_cast<float>(i % 6), 0.5f, 3.0f + 1.0f * static_cast<float>(i / 6)});
            go.addComponent<BoxCollider>().size = Vec3(0.94f);
            go.addComponent<Rigidbody>().setVelocity({0, 0, -0.01f});
        }
        // A ball lives 1.45 s of 0.02 s steps; room for all of them and a few more.
        for (int i = 0; i < perFrame * 80; ++i) {
            GameObject& go = muzzleBall(at);
            go.setActive(false);
            m.pool.push_back(&go);
        }
    };
    auto fire = [&] {
        for (int i = 0; i < perFrame; ++i) {
            GameObject* go = m.pool[m.next];
            m.next = (m.next + 1) % m.pool.size();
            if (go->activeSelf()) continue;
            go->transform().setPosition(at);
            go->setActive(true);
            go->getComponent<Rigidbody>()->setVelocity({0, 0, 10});
        }
    };
    const int frames = std::getenv("SEXTET_FRAMES") ? std::atoi(std::getenv("SEXTET_FRAMES")) : 120;
    return timeFrames(build, 90, frames, fire, 3);
}

void runMuzzle() {
    std::printf("muzzle: balls a frame from one muzzle, three short rays each per step that see only boxes, 96 boxes\n"
                "        in the other columns (ms per frame: CPU, and wall clock in brackets; medians of 3 rounds)\n");
    const char* only = std::getenv("SEXTET_BENCH_MUZZLE");   // one rate alone, for profiling
    double five = 0;
    for (int rate : {5, 10, 20, 40, 80}) {
        if (only && std::atoi(only) != rate) continue;
        const Cost c = muzzleFrames(rate);
        if (rate == 5) five = c.cpu;
        std::printf("  %2d a frame (~%4d in flight): %8.3f ms (%.3f); trees relaid %.2f times a frame, %.0f leaves%s\n", rate,
                    rate * 73, c.cpu, c.wall, c.rebuilds, c.relaid, rate == 80 ? " (target <= 4 ms)" : "");
        if (rate == 80 && five > 0) std::printf("  80 against 5: %.1fx the cost for 16x the balls (linear: about 16x)\n", c.cpu / five);
    }
}

}  // namespace

int main(int argc, char** argv) {
    auto wanted = [&](const char* name) {
        if (argc < 2) return true;
        for (int i = 1; i < argc; ++i)
            if (std::strcmp(argv[i], name) == 0) return true;
        return false;
    };
    if (wanted("churn")) runChurn();
    if (wanted("scale")) runScale();
    if (wanted("pool")) runPool();
    if (wanted("muzzle")) runMuzzle();
    return 0;
}
