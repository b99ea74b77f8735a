// Brakka's worst case, headless: speed level 40 (a shot every frame), five barrels, a seven-
// column lane full of the layered rows of row 120 and up. Prints the simulation time per frame,
// median and worst of 600 frames, beside the targets (under 1 ms median, 2 ms worst, one core).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

#include "engine/core/core.hpp"
#include "engine/physics3d/physics3d.hpp"
#include "games/brakka/ball_script.hpp"
#include "games/brakka/box_script.hpp"
#include "games/brakka/game_manager.hpp"
#include "games/brakka/player.hpp"
#include "games/brakka/shop_manager.hpp"
#include "games/brakka/spawn_box.hpp"
#include "games/brakka/tags.hpp"
#include "games/brakka/saved_progress.hpp"
#include "tests/harness/harness.hpp"

void register_brakka_scenes();

namespace {
using namespace sextet;
using namespace sextet::brakka;

// Takes boxes that slipped past the turret's line off the lane, so the run never ends.
class Sink final : public Component {
protected:
    void update() override {
        for (std::string_view tag : {tags::Box, tags::Moving_Box, tags::DownUp_Box, tags::BonusP})
            for (GameObject* go : GameObject::findGameObjectsWithTag(tag))
                if (go->transform().position().z < -1) Object::destroy(go);
    }
};

struct Summary {
    double median = 0, worst = 0;
};

Summary summary(std::vector<double> ms) {
    Summary s;
    s.worst = *std::max_element(ms.begin(), ms.end());
    std::nth_element(ms.begin(), ms.begin() + static_cast<long>(ms.size() / 2), ms.end());
    s.median = ms[ms.size() / 2];
    return s;
}

// This thread's processor time: what the frame cost, without the waits of a busy machine.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Figures {
    Summary wall, cpu;
    int boxes = 0, balls = 0;
};

int countWith(bool (*pred)(GameObject&)) {
    int n = 0;
    for (auto& o : SceneManager::activeScene().objects())
        if (!o->isDestroying() && o->activeInHierarchy() && pred(*o)) ++n;
    return n;
}

// 600 frames, each after `before(frame)`, timed one by one.
template <class F> Figures measure(test::Harness& h, F before) {
    std::vector<double> wall, cpu;
    wall.reserve(600);
    cpu.reserve(600);
    for (int i = 0; i < 600; ++i) {
        before(i);
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = threadCpuMs();
        h.step();
        cpu.push_back(threadCpuMs() - c0);
        wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    Figures f;
    f.wall = summary(wall);
    f.cpu = summary(cpu);
    return f;
}

Figures run() {
    test::Harness h;
    register_brakka_scenes();
    SavedProgress& p = SavedProgress::Instance();
    p.speedLevel = 40;
    p.powerLevel = 20;
    p.countShotPlayer = 5;
    p.saveUser();
    h.loadScene("Game_Brakka");
    h.step();
    h.findComponent<GameManager>()->restart();
    h.step();
    SpawnBox::sizeLine = 7;
    SpawnBox::countOfSpawnedLines = 120;
    GameObject::create("Sink").addComponent<Sink>();
    // The turret stands but nothing ends the run: its body and guard are off.
    for (auto* c : GameObject::findWithTag(tags::Player)->getComponentsInChildren<BoxCollider>(true)) c->setEnabled(false);
    // Layered rows over the whole lane, five high and seven wide, that take many hits each; the
    // field creeps so the spawner keeps adding rows of its own.
    SpawnBox& spawner = *h.findComponent<SpawnBox>();
    std::vector<Ref<BoxScript>> placed;
    for (float z = 4; z <= 19; z += 3)
        for (int column = 0; column < 7; ++column)
            for (float y = 0.5f; y < 5; y += 1)
                placed.emplace_back(instantiate(spawner.box, {column - 0.5f, y, z}, identityQuat()).getComponent<BoxScript>());
    h.step();
    for (auto& box : placed)
        if (box) box->pointNumber = 1000000000;
    GameManager::boxSpeed = 0.6f;
    h.step(60 * 4);
    Figures f = measure(h, [](int) {});
    f.boxes = countWith([](GameObject& g) { return tags::isBox(g.tag()); });
    f.balls = countWith([](GameObject& g) { return g.getComponent<BallScript>() != nullptr; });
    return f;
}

}  // namespace

// The shop with both carousels easing from slot to slot and the five-barrel preview firing.
Figures runShop() {
    test::Harness h;
    register_brakka_scenes();
    SavedProgress& p = SavedProgress::Instance();
    p.countShotPlayer = 5;
    p.saveUser();
    h.loadScene("Shop_Brakka");
    h.step(30);
    auto* m = h.findComponent<ManagerChangePlayer>();
    Figures f = measure(h, [m](int frame) {
        if (frame % 40 != 0) return;
        const int way = (frame / 40) % 2 ? -1 : 1;
        m->stepItems(way);
        m->stepVariants(-way);
    });
    f.balls = countWith([](GameObject& g) { return g.getComponent<BallScript>() != nullptr; });
    return f;
}

int main() {
    const Figures shop = runShop();
    std::printf("Brakka shop (both carousels moving, five-barrel preview firing, %d balls in flight)\n", shop.balls);
    std::printf("  simulation per frame, processor time: median %.3f ms, worst %.3f ms (target < 0.5 ms)\n",
                shop.cpu.median, shop.cpu.worst);
    std::printf("  simulation per frame, wall clock:     median %.3f ms, worst %.3f ms (over 600 frames)\n",
                shop.wall.median, shop.wall.worst);
    const Figures f = run();
    std::printf("Brakka worst case (speed 40, 5 barrels, 7 columns, rows 120+): %d boxes, %d balls in flight\n",
                f.boxes, f.balls);
    std::printf("  simulation per frame, processor time: median %.3f ms (target < 1 ms), worst %.3f ms (target < 2 ms)\n",
                f.cpu.median, f.cpu.worst);
    std::printf("  simulation per frame, wall clock:     median %.3f ms, worst %.3f ms (over 600 frames)\n",
                f.wall.median, f.wall.worst);
    return 0;
}
