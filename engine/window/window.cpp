#include "engine/window/window.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/log.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/threading.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/capture.hpp"
#include "engine/render/render_system.hpp"
#include "engine/window/sdl_input.hpp"

namespace sextet {
namespace {

// A variable that is set but empty counts as not set.
bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

bool haveDisplay() { return envSet("DISPLAY") || envSet("WAYLAND_DISPLAY"); }

// Without vsync (or with a display server that only pretends, like Xvfb) frames are capped
// so an idle menu does not spin a core.
constexpr int kFallbackFrameRate = 60;
// Used when vsync is on, in case the buffer swap returns without waiting.
constexpr int kCeilingFrameRate = 240;

// A size the window can take: at least the minimum and, when asked, at most what the desktop
// shows. A first window shrinks whole, keeping the picture's shape, and leaves room for its
// frame; (atX, atY) is then where it is centred in the usable area.
void usableSize(int& width, int& height, const WindowConfig& config, int& atX, int& atY) {
    platform::Area usable;
    if (config.fitToDesktop && platform::usableArea(usable) && usable.width > 0 && usable.height > 0) {
        if (config.firstWindow) {
            const int roomH = std::max(1, usable.height - kWindowFrameAllowance);
            const double scale =
                std::min({1.0, static_cast<double>(usable.width) / width, static_cast<double>(roomH) / height});
            width = static_cast<int>(width * scale);
            height = static_cast<int>(height * scale);
            atX = usable.x + (usable.width - width) / 2;
            atY = usable.y + (usable.height - height) / 2;
        }
        width = std::min(width, usable.width);
        height = std::min(height, usable.height);
    }
    width = std::max(width, kMinWindowWidth);
    height = std::max(height, kMinWindowHeight);
}

// The picture's part that the insets (window points from the window's edges) leave free, in
// the picture's pixels from its lower-left corner.
Rect safeAreaIn(const PictureRect& v, const platform::SafeInsets& in, int ww, int wh, int dw, int dh) {
    const float sx = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.0f;
    const float left = std::max(0.0f, in.left * sx - static_cast<float>(v.x));
    const float right = std::max(0.0f, in.right * sx - static_cast<float>(dw - v.x - v.width));
    const float bottom = std::max(0.0f, in.bottom * sy - static_cast<float>(v.y));
    const float top = std::max(0.0f, in.top * sy - static_cast<float>(dh - v.y - v.height));
    return {left, bottom, std::max(0.0f, static_cast<float>(v.width) - left - right),
            std::max(0.0f, static_cast<float>(v.height) - bottom - top)};
}

}  // namespace

// Cuts the drawable down along one axis at most and centres the result. 1920 x 1080 is too wide:
// the width becomes 607 (607.5 cut down) and x is 656. 500 x 1400 is too narrow: the height
// becomes 1166 and y is 117. 540 x 960 sits exactly on the widest ratio and is used whole.
PictureRect pictureIn(int dw, int dh) {
    PictureRect v{0, 0, dw, dh};
    // Returned as it came, which also keeps a zero height out of the division below.
    if (dw <= 0 || dh <= 0) return v;
    const float shape = static_cast<float>(dw) / static_cast<float>(dh);
    if (shape > kWidestPicture) {
        // A drawable one pixel high would round to a width of 0, so at least one pixel is kept.
        v.width = std::max(1, static_cast<int>(static_cast<float>(dh) * kWidestPicture));
        v.x = (dw - v.width) / 2;
    } else if (shape < kNarrowestPicture) {
        v.height = std::max(1, static_cast<int>(static_cast<float>(dw) / kNarrowestPicture));
        v.y = (dh - v.height) / 2;
    }
    return v;
}

std::string displayProblem(const WindowConfig& config) {
    if (!platform::hasDesktop() || envSet("SDL_VIDEODRIVER") || haveDisplay() || !config.screenshot.empty()) return {};
    return "no display found (DISPLAY is not set): run with --headless, under xvfb-run, or with --screenshot FILE";
}

std::unique_ptr<Window> Window::open(Engine& engine, const WindowConfig& config, const Options& options,
                                     std::string& error) {
    if (config.offscreen) {
        platform::chooseVideoDriver("offscreen", true);   // over SDL_VIDEODRIVER too
    } else if (platform::hasDesktop() && !envSet("SDL_VIDEODRIVER") && !haveDisplay()) {
        if (!options.offscreenWithoutDisplay) {
            error = displayProblem(config);
            if (!error.empty()) return nullptr;
        }
        platform::chooseVideoDriver("offscreen", false);
    }
    if (std::string why; !platform::startVideo(why)) {
        error = "cannot start the video system: " + why;
        // A stale DISPLAY (no server behind it) still allows drawing offscreen, if that is
        // acceptable and no driver was asked for by name.
        if (!options.offscreenWithoutDisplay || envSet("SDL_VIDEODRIVER")) return nullptr;
        platform::chooseVideoDriver("offscreen", false);
        if (!platform::startVideo(why)) return nullptr;
        Log::warning(error, "; drawing offscreen instead");
        error.clear();
    }
    platform::forgetVideoDriver();   // read only at start-up; a later window chooses afresh
    std::unique_ptr<Window> w(new Window());
    // Controllers are a bonus: without them the keyboard and the mouse still play.
    std::string padError;
    w->pads_ = platform::startControllers(padError);
    if (!w->pads_) Log::debug("no game controllers: ", padError);
    w->engine_ = &engine;
    w->driver_ = platform::videoDriverName();

    platform::SurfaceOptions surface;
    int width = std::max(1, config.width), height = std::max(1, config.height);
    w->sizeChanged_ = config.sizeChanged;
    usableSize(width, height, config, surface.x, surface.y);
    surface.windowedWidth = width;
    surface.windowedHeight = height;
    int desktopW = 0, desktopH = 0;
    if (config.fullscreen && platform::desktopSize(desktopW, desktopH)) {
        // Made at the desktop's size from the start: without a window manager nothing would
        // resize it, and the picture would be drawn for a screen the window does not cover.
        surface.fullscreen = true;
        width = desktopW;
        height = desktopH;
        surface.x = surface.y = 0;
    }
    surface.width = width;
    surface.height = height;
    surface.minWidth = kMinWindowWidth;
    surface.minHeight = kMinWindowHeight;
    surface.vsync = options.vsync;
    surface.iconRgba = config.iconRgba.data();
    surface.iconBytes = config.iconRgba.size();
    surface.iconSize = config.iconSize;
    w->surface_ = platform::Surface::open(surface, error);
    if (!w->surface_) return nullptr;

    auto backend = detail::createGLBackend();
    if (!backend) {
        error = "the OpenGL renderer could not start (see the lines above)";
        return nullptr;
    }
    w->backend_ = std::move(backend);
    detail::setActiveBackend(w->backend_.get());
    installRender(engine);
    w->input_ = std::make_unique<SdlInput>();
    w->resized();
    Log::debug("window ", w->drawableWidth(), "x", w->drawableHeight(), " on the ", w->driver_, " video driver",
               w->vsync() ? " with vsync" : "");
    return w;
}

Window::~Window() {
    if (detail::activeBackend() == backend_.get()) detail::setActiveBackend(nullptr);
    backend_.reset();   // GL objects go while the context is still current
    surface_.reset();
    input_.reset();   // its controllers close before their subsystem goes
    if (pads_) platform::stopControllers();
    platform::stopVideo();
}

bool Window::vsync() const { return surface_->vsync(); }

SDL_Window* Window::sdlWindow() const { return surface_->sdlWindow(); }

int Window::drawableWidth() const {
    int w = 0, h = 0;
    surface_->drawableSize(w, h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    surface_->drawableSize(w, h);
    return h;
}

Window::Viewport Window::viewport() const { return pictureIn(drawableWidth(), drawableHeight()); }

bool Window::fullscreen() const { return surface_->fullscreen(); }

void Window::setFullscreen(bool on) {
    if (on == fullscreen()) return;
    surface_->setFullscreen(on);
    resized();
}

// Losing focus or being minimised pauses the game once; it resumes only when neither holds.
void Window::setPaused(bool focusLost, bool minimized) {
    focusLost_ = focusLost;
    minimized_ = minimized;
    const bool pause = focusLost || minimized;
    // For example, losing focus pauses, minimising after that changes nothing, restoring without
    // focus changes nothing, and gaining focus then resumes: four calls here, two to the engine.
    if (pause == paused_) return;
    paused_ = pause;
    engine_->applicationPause(pause);
}

void Window::resized() {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    surface_->windowSize(ww, wh);
    surface_->drawableSize(dw, dh);
    Viewport v = viewport();
    input_->setSizes(ww, wh, dw, dh, v.x, v.y, v.height);
    if (backend_) backend_->setOutput(v.x, v.y, dw, dh);
    if (v.width > 0 && v.height > 0) {
        Screen::setSize(v.width, v.height);
        const platform::SafeInsets in = platform::safeAreaInsets();
        if (in.top > 0 || in.right > 0 || in.bottom > 0 || in.left > 0) Screen::setSafeArea(safeAreaIn(v, in, ww, wh, dw, dh));
    }
    if (sizeChanged_ && !fullscreen() && ww > 0 && wh > 0) sizeChanged_(ww, wh);
}

bool Window::pumpEvents() {
    SDL_Event e;
    bool open = true;
    while (platform::pollEvent(e)) {
        if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat)
            setFullscreen(!fullscreen());
        if (input_->handle(e)) continue;
        switch (e.type) {
        case SDL_QUIT: open = false; break;
        case SDL_APP_WILLENTERBACKGROUND: engine_->applicationPause(true); break;
        case SDL_APP_DIDENTERFOREGROUND: engine_->applicationPause(false); break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED: resized(); break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                input_->releaseAll();
                setPaused(true, minimized_);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: setPaused(false, minimized_); break;
            case SDL_WINDOWEVENT_MINIMIZED: setPaused(focusLost_, true); break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED: setPaused(focusLost_, false); break;
            default: break;
            }
            break;
        default: break;
        }
    }
    return open;
}

