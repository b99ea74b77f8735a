// The floor: the least a 540x960 SDL2 + OpenGL 3.3 window costs here. It opens the window,
// clears it and swaps, frame after frame, and reports like one scene run of bench_window:
//   sextet-floor <spawn-time-ns> <frames>
// prints "first_ms=... fps=... cpu_ms=... rss_mb=...".
#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>

#include "bench/window/process_clock.hpp"

namespace {

using sextet::bench::cpuSeconds;
using sextet::bench::monotonicNs;
using sextet::bench::peakRssMb;

void frame(SDL_Window* w, int i) {
    // Blue climbs from 0.1 to 0.199 over 100 frames and starts again, so neighbouring frames
    // differ.
    glClearColor(0.1f, 0.1f, 0.1f + 0.001f * static_cast<float>(i % 100), 1);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(w);
    // Waits for the GL work to complete, so its cost falls inside the frame being timed.
    glFinish();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: sextet-floor SPAWN_NS FRAMES\n");
        return 2;
    }
    const double spawned = std::atof(argv[1]);
    const int frames = std::atoi(argv[2]);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* w = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                     SDL_WINDOW_OPENGL);
    SDL_GLContext ctx = w ? SDL_GL_CreateContext(w) : nullptr;
    if (!ctx) return 1;
    // No waiting for the display's refresh, which would otherwise cap the frame rate.
    SDL_GL_SetSwapInterval(0);
    frame(w, 0);
    // The first argument is the parent's monotonicNs reading: a gap of 150,000,000 ns prints as
    // 150 ms.
    const double firstMs = (monotonicNs() - spawned) / 1e6;
    double fps = 0, cpuMs = 0;
    if (frames > 0) {
        // Thirty frames go untimed before the clocks are read.
        for (int i = 0; i < 30; ++i) frame(w, i);
        const double t0 = monotonicNs(), c0 = cpuSeconds();
        for (int i = 0; i < frames; ++i) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {}
            frame(w, i);
        }
        fps = frames / ((monotonicNs() - t0) / 1e9);
        cpuMs = (cpuSeconds() - c0) * 1000.0 / frames;
    }
    // Same key=value form as a scene's line, so the parent parses both alike. The allocation
    // figures are constants, since nothing is counted here.
    std::printf("first_ms=%.2f fps=%.2f cpu_ms=%.3f rss_mb=%.1f allocs=0 max_allocs=0\n", firstMs, fps, cpuMs,
                peakRssMb());
    std::fflush(stdout);
    // _Exit does not flush stdio, hence the fflush before it.
    std::_Exit(0);
}
