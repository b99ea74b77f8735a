/*
 * Plays random gestures into an engine until a budget of frames is spent, then turns the captured
 * log into figures. Gestures send input events and step the engine through frame(), which also
 * counts, so time limits here are measured in frames rather than by the clock. Between gestures
 * run() decides whether to reload the starting scene or to test Escape. Random choices share one
 * seeded generator, so adding or removing a draw changes the rest of a run for a given seed.
 * runMonkey() holds the log capture around the run and adds the log's figures to the report.
 */
#include "app/monkey.hpp"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/camera/camera.hpp"
#include "engine/core/core.hpp"
#include "engine/input/input.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/physics3d/physics3d.hpp"
#include "engine/ui/ui.hpp"

namespace sextet::app {
namespace {

constexpr const char* kMenu = "MainMenu";
constexpr double kEscapeCheckEvery = 8.0;   // seconds of frames between two Escape checks
constexpr double kAwayLimit = 6.0;          // seconds in another scene before the monkey goes back
constexpr int kEscapeTries = 3;             // a first Escape may only close a panel
constexpr int kEscapeFrames = 120;          // frames allowed for each try to leave the game
constexpr std::size_t kErrorsKept = 8;
// Searched for inside logged error lines, so it must match the wording of that message; otherwise
// those lines count as errors.
constexpr const char* kNotInThisBuild = "is not registered; staying in";

// Rounds to the nearest frame, at least one. The 1e-3 floor prevents division by a zero frame
// time. At 0.02 seconds a frame, 8 seconds make 400 frames.
long monkeyFrames(const Engine& engine, double seconds) {
    return std::max(1L, std::lround(seconds / std::max(engine.options().fixedFrameTime, 1e-3)));
}

const Key kKeys[] = {Key::Left, Key::Right, Key::Up, Key::Down, Key::Space, Key::A, Key::D, Key::Return, Key::W, Key::S};

class Monkey {
public:
    Monkey(Engine& engine, std::string scene, std::uint64_t seed) : engine_(engine), scene_(std::move(scene)), rng_(seed) {}

    MonkeyReport run(long frames) {
        const long escapeEvery = framesFor(kEscapeCheckEvery), awayLimit = framesFor(kAwayLimit);
        long nextEscapeCheck = escapeEvery, awaySince = -1;
        // The budget is tested only between gestures, so the last gesture or Escape check may run
        // past it and the report can show more frames than asked.
        while (report_.frames < frames) {
            gesture();
            ++report_.gestures;
            const bool away = SceneManager::activeSceneName() != scene_;
            if (!away) awaySince = -1;
            else if (awaySince < 0) awaySince = report_.frames;
            // awaySince is cleared only once a gesture ends in the starting scene, so if the
            // reload does not take, it is asked for again after every further gesture.
            if (away && report_.frames - awaySince > awayLimit) comeBack();
            if (report_.frames >= nextEscapeCheck) {
                nextEscapeCheck = report_.frames + escapeEvery;
                if (isGame(SceneManager::activeSceneName())) checkEscape();
            }
        }
        InputEvents::reset();
        return report_;
    }

private:
    // rfind limited to position 0 is a prefix test: "Game_Brakka" passes, "MainMenu" does not, so
    // no Escape check starts from the menu.
    static bool isGame(const std::string& name) { return name.rfind("Game_", 0) == 0; }
    long framesFor(double seconds) const { return monkeyFrames(engine_, seconds); }