void Window::present() { surface_->present(); }

int runWindow(Engine& engine, const WindowConfig& config, const std::string& firstScene) {
    const bool shooting = !config.screenshot.empty();
    std::string error;
    Window::Options options;
    options.offscreenWithoutDisplay = shooting;
    // Owned by the loop: in a browser it outlives this call.
    struct Run {
        std::unique_ptr<Window> window;
        long frames = 0;
        int exitCode = 0;
    };
    auto run = std::make_shared<Run>();
    run->window = Window::open(engine, config, options, error);
    if (!run->window) {
        Log::error(error);
        return 1;
    }
    if (!engine.boot(firstScene)) return 1;

    const long shotAt = std::max(1L, config.frames);
    const long frameLimit = config.frames;
    platform::Loop loop;
    auto turn = [run, &engine, shooting, shotAt, frameLimit, screenshot = config.screenshot](double dt) {
        Window& window = *run->window;
        if (!window.pumpEvents()) return platform::Step::Stop;
        if (window.minimized() && !shooting) return platform::Step::Idle;
        engine.frame(dt);
        ++run->frames;
        if (shooting && run->frames >= shotAt) {
            if (!ScreenCapture::captureToFile(screenshot)) run->exitCode = 1;
            else Log::debug("screenshot written to ", screenshot);
            return platform::Step::Stop;
        }
        window.present();
        if (Application::quitRequested()) return platform::Step::Stop;
        if (!shooting && frameLimit >= 0 && run->frames >= frameLimit) return platform::Step::Stop;
        return platform::Step::Frame;
    };
    loop.step = [turn](double dt) {
        const platform::Step step = turn(dt);
        // The work that threads do elsewhere, between this frame and the next (a browser's
        // last turn too: its loop ends without returning here).
        if (step != platform::Step::Stop || !platform::loopBlocks()) Threading::runSlices();
        return step;
    };
    loop.paceTo = [run, shooting] {
        if (shooting) return 0;
        return Application::targetFrameRate > 0 ? Application::targetFrameRate
               : run->window->vsync()           ? kCeilingFrameRate
                                                : kFallbackFrameRate;
    };
    loop.finished = [run, &engine] {
        engine.applicationQuit();
        // The window goes once the quit step ran, as it did when it was this function's own.
        run->window.reset();
    };
    platform::runLoop(std::move(loop));
    return run->exitCode;
}

}  // namespace sextet
