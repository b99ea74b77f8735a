// The desktop: an OpenGL 3.3 core context, a loop that blocks and paces itself to the cap, a
// data folder under the home folder whose writes are durable once fsync returns.
#include <SDL.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>

#include "engine/platform/detail/gl_context.hpp"
#include "engine/platform/platform.hpp"

namespace sextet::platform {
namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string homeFolder() {
    std::string home = environment("HOME");
    if (!home.empty()) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return ".";
}

}  // namespace

namespace detail {

void requestGlContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
}

const char* glContextName() { return "an OpenGL 3.3 context"; }

}  // namespace detail

bool hasDesktop() { return true; }

SafeInsets safeAreaInsets() { return {}; }

double monotonicSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool userGestured() { return true; }

// getentropy gives at most 256 bytes a call: the kernel's.
bool randomBytes(unsigned char* out, std::size_t size) {
    for (std::size_t got = 0; got < size;) {
        const std::size_t n = std::min<std::size_t>(size - got, 256);
        if (getentropy(out + got, n) != 0) return false;
        got += n;
    }
    return true;
}

std::string executablePath() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.string();
}

std::string pageOrigin() { return {}; }

std::string defaultDataFolder() {
    if (std::string dir = environment("SEXTET_DATA_DIR"); !dir.empty()) return dir;
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (std::string xdg = environment("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/')
        return xdg + "/sextet";
    return homeFolder() + "/.local/share/sextet";
}

int flushToDisk(int fd) { return ::fsync(fd); }

void saveReachedDisk() {}

void runLoop(Loop loop) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    double dt = 1.0 / 60.0;
    for (;;) {
        const Step step = loop.step(dt);
        if (step == Step::Stop) break;
        if (step == Step::Idle) {
            // The app is in the background: no frames until it comes back.
            SDL_WaitEventTimeout(nullptr, 100);
            last = Clock::now();
            continue;
        }
        if (const int cap = loop.paceTo(); cap > 0) {
            auto budget = std::chrono::duration<double>(1.0 / cap);
            if (Clock::now() - last < budget) std::this_thread::sleep_until(last + budget);
        }
        auto now = Clock::now();
        dt = std::chrono::duration<double>(now - last).count();
        last = now;
    }
    if (loop.finished) loop.finished();
}

bool loopBlocks() { return true; }

}  // namespace sextet::platform
