#pragma once
// Every call the engine makes to the system it runs on, in one place: one file per platform
// beside this one (platform_desktop.cpp: Linux, an OpenGL 3.3 core context, a loop that blocks
// and paces itself; platform_web.cpp: a browser, WebGL 2, the browser calling each frame) and
// platform_sdl.cpp for what both take from SDL alike. The modules above call only these; none
// of them asks SDL, POSIX or the page for these things itself. Below everything but compat,
// so nothing here logs: a failure comes back with its reason.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>

// The events come as SDL's: the window module translates them for Input.
union SDL_Event;
struct SDL_Window;

namespace sextet::platform {

// ---- Video system ----------------------------------------------------------------------------

// Whether the window may shrink to what the desktop shows and take an icon (a browser's
// canvas is sized by its page).
bool hasDesktop();
// Names the video driver the next startVideo uses; `overEnvironment` also wins over
// SDL_VIDEODRIVER. forgetVideoDriver drops the choice once started (it is read only then).
void chooseVideoDriver(const char* name, bool overEnvironment);
void forgetVideoDriver();
// Starts the video and event systems; false with the reason. stopVideo undoes one start.
bool startVideo(std::string& error);
void stopVideo();
// The video driver in use ("x11", "offscreen", ...), empty before startVideo.
std::string videoDriverName();
// The game controllers' system (a bonus: without it the keyboard and mouse still play).
bool startControllers(std::string& error);
void stopControllers();
// The first display's whole size, and the part of it that bars and docks leave free.
struct Area {
    int x = 0, y = 0, width = 0, height = 0;
};
bool desktopSize(int& width, int& height);
bool usableArea(Area& area);

// ---- Surface and GL context ----------------------------------------------------------------

// Where a surface opens: a window of `width` x `height` points at (x, y) or centred, or, when
// `fullscreen`, borderless at the desktop's size; the windowed size is what leaving fullscreen
// comes back to. The icon (RGBA, iconSize squared) is skipped when empty or off in size.
struct SurfaceOptions {
    static constexpr int kCentred = std::numeric_limits<int>::min();   // no display sits there
    int x = kCentred, y = kCentred;
    int width = 1, height = 1;
    int windowedWidth = 1, windowedHeight = 1;
    int minWidth = 1, minHeight = 1;
    bool fullscreen = false;
    bool vsync = true;
    const std::uint8_t* iconRgba = nullptr;
    std::size_t iconBytes = 0;
    int iconSize = 0;
};

// The window the game draws in and the GL context the renderer is written for, current on
// this thread while the surface is open.
class Surface {
public:
    // Null, with the reason in `error`, when no window or context can be had.
    static std::unique_ptr<Surface> open(const SurfaceOptions& options, std::string& error);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    void windowSize(int& width, int& height) const;     // in points
    void drawableSize(int& width, int& height) const;   // in pixels
    bool fullscreen() const;
    void setFullscreen(bool on);
    bool vsync() const { return vsync_; }
    // Shows the drawn frame.
    void present();
    SDL_Window* sdlWindow() const { return window_; }

private:
    Surface() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = false;
    int windowedW_ = 0, windowedH_ = 0;   // the size to come back to from fullscreen
};

// What the device's notch, rounded corners and bars cover at the window's edges, in window
// points (a desktop window has none).
struct SafeInsets {
    float top = 0, right = 0, bottom = 0, left = 0;
};
SafeInsets safeAreaInsets();

// Whether the player has touched, clicked or typed yet: a browser refuses sound before such a
// gesture (the page notes the first one); elsewhere always true.
bool userGestured();

// ---- Event pump ----------------------------------------------------------------------------

// The next queued event, false when none is left.
bool pollEvent(SDL_Event& event);

// ---- Monotonic clock -----------------------------------------------------------------------

// Seconds on a clock that never goes back.
double monotonicSeconds();

// ---- Random bytes ----------------------------------------------------------------------------

// Fills `out` with the system's unpredictable bytes (the kernel's; a browser's crypto source);
// false when the system refused, with `out` then of no use.
bool randomBytes(unsigned char* out, std::size_t size);

// ---- Program's location ----------------------------------------------------------------------

// The running program's own file, or empty where it has none (a browser).
std::string executablePath();

// ---- Page's origin ---------------------------------------------------------------------------

// The scheme, host and port the page came from ("http://127.0.0.1:8080"), or empty where there
// is no page (the desktop, node) or it came from no server (a file).
std::string pageOrigin();

// ---- Data folder and durable writes --------------------------------------------------------

// Where the player's data lives unless the command line names a folder: on the desktop
// SEXTET_DATA_DIR, else the XDG data folder, else ~/.local/share/sextet; in a browser the
// page's persistent storage, mounted at /data before the app starts.
std::string defaultDataFolder();
// Makes what was written to the open file durable (fsync); 0, or -1 with errno set.
int flushToDisk(int fd);
// Called once a save reached the disk: in a browser the page's storage is synced then (the
// page logs a failed sync and plays on); the desktop's writes were durable already.
void saveReachedDisk();

// ---- Clipboard and URL ---------------------------------------------------------------------

// Puts the text on the clipboard. False without a reason where there is none (no window
// open); false with the reason in `error` when the system refused.
bool setClipboardText(const std::string& text, std::string& error);
// Opens the address with the system's handler (the browser: a new tab); the caller has
// checked it. False with the reason in `error`.
bool openUrl(const std::string& url, std::string& error);

// ---- Run loop ------------------------------------------------------------------------------
// (Present is the surface's; the loop's step calls it.)

// One turn of the loop: step() pumps the events and runs a frame with the seconds since the
// previous turn, or says the app is idle (a minimised window: nothing drawn, the clock not
// counting the wait) or that the loop is over. paceTo() gives the frames per second to hold
// at most (0: no pacing). finished() runs once after the last turn.
enum class Step { Frame, Idle, Stop };
struct Loop {
    std::function<Step(double dt)> step;
    std::function<int()> paceTo;
    std::function<void()> finished;
};
// On the desktop it returns after finished(). In a browser it returns at once and the browser
// calls the turns, one per display frame, so the loop must own (or reach through the heap)
// everything it uses.
void runLoop(Loop loop);
// True where runLoop returns only after the last turn.
bool loopBlocks();

}  // namespace sextet::platform
