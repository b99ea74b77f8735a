// A browser: an OpenGL ES 3.0 context (WebGL 2), turns called by the browser once per display
// frame (requestAnimationFrame), nothing here ever blocking the page; the data folder is the
// page's persistent storage (IDBFS, mounted and loaded by web/pre.js before main runs), and a
// save is durable only once the browser's storage has it.
#include <SDL.h>
#include <emscripten.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "engine/platform/detail/gl_context.hpp"
#include "engine/platform/platform.hpp"

namespace sextet::platform {
namespace {

struct Running {
    Loop loop;
    double last = 0;
    bool drawn = false;
};
std::unique_ptr<Running> running;

void turn(void*) {
    Running& r = *running;
    const double now = monotonicSeconds();
    const double dt = r.last > 0 ? now - r.last : 1.0 / 60.0;
    r.last = now;
    const Step step = r.loop.step(dt);
    if (step == Step::Frame) {
        // The page hides its loading screen at the first frame and keeps the frame's cost.
        const double spent = monotonicSeconds() - now;
        EM_ASM({
            if (!$0 && Module.sextetFirstFrame) Module.sextetFirstFrame();
            if (Module.sextetFrameCost) Module.sextetFrameCost($1);
        }, r.drawn, spent * 1000.0);
        r.drawn = true;
    }
    if (step != Step::Stop) return;
    emscripten_cancel_main_loop();
    if (r.loop.finished) r.loop.finished();
}

}  // namespace

namespace detail {

void requestGlContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
}

const char* glContextName() { return "a WebGL 2 context"; }

}  // namespace detail

bool hasDesktop() { return false; }

void runLoop(Loop loop) {
    running = std::make_unique<Running>(Running{std::move(loop), 0});
    // The browser's own pace (0: every animation frame).
    emscripten_set_main_loop_arg(turn, nullptr, 0, 0);
}

bool loopBlocks() { return false; }

double monotonicSeconds() { return emscripten_get_now() / 1000.0; }

std::string pageOrigin() {
    // A file's page says "null"; only an http(s) origin is a server.
    const char* origin = emscripten_run_script_string(
        "typeof location === 'object' && /^https?:[/][/]/.test(location.origin) ? location.origin : ''");
    return origin ? origin : "";
}

bool userGestured() { return EM_ASM_INT({ return Module.sextetGestured ? 1 : 0; }) != 0; }

// getentropy gives at most 256 bytes a call: the browser's crypto source, which emscripten's getentropy reads.
bool randomBytes(unsigned char* out, std::size_t size) {
    for (std::size_t got = 0; got < size;) {
        const std::size_t n = std::min<std::size_t>(size - got, 256);
        if (getentropy(out + got, n) != 0) return false;
        got += n;
    }
    return true;
}

std::string executablePath() { return {}; }

std::string defaultDataFolder() { return "/data"; }

// Emscripten's files are in memory: the page's sync below is what reaches the disk.
int flushToDisk(int fd) { return ::fsync(fd); }

void saveReachedDisk() {
    EM_ASM({ if (Module.sextetSync) Module.sextetSync(); });
}

SafeInsets safeAreaInsets() {
    SafeInsets in;
    in.top = static_cast<float>(EM_ASM_DOUBLE({ return Module.sextetInsets ? Module.sextetInsets()[0] : 0; }));
    in.right = static_cast<float>(EM_ASM_DOUBLE({ return Module.sextetInsets ? Module.sextetInsets()[1] : 0; }));
    in.bottom = static_cast<float>(EM_ASM_DOUBLE({ return Module.sextetInsets ? Module.sextetInsets()[2] : 0; }));
    in.left = static_cast<float>(EM_ASM_DOUBLE({ return Module.sextetInsets ? Module.sextetInsets()[3] : 0; }));
    return in;
}

}  // namespace sextet::platform