    void frame() {
        engine_.frame();
        ++report_.frames;
        // A scene's quit button ends the app; the monkey keeps playing.
        if (Application::quitRequested()) Application::clearQuitRequest();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    // Both ends are included, so uniform(0, 99) has 100 outcomes and rolls read as percentages. lo
    // must not exceed hi.
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
    Vec2 anywhere() {
        return {uniform(0.0f, static_cast<float>(Screen::width())), uniform(0.0f, static_cast<float>(Screen::height()))};
    }

    // A live widget's centre, a collider's place on screen, or anywhere.
    Vec2 target() {
        // One roll serves both tests. Below 45 it tries widgets and, finding none, falls through
        // to colliders; 45 to 69 tries colliders only; the rest, or a scene with neither, gets a
        // random point.
        const int roll = uniform(0, 99);
        if (roll < 45)
            if (auto p = widgetPoint()) return *p;
        if (roll < 70)
            if (auto p = colliderPoint()) return *p;
        return anywhere();
    }

    std::optional<Vec2> widgetPoint() {
        std::vector<Vec2> points;
        for (auto& o : SceneManager::activeScene().objects()) {
            if (o->isDestroying() || !o->activeInHierarchy()) continue;
            if (auto* s = o->getComponent<ui::Selectable>(); s && s->isInteractable())
                points.push_back(s->rectTransform().screenCenter());
        }
        return pick(points);
    }

    std::optional<Vec2> colliderPoint() {
        Camera* camera = Camera::main();
        if (!camera) return std::nullopt;
        std::vector<Vec2> points;
        for (auto& o : SceneManager::activeScene().objects()) {
            if (o->isDestroying() || !o->activeInHierarchy()) continue;
            if (!o->getComponent<Collider>() && !o->getComponent<Collider2D>()) continue;
            const Vec3 p = camera->worldToScreenPoint(o->transform().position());
            // A point behind the camera can still project inside the screen's bounds, so depth is
            // tested along with x and y.
            if (p.z > 0 && p.x >= 0 && p.y >= 0 && p.x <= Screen::width() && p.y <= Screen::height())
                points.emplace_back(p.x, p.y);
        }
        return pick(points);
    }

    std::optional<Vec2> pick(const std::vector<Vec2>& points) {
        // Returning before the draw keeps uniform() from getting the invalid range 0 to -1.
        if (points.empty()) return std::nullopt;
        return points[static_cast<std::size_t>(uniform(0, static_cast<int>(points.size()) - 1))];
    }

    void gesture() {
        // The limits are cumulative, so each kind's share is the gap to the limit before it: 40
        // taps, 15 drags, 10 holds, 7 multi-finger, 16 keys, 2 Escapes and 10 idle spells in 100.
        // A roll of 60 is a hold.
        const int roll = uniform(0, 99);
        if (roll < 40) tap(target(), uniform(1, 3));
        else if (roll < 55) drag(target(), anywhere(), uniform(2, 20));
        else if (roll < 65) hold(target(), uniform(5, 90));
        else if (roll < 72) fingers(uniform(2, 4));
        else if (roll < 88) key(kKeys[uniform(0, static_cast<int>(std::size(kKeys)) - 1)], uniform(1, 30));
        else if (roll < 90) key(Key::Escape, 1);
        else frames(uniform(1, 40));
    }

    void tap(Vec2 at, int pressFrames) {
        InputEvents::touchDown(0, at);
        frames(pressFrames);
        InputEvents::touchUp(0, at);
        // This frame lets the engine process the release before another gesture reuses finger 0.
        frame();
    }
    void drag(Vec2 from, Vec2 to, int steps) {
        InputEvents::touchDown(0, from);
        frame();
        // Starting at 1 makes the last move land exactly on the end point: four steps go to 1/4,
        // 1/2, 3/4 and 1 of the way.
        for (int i = 1; i <= steps; ++i) {
            InputEvents::touchMove(0, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            frame();
        }
        InputEvents::touchUp(0, to);
        frame();
    }
    void hold(Vec2 at, int n) {
        InputEvents::touchDown(0, at);
        frames(n);
        InputEvents::touchUp(0, at);
        frame();
    }
    // Several fingers down together, wandering, lifted one by one (a cancel now and then).
    void fingers(int count) {
        std::vector<Vec2> at;
        for (int f = 0; f < count; ++f) {
            at.push_back(target());
            InputEvents::touchDown(f, at.back());
        }
        for (int step = uniform(1, 30); step > 0; --step) {
            // Adding into at[f] keeps each finger's latest place, so its later release happens
            // where it last moved.
            for (int f = 0; f < count; ++f) InputEvents::touchMove(f, at[f] += Vec2(uniform(-30.0f, 30.0f), uniform(-30.0f, 30.0f)));
            frame();
        }
        for (int f = 0; f < count; ++f) {
            if (uniform(0, 9) == 0) InputEvents::touchCancel(f);
            else InputEvents::touchUp(f, at[f]);
            frame();
        }
    }
    void key(Key k, int held) {
        InputEvents::keyDown(k);
        frames(held);
        InputEvents::keyUp(k);
        frame();
    }

    void checkEscape() {
        const std::string from = SceneManager::activeSceneName();
        ++report_.escapeChecks;
        InputEvents::reset();
        for (int attempt = 0; attempt < kEscapeTries; ++attempt) {
            key(Key::Escape, 1);
            // Waiting stops as soon as the menu is active. Each try costs two frames for the key
            // and up to 120 more, so a failed check uses 366 frames of the budget.
            for (int i = 0; i < kEscapeFrames && SceneManager::activeSceneName() != kMenu; ++i) frame();
            if (SceneManager::activeSceneName() == kMenu) return;
        }
        ++report_.escapeFailures;
        // Logged while runMonkey() is capturing, so a failed check also raises errorLines.
        Log::error("monkey: Escape did not bring ", from, " back to ", kMenu, " (now in ",
                   SceneManager::activeSceneName(), ")");
    }

    void comeBack() {
        InputEvents::reset();
        SceneManager::loadScene(scene_);
        frame();
    }

    Engine& engine_;
    std::string scene_;
    std::mt19937_64 rng_;
    MonkeyReport report_;
};

}  // namespace

MonkeyReport runMonkey(Engine& engine, const std::string& scene, double seconds, std::uint64_t seed) {
    // Must be constructed before the run starts, since the loop below reads the run's lines from
    // it.
    Log::Capture log;
    MonkeyReport report = Monkey(engine, scene, seed).run(monkeyFrames(engine, seconds));
    for (const auto& line : log.lines()) {
        if (line.level != LogLevel::Error) continue;
        // The menu offers games this build lacks; asking for one is logged by design.
        if (line.text.find(kNotInThisBuild) != std::string::npos) {
            ++report.missingScenes;
            continue;
        }
        ++report.errorLines;
        // errorLines counts repeats, but this list keeps distinct texts only: one line logged 50
        // times adds 50 there and one entry here.
        if (report.firstErrors.size() < kErrorsKept &&
            std::find(report.firstErrors.begin(), report.firstErrors.end(), line.text) == report.firstErrors.end())
            report.firstErrors.push_back(line.text);
    }
    return report;
}

std::string describe(const MonkeyReport& r, const std::string& scene) {
    std::string out = "monkey " + scene + ": " + std::to_string(r.frames) + " frames, " + std::to_string(r.gestures) +
                      " gestures, " + std::to_string(r.errorLines) + " error lines, " + std::to_string(r.missingScenes) + " asks for scenes not in this build, Escape " +
                      std::to_string(r.escapeChecks - r.escapeFailures) + "/" + std::to_string(r.escapeChecks) + "\n";
    for (const auto& e : r.firstErrors) out += "  error: " + e + "\n";
    return out;
}

}  // namespace sextet::app
