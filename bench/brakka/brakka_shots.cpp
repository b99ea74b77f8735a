// Plays a scripted Brakka visit in a real (offscreen) window and writes screenshots along the
// way: the menu, the upgrade panel, a run in play and its end. For looking at the game.
//
//     brakka_shots OUT_DIR [WIDTHxHEIGHT] [late | shop | over]
//
// "late" starts from a well-upgraded player (five barrels, speed and damage levels up);
// "shop" visits the shop instead: a locked character, a purchase, ball mode, a refused buy;
// "over" ends a run just after a bonus was taken, its name still over the lane.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "engine/core/core.hpp"
#include "engine/input/input.hpp"
#include "engine/render/capture.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/storage/prefs.hpp"
#include "engine/window/window.hpp"
#include "games/brakka/bonus_manager.hpp"
#include "games/brakka/box_feedback.hpp"
#include "games/brakka/box_script.hpp"
#include "games/brakka/danger_strip.hpp"
#include "games/brakka/game_manager.hpp"
#include "games/brakka/spawn_box.hpp"
#include "games/brakka/tags.hpp"
#include "games/brakka/saved_progress.hpp"
#include "tests/harness/harness.hpp"

void register_brakka_scenes();

namespace {
using namespace sextet;

struct Shooter {
    Engine& engine;
    Window& window;
    std::string dir;
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            window.pumpEvents();
            engine.frame(1.0 / 60.0);
            watch();
            window.present();
        }
    }
    // Moments worth a picture whenever they come: the strip lit by a box near the turret's
    // line, and the game-over moment a few frames in.
    bool dangerShot = false, momentShot = false;
    int overFrames = 0;
    void watch() {
        const auto strips = SceneManager::activeScene().findComponents<brakka::DangerStrip>();
        if (!dangerShot && !strips.empty() && strips.front()->level > 0.75f && !brakka::GameManager::isGameOver) {
            dangerShot = true;
            capture("danger");
        }
        overFrames = brakka::GameManager::isGameOver && !strips.empty() ? overFrames + 1 : 0;
        if (!momentShot && overFrames == 8 && SceneManager::activeScene().findComponents<brakka::GameManager>().front()->inMoment()) {
            momentShot = true;
            capture("gameover_moment");
        }
    }
    void capture(const std::string& name) {
        const std::string path = dir + "/" + name + ".png";
        if (ScreenCapture::captureToFile(path)) std::printf("%s\n", path.c_str());
    }
    void shot(const std::string& name) {
        window.pumpEvents();
        engine.frame(1.0 / 60.0);
        const std::string path = dir + "/" + name + ".png";
        if (ScreenCapture::captureToFile(path)) std::printf("%s\n", path.c_str());
        window.present();
    }
    void key(Key k) {
        InputEvents::keyDown(k);
        frames(1);
        InputEvents::keyUp(k);
        frames(1);
    }
};

