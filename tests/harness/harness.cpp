/*
 * Builds a complete engine around one test, feeds it scripted input and runs its frames on demand.
 * Much of the state lives in process-wide settings, so the constructor redirects them before the
 * engine exists and the destructor puts several of them back for the next test. Input calls only
 * hand over events; a frame must run before the game sees them. The HAS_SEXTET_ switches leave out
 * layers that a build lacks.
 */
#include "tests/harness/harness.hpp"

#include <cstdlib>
#include <filesystem>

#if HAS_SEXTET_PICKING
#include "engine/picking/picking.hpp"
#endif
#if HAS_SEXTET_STORAGE
#include "engine/storage/storage.hpp"
#endif
#if HAS_SEXTET_SERVICES
#include "engine/services/detail/task_thread.hpp"
#endif
#if HAS_SEXTET_SHELL
#include "shell/profile_system.hpp"
#include "shell/user.hpp"
#endif

namespace sextet::test {

std::string makeTempDir(const std::string& prefix) {
    // mkdtemp overwrites the six X characters in place, so it needs a writable buffer. On failure
    // it returns null, which becomes an empty string.
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    char* made = mkdtemp(pattern.data());
    return made ? std::string(made) : std::string();
}

Harness::Harness(HarnessOptions options) {
    log_ = std::make_unique<Log::Capture>();
    Log::setQuiet(options.quietLog);
    dataDir_ = makeTempDir("sextet-test-");
#if HAS_SEXTET_STORAGE
    // The folder must be switched before the reload, or the preferences would come from the
    // previous location.
    setDataFolderOverride(dataDir_);
    Prefs::reloadForTests();
#endif
#if HAS_SEXTET_SHELL
    User::resetForTests();   // a fresh profile in the fresh folder, as on a first start
#endif
#if HAS_SEXTET_SERVICES
    detail::TaskThread::setOnFramesForTests(!options.serviceThreads);
#endif
    EngineOptions eo;
    eo.headless = options.headless;
    eo.fixedFrameTime = options.frameTime;
    eo.seed = options.seed;
    engine_ = std::make_unique<Engine>(eo);
    // A fixed instant, 56 years of 365 days after the epoch, keeps results independent of the day
    // the test runs.
    engine_->setWallClock([] { return std::chrono::system_clock::time_point(std::chrono::hours(24 * 365 * 56)); });
    Screen::setSize(options.screenWidth, options.screenHeight);
    installInput();
#if HAS_SEXTET_PICKING
    installPointerPicking();
#endif
#if HAS_SEXTET_STORAGE
    installStorage();
#endif
#if HAS_SEXTET_SHELL
    shell::installProfile();   // as the app does: every scene starts on the stored profile
#endif
}

Harness::~Harness() {
    // The engine goes first, while the data folder and the log capture still exist for its
    // shutdown.
    engine_.reset();
    InputEvents::reset();
#if HAS_SEXTET_SERVICES
    detail::TaskThread::setOnFramesForTests(false);
#endif
#if HAS_SEXTET_STORAGE
    waitForSaves();   // nothing is written into the folder after it is removed
#endif
    // The error code overload reports a failed removal without throwing out of the destructor.
    std::error_code ec;
    if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_, ec);
    Log::setQuiet(false);
}

bool Harness::loadScene(const std::string& name) { return engine_->boot(name); }

void Harness::step(int frames) {
    for (int i = 0; i < frames; ++i) engine_->frame();
}

void Harness::stepSeconds(double seconds) {
    // The small slack in the loop stops rounding from adding a frame: 0.5 s at 60 frames a second
    // takes 30 frames, not 31.
    double target = Time::time() + seconds;
    while (Time::time() + 1e-6 < target) engine_->frame();
}

void Harness::press(Vec2 pos, int finger) { InputEvents::touchDown(finger, pos); }
void Harness::move(Vec2 pos, int finger) { InputEvents::touchMove(finger, pos); }
void Harness::release(Vec2 pos, int finger) { InputEvents::touchUp(finger, pos); }

void Harness::tap(Vec2 pos, int finger) {
    press(pos, finger);
    step();
    release(pos, finger);
    step();
}

void Harness::drag(Vec2 from, Vec2 to, int frames, int finger) {
    press(from, finger);
    step();
    for (int i = 1; i <= frames; ++i) {
        // Moves in equal parts and ends exactly on the target: 6 frames from x 0 to 60 visit 10,
        // 20 and so on to 60.
        move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)), finger);
        step();
    }
    release(to, finger);
    step();
}

void Harness::keyDown(Key k) { InputEvents::keyDown(k); }
void Harness::keyUp(Key k) { InputEvents::keyUp(k); }
void Harness::key(Key k) {
    keyDown(k);
    step();
    keyUp(k);
    step();
}

GameObject* Harness::findAny(const std::string& name) const {
    // With duplicate names the first in scene order wins, and objects awaiting destruction are
    // skipped.
    for (auto& o : SceneManager::activeScene().objects())
        if (o->name() == name && !o->isDestroying()) return o.get();
    return nullptr;
}

}  // namespace sextet::test
