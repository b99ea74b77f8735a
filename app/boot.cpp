#include "app/boot.hpp"

#include <chrono>
#include <cstdlib>

#include "engine/core/core.hpp"
#include "engine/input/input.hpp"
#include "engine/storage/storage.hpp"
#include "engine/window/window.hpp"
#include "shell/menu/menu.hpp"

namespace sextet::app {
namespace {
int runHeadless(Engine& engine, long frames) {
    for (long i = 0; frames < 0 || i < frames; ++i) {
        engine.frame();
        if (Application::quitRequested()) break;
    }
    engine.applicationQuit();
    return 0;
}
}  // namespace

void registerBuiltinScenes() {
    menu::registerMainMenuScene();
    registerGameScenes();
}

int run(const Options& options) {
    Log::setDebugEnabled(options.verbose);
    if (!options.assetsDir.empty()) Resources::setAssetRoot(options.assetsDir);
    else if (const char* env = std::getenv("SEXTET_ASSETS_DIR")) Resources::setAssetRoot(env);
    if (!options.dataDir.empty()) setDataFolderOverride(options.dataDir);
    registerBuiltinScenes();

    EngineOptions eo;
    eo.headless = options.headless;
    if (options.seedGiven) eo.seed = options.seed;
    else eo.seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    Engine engine(eo);
    installInput();
    installStorage();
    Screen::setSize(options.width, options.height);

    if (!options.headless) {
        WindowConfig wc;
        wc.width = options.width;
        wc.height = options.height;
        wc.fullscreen = options.fullscreen;
        wc.screenshot = options.screenshot;
        wc.frames = options.frames;
        return runWindow(engine, wc, options.scene);
    }
    if (!engine.boot(options.scene)) return 1;
    return runHeadless(engine, options.frames);
}

}  // namespace sextet::app
