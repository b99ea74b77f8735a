// Every game and the menu at the frame rates of real screens: played the same way for the same
// game time at 30, 60 and 144 frames a second, whatever moves stands in the same place, turned
// and sized the same, as at 60 fps. The tolerances are what frames themselves allow: a thing
// that starts or spawns on a frame starts up to a frame apart (a 30 fps frame of its motion),
// and bodies move in whole physics steps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/boot.hpp"
#include "engine/storage/storage.hpp"
#include "engine/ui/rect_transform.hpp"
#include "shell/menu/move_box_game_menu.hpp"
#include "tests/harness/harness.hpp"

using namespace sextet;
using namespace sextet::test;

namespace {

struct Pose {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1};
    Vec2 anchored{0, 0};   // widgets: their place on the canvas
};

std::string pathOf(const Transform& t) {
    std::string path = t.gameObject().name();
    for (const Transform* p = t.parent(); p; p = p->parent()) path = p->gameObject().name() + "/" + path;
    return path;
}

// Every object on screen by its path; copies share a path.
std::map<std::string, std::vector<Pose>> poses() {
    std::map<std::string, std::vector<Pose>> out;
    for (const auto& o : SceneManager::activeScene().objects()) {
        if (!o->activeInHierarchy() || o->isDestroying()) continue;
        const Transform& t = o->transform();
        Pose p{t.position(), t.rotation(), t.lossyScale()};
        if (const auto* r = o->getComponent<ui::RectTransform>()) p.anchored = r->anchoredPosition;
        out[pathOf(t)].push_back(p);
    }
    return out;
}

// What a scene's player does, at game times every rate has a frame on (sixths of a second).
struct Move {
    double at;
    Key key;
};

struct Visit {
    const char* scene;
    std::function<void()> prepare;   // on the fresh data folder, before the scene
    std::vector<Move> moves;
    double seconds;
    float distance;   // world units
    float degrees;
    float canvasUnits;
    int copies = 1;   // of one path that may come or go about the last frame
};

std::map<std::string, std::vector<Pose>> play(const Visit& v, double fps) {
    Harness h(HarnessOptions{.frameTime = 1 / fps, .screenWidth = 540, .screenHeight = 960});
    if (v.prepare) v.prepare();
    EXPECT_TRUE(h.loadScene(v.scene));
    auto stepTo = [&h](double t) {
        while (Time::time() + 1e-6 < t) h.step();
    };
    for (const Move& m : v.moves) {
        stepTo(m.at);
        h.keyDown(m.key);
        stepTo(m.at + 1.0 / 6);
        h.keyUp(m.key);
    }
    stepTo(v.seconds);
    return poses();
}

float degreesBetween(const Quat& a, const Quat& b) {
    const float d = std::min(1.0f, std::fabs(glm::dot(a, b)));
    return 2 * std::acos(d) * Mathf::Rad2Deg;
}

// Copies on one path pair up nearest first; a few may come or go about the last frame.
void expectSamePlaces(const Visit& v, double fps, const std::map<std::string, std::vector<Pose>>& at60,
                      const std::map<std::string, std::vector<Pose>>& other) {
    for (const auto& [path, want] : at60) {
        auto found = other.find(path);
        const std::vector<Pose> none;
        const std::vector<Pose>& got = found == other.end() ? none : found->second;
        EXPECT_LE(std::abs(static_cast<int>(want.size()) - static_cast<int>(got.size())), v.copies)
            << path << ": " << want.size() << " at 60 fps, " << got.size() << " at " << fps;
        std::vector<bool> taken(got.size(), false);
        int unmatched = 0;
        for (const Pose& w : want) {
            int best = -1;
            float bestDistance = 0;
            for (std::size_t i = 0; i < got.size(); ++i) {
                if (taken[i]) continue;
                const float d = distance(w.position, got[i].position) + distance(w.anchored, got[i].anchored);
                if (best < 0 || d < bestDistance) best = static_cast<int>(i), bestDistance = d;
            }
            if (best < 0) {
                ++unmatched;
                continue;
            }
            taken[static_cast<std::size_t>(best)] = true;
            const Pose& g = got[static_cast<std::size_t>(best)];
            EXPECT_LE(distance(w.position, g.position), v.distance) << path << " at " << fps << " fps";
            EXPECT_LE(degreesBetween(w.rotation, g.rotation), v.degrees) << path << " at " << fps << " fps";
            EXPECT_LE(distance(w.scale, g.scale), v.distance) << path << " at " << fps << " fps";
            EXPECT_LE(distance(w.anchored, g.anchored), v.canvasUnits) << path << " at " << fps << " fps";
        }
        EXPECT_LE(unmatched, v.copies) << path;
    }
}

void menuOn(int index) { menu::MoveBoxGameMenu::indexGameBox = index; }

TEST(Pace, EveryGameAndTheMenuMoveByTheSecondAtAnyFrameRate) {
    app::registerBuiltinScenes();
    const Visit visits[] = {
        // The carousel on Brakka's preview, then a step down to Tollamo; the Numora demo plays.
        {"MainMenu", [] { menuOn(0); }, {{1.0, Key::Down}}, 6.0, 0.05f, 1.0f, 1.0f},
        {"MainMenu", [] { menuOn(2); }, {}, 4.0, 0.05f, 1.0f, 1.0f},
        // A run: rows slide in, the turret fires, pick-ups spin.
        {"Game_Brakka", {}, {{0.5, Key::Space}}, 8.0, 0.35f, 7.0f, 1.0f},
        // The preview fires from three muzzles; a ball ends on the first frame past its 2 units.
        {"Shop_Brakka", {}, {{0.5, Key::Down}}, 4.0, 0.55f, 3.0f, 1.0f, 3},
        // Circles grow in and the level bar follows them.
        {"Game_Tollamo", {}, {}, 5.0, 0.05f, 1.0f, 2.0f},
        // A run of the tunnel: holders spawn and travel, the cross spins, the camera follows.
        {"Game_Vindrel", {}, {{0.5, Key::Space}}, 12.0, 1.4f, 8.0f, 2.0f},
        // Spikes fall faster and faster, the speed lines stream.
        {"Game_Dovrak", [] { Prefs::setInt("tutorial", 0); }, {}, 12.0, 0.35f, 1.0f, 2.0f},
        // Moves slide the tiles.
        {"Game_Numora", {}, {{0.5, Key::Left}, {1.0, Key::Up}, {1.5, Key::Right}}, 3.0, 0.05f, 1.0f, 2.0f},
        // The level fades in, then a piece turns under the outline.
        {"Game_Lintaro", {}, {{3.0, Key::Space}}, 4.0, 0.05f, 1.0f, 2.0f},
    };
    for (const Visit& v : visits) {
        SCOPED_TRACE(v.scene);
        const auto at60 = play(v, 60);
        for (double fps : {30.0, 144.0}) expectSamePlaces(v, fps, at60, play(v, fps));
    }
}

}  // namespace
