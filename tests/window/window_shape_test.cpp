// The window as a desktop player handles it: any size keeps the portrait picture unstretched,
// the size is remembered, F11 switches to the whole screen, and losing focus pauses once.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/input/input.hpp"
#include "engine/window/window.hpp"
#include "tests/harness/harness.hpp"

namespace sextet {
namespace {

TEST(WindowPicture, KeepsAPortraitShapeInsideAnyWindow) {
    struct Case { int w, h; PictureRect want; };
    // Worked numbers for the bars: 1000 x 560 is limited by height, so the width is 560 * 540 /
    // 960 = 315 and x is (1000 - 315) / 2 = 342, rounded down. 500 x 1400 is limited by width: the
    // height is 500 * 1400 / 600 = 1166, leaving 117 rows above. Between those two shapes, as at
    // 600 x 1400, the picture takes the whole window. An empty window must give an empty
    // rectangle.
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},
        {1080, 1920, {0, 0, 1080, 1920}},
        {1000, 560, {342, 0, 315, 560}},     // landscape: bars left and right
        {400, 700, {3, 0, 393, 700}},        // a hair wider than 9:16
        {600, 1400, {0, 0, 600, 1400}},      // the narrowest shape still fills
        {500, 1400, {0, 117, 500, 1166}},    // narrower: bars above and below
        {0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const PictureRect r = pictureIn(c.w, c.h);
        EXPECT_EQ(std::tuple(r.x, r.y, r.width, r.height), std::tuple(c.want.x, c.want.y, c.want.width, c.want.height))
            << c.w << "x" << c.h;
    }
}

// Records the app-level callbacks.
class PauseProbe : public Component {
public:
    std::vector<std::string> seen;

protected:
    void onApplicationPause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
};

class WindowShape : public ::testing::Test {
protected:
    // The engine has to exist before open() can use it. Registering the scene builds nothing yet:
    // the lambda fills in probe when a test boots "Probe".
    void SetUp() override {
        Log::setQuiet(true);
        dir = test::makeTempDir("sextet-window-shape-");
        EngineOptions eo;
        eo.headless = false;
        engine = std::make_unique<Engine>(eo);
        installInput();
        SceneManager::registerScene("Probe", [this](Scene&) { probe = &GameObject::create("Probe").addComponent<PauseProbe>(); });
    }
    // The window goes before the engine it was opened on. The input events are reset too, so that
    // one test's input does not reach the next.
    void TearDown() override {
        window.reset();
        engine.reset();
        InputEvents::reset();
        std::filesystem::remove_all(dir);
        Log::setQuiet(false);
    }
    void open(WindowConfig config = {}) {
        std::string error;
        window = Window::open(*engine, config, Window::Options{.vsync = false, .offscreenWithoutDisplay = true}, error);
        ASSERT_TRUE(window) << error;
    }
    // Puts a window event in SDL's queue, where it waits for the next pumpEvents(). SDL copies the
    // event, so the local may go out of scope.
    static void pushWindowEvent(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        SDL_PushEvent(&e);
    }

