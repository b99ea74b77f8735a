#include "app/boot.hpp"

#include <cstdlib>

#include "engine/core/core.hpp"
#include "engine/input/input.hpp"
#if HAS_SEXTET_STORAGE
#include "engine/storage/storage.hpp"
#endif
#if HAS_SEXTET_SHELL
#include "shell/menu/menu.hpp"
#endif
#if HAS_SEXTET_WINDOW
#include "engine/window/window.hpp"
#endif

namespace sextet::app {
namespace {
void registerPlaceholders() {
    // The menu is the entry point; until it is built a plain scene keeps the binary usable.
    if (!SceneManager::isRegistered("MainMenu"))
        SceneManager::registerScene("MainMenu", [](Scene&) { GameObject::create("Placeholder"); });
}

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
#if HAS_SEXTET_SHELL
    menu::registerMainMenuScene();
#endif
    registerGameScenes();
    registerPlaceholders();
}

int run(const Options& options) {
    Log::setDebugEnabled(options.verbose);
    if (!options.assetsDir.empty()) Resources::setAssetRoot(options.assetsDir);
    else if (const char* env = std::getenv("SEXTET_ASSETS_DIR")) Resources::setAssetRoot(env);
#if HAS_SEXTET_STORAGE
    if (!options.dataDir.empty()) setDataFolderOverride(options.dataDir);
#endif
    registerBuiltinScenes();

    EngineOptions eo;
    eo.headless = options.headless;
    if (options.seedGiven) eo.seed = options.seed;
    else eo.seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    Engine engine(eo);
    installInput();
#if HAS_SEXTET_STORAGE
    installStorage();
#endif
    Screen::setSize(options.width, options.height);

#if HAS_SEXTET_WINDOW
    if (!options.headless) {
        WindowConfig wc;
        wc.width = options.width;
        wc.height = options.height;
        wc.fullscreen = options.fullscreen;
        wc.screenshot = options.screenshot;
        wc.frames = options.frames;
        return runWindow(engine, wc, options.scene);
    }
#else
    if (!options.headless) {
        Log::error("this build has no window support; run with --headless");
        return 1;
    }
#endif
    if (!engine.boot(options.scene)) return 1;
    return runHeadless(engine, options.frames);
}

}  // namespace sextet::app
