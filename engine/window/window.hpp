#pragma once
// The game's window: the platform's surface (its window and GL context), SDL's events turned
// into Input, and the frame loop's turn, driven by real time. Without any display the app is refused with one clear
// line, unless a screenshot is asked for: that renders through SDL's offscreen driver.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"

struct SDL_Window;

namespace sextet {

namespace detail {
class Backend;
}
namespace platform {
class Surface;
}
class SdlInput;

struct WindowConfig {
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    bool offscreen = false;   // draw through SDL's offscreen driver, showing no window at all
    std::string screenshot;   // write the window as PNG after `frames` frames, then exit
    long frames = -1;         // -1: run until quit
    std::vector<std::uint8_t> iconRgba{};   // iconSize x iconSize RGBA pixels, rows from the top
    int iconSize = 0;
    // Told the window's size whenever the player changes it (not in fullscreen), so the app
    // can open at that size next time.
    std::function<void(int width, int height)> sizeChanged{};
    // Shrinks a size the desktop cannot show (a remembered one, from a larger screen).
    bool fitToDesktop = false;
    // The first window of all (no size remembered): with fitToDesktop it keeps its own
    // (portrait) shape as it shrinks into the usable area, less room for the window's frame,
    // and is centred there.
    bool firstWindow = false;
};

// The window is never smaller than this (points); the game's picture is still legible.
inline constexpr int kMinWindowWidth = 320;
inline constexpr int kMinWindowHeight = 480;
// Screen height a first window leaves free for a window manager's title bar and borders.
inline constexpr int kWindowFrameAllowance = 64;
// The picture keeps a portrait shape within these width / height ratios; a window of any
// other shape shows it centred with black bars, never stretched.
inline constexpr float kWidestPicture = 9.0f / 16.0f;
inline constexpr float kNarrowestPicture = 9.0f / 21.0f;

// The part of a drawable of that size the picture takes (lower-left corner and size).
struct PictureRect {
    int x = 0, y = 0, width = 0, height = 0;
};
PictureRect pictureIn(int drawableWidth, int drawableHeight);

// Opens the window, boots `firstScene`, runs frames until quit and returns the exit code.
int runWindow(Engine& engine, const WindowConfig& config, const std::string& firstScene);

// The window by itself, for tests and benchmarks that drive frames on their own.
class Window {
public:
    struct Options {
        bool vsync = true;
        bool offscreenWithoutDisplay = false;   // use the offscreen driver when no display exists
    };
    // Null, with the reason in `error`, when no window can be opened.
    static std::unique_ptr<Window> open(Engine& engine, const WindowConfig& config, const Options& options,
                                        std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Hands queued SDL events to the input and the engine; false once the window was closed.
    bool pumpEvents();
    void present();                       // shows the drawn frame (after Engine::frame())
    bool minimized() const { return minimized_; }
    bool fullscreen() const;
    // Between the window and the whole screen (F11 does the same).
    void setFullscreen(bool on);
    bool vsync() const;
    const std::string& driver() const { return driver_; }
    SDL_Window* sdlWindow() const;
    int drawableWidth() const;
    int drawableHeight() const;
    // The part of the drawable the game uses (pictureIn of the drawable size).
    using Viewport = PictureRect;
    Viewport viewport() const;

private:
    Window() = default;
    void resized();
    void setPaused(bool focusLost, bool minimized);

    Engine* engine_ = nullptr;
    std::unique_ptr<platform::Surface> surface_;
    std::unique_ptr<SdlInput> input_;
    std::unique_ptr<detail::Backend> backend_;
    bool minimized_ = false;
    bool focusLost_ = false, paused_ = false;
    bool pads_ = false;   // the game-controller subsystem started
    std::function<void(int, int)> sizeChanged_;
    std::string driver_;
};

// Why a window cannot be shown here, or an empty string when it can (checked before SDL
// starts, so a machine without a display gets a clear message instead of a hidden window).
std::string displayProblem(const WindowConfig& config);

}  // namespace sextet
