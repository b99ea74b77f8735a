// What the desktop and the browser both take from SDL as it is: the video system, the window
// and its GL context, the event queue, the clipboard and the URL opener (emscripten's SDL maps
// them onto the page and its canvas).
#include <SDL.h>

#include "engine/platform/detail/gl_context.hpp"
#include "engine/platform/platform.hpp"

namespace sextet::platform {
namespace {

int position(int at) { return at == SurfaceOptions::kCentred ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : at; }

// The icon the desktop shows for the window; skipped when none was given or its size is off.
void setIcon(SDL_Window* window, const SurfaceOptions& options) {
    const int n = options.iconSize;
    if (n <= 0 || !options.iconRgba || options.iconBytes != static_cast<std::size_t>(n) * n * 4) return;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(options.iconRgba), n, n, 32, n * 4,
                                                           SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

}  // namespace

// ---- Video system ----------------------------------------------------------------------------

void chooseVideoDriver(const char* name, bool overEnvironment) {
    if (overEnvironment) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, name, SDL_HINT_OVERRIDE);
    else SDL_SetHint(SDL_HINT_VIDEODRIVER, name);
}

void forgetVideoDriver() { SDL_ResetHint(SDL_HINT_VIDEODRIVER); }

bool startVideo(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) return true;
    error = SDL_GetError();
    return false;
}

void stopVideo() { SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS); }

std::string videoDriverName() {
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "";
}

bool startControllers(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) return true;
    error = SDL_GetError();
    return false;
}

void stopControllers() { SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER); }

bool desktopSize(int& width, int& height) {
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) return false;
    width = desktop.w;
    height = desktop.h;
    return true;
}

bool usableArea(Area& area) {
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return false;
    area = {usable.x, usable.y, usable.w, usable.h};
    return true;
}

// ---- Surface and GL context ----------------------------------------------------------------

std::unique_ptr<Surface> Surface::open(const SurfaceOptions& options, std::string& error) {
    detail::requestGlContext();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // Without multisampling or an edge pass the scene is drawn straight into the window, which
    // then needs depth; otherwise it is drawn offscreen and the window only shows it.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
    std::unique_ptr<Surface> s(new Surface());
    s->windowedW_ = options.windowedWidth;
    s->windowedH_ = options.windowedHeight;
    s->window_ = SDL_CreateWindow("Sextet", position(options.x), position(options.y), options.width, options.height, flags);
    if (!s->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    if (hasDesktop()) setIcon(s->window_, options);
    SDL_SetWindowMinimumSize(s->window_, options.minWidth, options.minHeight);
    s->context_ = SDL_GL_CreateContext(s->window_);
    if (!s->context_) {
        error = std::string("cannot create ") + detail::glContextName() + ": " + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(s->window_, s->context_);
    s->vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!s->vsync_) SDL_GL_SetSwapInterval(0);
    return s;
}

Surface::~Surface() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
}

void Surface::windowSize(int& width, int& height) const { SDL_GetWindowSize(window_, &width, &height); }

void Surface::drawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

bool Surface::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Surface::setFullscreen(bool on) {
    if (on) {
        SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
        // Without a window manager the fullscreen request alone leaves the window as it was
        // while SDL takes it for the desktop's size, and a fullscreen window no longer moves
        // or resizes: so it is made the borderless desktop-sized window that a fullscreen
        // start opens first, and only then asked to be fullscreen.
        int w = 0, h = 0;
        if (desktopSize(w, h)) {
            SDL_SetWindowBordered(window_, SDL_FALSE);
            SDL_SetWindowPosition(window_, 0, 0);
            SDL_SetWindowSize(window_, w, h);
        }
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, windowedW_, windowedH_);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
}

void Surface::present() { SDL_GL_SwapWindow(window_); }

// ---- Event pump ----------------------------------------------------------------------------

bool pollEvent(SDL_Event& event) { return SDL_PollEvent(&event) != 0; }

// ---- Clipboard and URL ---------------------------------------------------------------------

bool setClipboardText(const std::string& text, std::string& error) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;   // no window, no clipboard
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

bool openUrl(const std::string& url, std::string& error) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

}  // namespace sextet::platform