// Whether a box shows the light of a hit now.
bool aBoxIsLit() {
    for (GameObject* go : GameObject::findGameObjectsWithTag(brakka::tags::Box)) {
        auto* box = go->getComponent<brakka::BoxScript>();
        auto* feedback = go->getComponent<brakka::BoxFeedback>();
        if (box && feedback && box->rendererMain && box->rendererMain->sharedMaterial() == feedback->flash) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR [WIDTHxHEIGHT] [late | shop]\n", argv[0]);
        return 2;
    }
    int w = 540, h = 960;
    if (argc > 2) std::sscanf(argv[2], "%dx%d", &w, &h);
    const bool late = argc > 3 && std::string(argv[3]) == "late";
    const std::string data = test::makeTempDir("brakka-shots-");
    setDataFolderOverride(data);
    if (const char* assets = std::getenv("SEXTET_ASSETS_DIR")) Resources::setAssetRoot(assets);
    register_brakka_scenes();
    EngineOptions eo;
    eo.headless = false;
    eo.seed = 11;
    Engine engine(eo);
    installInput();
    installStorage();
    Screen::setSize(w, h);
    WindowConfig wc;
    wc.width = w;
    wc.height = h;
    std::string error;
    Window::Options wo;
    wo.vsync = false;
    wo.offscreenWithoutDisplay = true;
    auto window = Window::open(engine, wc, wo, error);
    if (!window) {
        std::fprintf(stderr, "no window: %s\n", error.c_str());
        return 1;
    }
    if (late) {
        auto& p = brakka::SavedProgress::Instance();
        p.powerLevel = 12;
        p.speedLevel = 24;
        p.countShotPlayer = 5;
        p.overallScore = 123456;
        p.namePlayer = "Player_07";
        p.colorBall = 0;
        p.saveUser();
    }
    if (argc > 3 && std::string(argv[3]) == "shop") {
        brakka::SavedProgress::Instance().overallScore = 23456;
        brakka::SavedProgress::Instance().saveUser();
        engine.boot("Shop_Brakka");
        Shooter s{engine, *window, argv[1]};
        s.frames(60);
        s.shot("shop");
        s.key(Key::Right);
        s.key(Key::Down);
        s.frames(120);
        s.shot("shop_locked");
        s.key(Key::Return);
        s.frames(4);
        s.shot("shop_bought");
        s.key(Key::Tab);
        s.key(Key::Down);
        s.frames(120);
        s.shot("shop_balls");
        brakka::SavedProgress::Instance().overallScore = 0;   // an empty bank: dimmed Buy, refused
        s.key(Key::Tab);
        s.key(Key::Right);
        s.frames(120);
        s.key(Key::Return);
        s.frames(10);
        s.shot("shop_refused");
        return 0;
    }
    engine.boot("Game_Brakka");
    if (late) brakka::SpawnBox::countOfSpawnedLines = 0;
    Shooter s{engine, *window, argv[1]};
    if (argc > 3 && std::string(argv[3]) == "over") {
        s.frames(20);
        s.key(Key::Space);
        s.frames(60 * 2);
        // The slow effect taken, then a box reaching the turret a moment later.
        if (auto* bonus = brakka::BonusManager::INSTANCE()) bonus->setBonusSlow();
        s.frames(6);
        brakka::GameManager::isGameOver = true;
        for (int i = 0; i < 40; ++i) {
            s.frames(1);
            if (i == 1 || i == 10 || i == 30) s.shot("over_bonus_" + std::to_string(i));
        }
        return 0;
    }
    s.frames(20);
    s.shot("menu");
    s.key(Key::W);
    s.frames(10);
    s.shot("upgrades");
    s.key(Key::S);
    s.key(Key::Space);
    s.frames(60 * 4);
    s.shot("play_4s");
    // A hit: the box lit and swollen for a moment.
    for (int i = 0; i < 600 && !aBoxIsLit(); ++i) s.frames(1);
    s.shot("hit_flash");
    // Two bonuses, the running one and the one waiting: their icons and bars under the score.
    if (auto* bonus = brakka::BonusManager::INSTANCE()) {
        bonus->setBonusDamageBall();
        bonus->setBonusSlow();
    }
    s.frames(40);
    s.shot("bonus_timers");
    brakka::BonusManager::clearFlags();
    // A double shot picked up: its name over the lane, two streams of balls.
    if (auto* bonus = brakka::BonusManager::INSTANCE()) bonus->setBonusVector();
    s.frames(20);
    s.shot("bonus_double");
    if (auto* bonus = brakka::BonusManager::INSTANCE()) {
        brakka::BonusManager::bonusVector = false;
        bonus->setBonusDestroyAllBox();
    }
    s.frames(5);
    s.shot("bonus_boom");
    // Sweep the turret across the lane with the mouse.
    const Vec2 from{w * 0.5f, h * 0.2f};
    InputEvents::touchDown(0, from);
    for (int i = 0; i < 90; ++i) {
        InputEvents::touchMove(0, from + Vec2(std::sin(i * 0.07f) * w * 0.35f, 0));
        s.frames(1);
    }
    InputEvents::touchUp(0, from);
    s.frames(60 * 6);
    s.shot("play_12s");
    for (int i = 0; i < 60 * 120 && !brakka::GameManager::isGameOver; ++i) s.frames(1);
    s.frames(40);
    s.shot("gameover");
    s.frames(120);
    s.shot("gameover_card");
    return 0;
}
