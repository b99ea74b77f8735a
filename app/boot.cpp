#include "app/boot.hpp"

#include "app/assets_location.hpp"
#include "app/icon.hpp"
#include "app/lineup.hpp"

#include <signal.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "ads/ad_manager.hpp"
#include "engine/core/core.hpp"
#include "engine/input/input.hpp"
#include "engine/picking/picking.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/storage/prefs.hpp"
#include "app/monkey.hpp"
#include "engine/platform/platform.hpp"
#include "engine/window/window.hpp"
#include "shell/components/layout.hpp"
#include "shell/menu/menu.hpp"
#include "shell/profile_system.hpp"

#ifndef SEXTET_DEFAULT_ASSETS
#define SEXTET_DEFAULT_ASSETS "assets"
#endif

namespace sextet::app {
namespace {
constexpr int kWindowIconSize = 64;

volatile std::sig_atomic_t stopSignal = 0;

void onStopSignal(int signal) { stopSignal = signal; }

// Ctrl+C or a service manager's stop ends a headless run through the quit step, so the
// preferences and queued saves reach the disk; the window gets the same through SDL's quit.
void catchStopSignals() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

int runHeadless(Engine& engine, long frames) {
    for (long i = 0; (frames < 0 || i < frames) && !stopSignal; ++i) {
        engine.frame();
        if (Application::quitRequested()) break;
    }
    engine.applicationQuit();
    return 0;
}

int runMonkeyMode(Engine& engine, const Options& options) {
    const MonkeyReport report = runMonkey(engine, options.scene, options.monkeySeconds, options.seed);
    engine.applicationQuit();
    std::fputs(describe(report, options.scene).c_str(), stdout);
    return report.clean() ? 0 : 1;
}

}  // namespace

// The window opens at the size the player left it at (the preference store), unless the
// command line gives one; a screenshot always uses the given size. The very first window
// fits the screen it opens on.
void rememberWindowSize(WindowConfig& wc) {
    wc.firstWindow = !Prefs::hasKey(kWindowWidthKey) || !Prefs::hasKey(kWindowHeightKey);
    wc.width = Prefs::getInt(kWindowWidthKey, wc.width);
    wc.height = Prefs::getInt(kWindowHeightKey, wc.height);
    wc.fitToDesktop = true;
    wc.sizeChanged = [](int width, int height) {
        Prefs::setInt(kWindowWidthKey, width);
        Prefs::setInt(kWindowHeightKey, height);
    };
}

void registerBuiltinScenes() {
    // The banner layouts of the shell learn of the advert manager here: neither knows the other.
    shell::TransformLayoutBanner::advertManagerExists = [] { return ADManager::instance() != nullptr; };
    menu::registerMainMenuScene();
    registerGameScenes();
}

int run(const Options& options) {
    Log::setDebugEnabled(options.verbose);
    // Checked before anything touches the data folder, so a broken install writes nothing.
    AssetsChoice assets = chooseAssets(options.assetsDir, SEXTET_DEFAULT_ASSETS);
    if (!assets.problem.empty()) {
        std::fprintf(stderr, "sextet: no usable assets in %s (%s)\n", assets.folder.c_str(), assets.problem.c_str());
        return 1;
    }
    Resources::setAssetRoot(assets.folder);
    Log::debug("assets: ", assets.folder);
    if (!options.dataDir.empty()) setDataFolderOverride(options.dataDir);
    preparePlatform(options);
    registerBuiltinScenes();

    // A screenshot needs a picture: a headless one is drawn offscreen, showing no window.
    const bool drawn = !options.headless || !options.screenshot.empty();
    EngineOptions eo;
    eo.headless = !drawn;
    if (options.seedGiven) eo.seed = options.seed;
    else eo.seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    auto engineOwner = std::make_unique<Engine>(eo);
    Engine& engine = *engineOwner;
    installInput();
    installPointerPicking();
    installStorage();
    shell::installProfile();
    Screen::setSize(options.width, options.height);

    if (drawn) {
        WindowConfig wc;
        wc.width = options.width;
        wc.height = options.height;
        wc.fullscreen = options.fullscreen;
        wc.offscreen = options.headless;
        wc.screenshot = options.screenshot;
        if (!options.sizeGiven && options.screenshot.empty() && platform::hasDesktop()) rememberWindowSize(wc);
        wc.frames = options.frames;
        wc.iconSize = kWindowIconSize;
        wc.iconRgba = drawIcon(kWindowIconSize, iconTiles());
        const int exitCode = runWindow(engine, wc, options.scene);
        // In a browser the frames go on after this returns: the page keeps the engine.
        if (!platform::loopBlocks() && exitCode == 0) static_cast<void>(engineOwner.release());
        return exitCode;
    }
    catchStopSignals();
    if (!engine.boot(options.scene)) return 1;
    if (options.monkeySeconds > 0) return runMonkeyMode(engine, options);
    return runHeadless(engine, options.frames);
}

}  // namespace sextet::app