    Log::Capture log;
    std::string dir;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Window> window;
    // Null until a test boots "Probe".
    PauseProbe* probe = nullptr;
};

TEST_F(WindowShape, OpensAtTheAskedSizeNeverBelowTheSmallestUsefulOneNorBeyondTheDesktop) {
    struct Case { int w, h, wantW, wantH; };
    // A wanted size of -1 stands for the desktop's usable size, read from SDL once the window is
    // open. 100 x 100 has to grow to the minimum, and 9000 x 9000 has to shrink.
    const Case cases[] = {
        {600, 700, 600, 700},
        {100, 100, kMinWindowWidth, kMinWindowHeight},
        {9000, 9000, -1, -1},   // the desktop's usable size, for a size from a larger screen
    };
    for (const Case& c : cases) {
        WindowConfig config;
        config.width = c.w;
        config.height = c.h;
        config.fitToDesktop = true;
        open(config);
        if (window->driver() != "offscreen") GTEST_SKIP() << "the display's window manager decides sizes here";
        SDL_Rect desk{};
        SDL_GetDisplayUsableBounds(0, &desk);
        EXPECT_EQ(window->drawableWidth(), c.wantW < 0 ? desk.w : c.wantW) << c.w;
        EXPECT_EQ(window->drawableHeight(), c.wantH < 0 ? desk.h : c.wantH) << c.h;
        // Closed before the next case: assigning to the pointer in open() would destroy the old
        // window only after the new one had been opened.
        window.reset();
    }
}

// On a screen shorter than the default window (a 1366x768 laptop) the first window shrinks
// whole, so nothing falls off the bottom and the picture fills it without bars.
TEST_F(WindowShape, TheFirstWindowFitsTheUsableScreenInItsPortraitShape) {
    WindowConfig config;
    config.fitToDesktop = true;
    config.firstWindow = true;
    open(config);
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    if (usable.h - kWindowFrameAllowance >= 960) GTEST_SKIP() << "this screen shows the whole default window";
    const int w = window->drawableWidth(), h = window->drawableHeight();
    EXPECT_LE(h, usable.h - kWindowFrameAllowance) << "room for a title bar";
    // Together with the check above, this leaves one pixel of slack for rounding: the window must
    // use the height it is allowed, not merely stay below it.
    EXPECT_GE(h, usable.h - kWindowFrameAllowance - 1);
    // Whole pixels cannot hit the ratio exactly. A window 700 high would be 393 wide, which is
    // 0.5614 against 0.5625 and well within the tolerance.
    EXPECT_NEAR(static_cast<float>(w) / static_cast<float>(h), 540.0f / 960.0f, 0.005f) << w << "x" << h;
    const Window::Viewport v = window->viewport();
    EXPECT_EQ(std::tuple(v.width, v.height), std::tuple(w, h)) << "the picture fills the window";
    int x = 0, y = 0;
    SDL_GetWindowPosition(window->sdlWindow(), &x, &y);
    EXPECT_NEAR(y, usable.y + (usable.h - h) / 2, 1) << "centred in the usable area";
    EXPECT_NEAR(x, usable.x + (usable.w - w) / 2, 1);
}

TEST_F(WindowShape, ANewSizeIsReportedAndTheScreenFollowsThePicture) {
    std::vector<std::pair<int, int>> told;
    WindowConfig config;
    config.sizeChanged = [&](int w, int h) { told.emplace_back(w, h); };
    open(config);
    if (window->driver() != "offscreen") GTEST_SKIP() << "the display's window manager decides sizes here";
    ASSERT_TRUE(engine->boot("Probe"));
    // Forget sizes reported while opening and booting, so that what follows comes from the resize.
    told.clear();
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 1000, 560);
    // The event's size fields stay zero, so the expected 1000 x 560 cannot come from them.
    pushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    window->pumpEvents();
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), std::make_pair(1000, 560));
    const Window::Viewport v = window->viewport();
    EXPECT_EQ(std::tuple(v.x, v.width, v.height), std::tuple(342, 315, 560));
    EXPECT_EQ(Screen::width(), 315) << "the game lays out for the picture, not the window";
    EXPECT_EQ(Screen::height(), 560);
    told.clear();
    window->setFullscreen(true);
    EXPECT_TRUE(told.empty()) << "the whole screen is not the player's window size";
}

TEST_F(WindowShape, F11SwitchesBetweenTheWindowAndTheWholeScreen) {
    open();
    if (window->driver() != "offscreen") GTEST_SKIP() << "fullscreen needs a window manager here";
    ASSERT_TRUE(engine->boot("Probe"));
    // The same key press is sent twice: the first must enter fullscreen and the second must leave
    // it.
    for (bool want : {true, false}) {
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.scancode = SDL_SCANCODE_F11;
        SDL_PushEvent(&key);
        window->pumpEvents();
        EXPECT_EQ(window->fullscreen(), want);
    }
    EXPECT_EQ(window->drawableWidth(), 540) << "back at the windowed size";
    EXPECT_EQ(window->drawableHeight(), 960);
}

TEST_F(WindowShape, LosingFocusOrBeingMinimisedPausesOnceUntilBothAreOver) {
    open();
    ASSERT_TRUE(engine->boot("Probe"));
    ASSERT_NE(probe, nullptr);
    // Two reasons to pause overlap here. Losing focus pauses, minimising adds no second "pause",
    // and restoring takes away one reason while the missing focus remains. The "resume" may come
    // only with the focus event below.
    for (Uint8 e : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED})
        pushWindowEvent(e);
    window->pumpEvents();
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"pause"})) << "still without focus after the restore";
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    window->pumpEvents();
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"pause", "resume"}));
}

}  // namespace
}  // namespace sextet
