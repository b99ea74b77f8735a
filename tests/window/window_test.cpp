/*
 * Draws real frames through the engine and checks the resulting pixels, render statistics and
 * component callbacks. Some tests hand control to runWindow(), which runs its own loop; the others
 * open a window and repeat pumping, drawing, capturing and presenting by hand. Captured images
 * count rows from the top while layout rectangles count from the bottom, so the pixel checks turn
 * rows over against a height of 960. Quality settings, log quietness and environment variables are
 * shared by the whole process, so what a test changes there matters to those that run after it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

#include <SDL.h>

#include "engine/input/input.hpp"
#include "engine/window/window.hpp"
#include "tests/harness/harness.hpp"
#include "tests/window/test_scene.hpp"
#include "tests/window/x_geometry.hpp"

using namespace sextet;
using namespace sextet::test;

namespace {

// Reads the raw bytes in binary mode. A file that cannot be opened gives an empty vector, which
// shows up when the caller decodes it.
std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Compares channel by channel, with the tolerance included and alpha ignored: with a tolerance of
// 6, a channel of 100 matches 94 to 106.
bool near(Color32 c, Color32 want, int tolerance) {
    return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance && std::abs(c.b - want.b) <= tolerance;
}

// Which channel dominates, so lit and shaded surfaces of one colour still match.
bool redDominant(Color32 c) { return c.r > 120 && c.r > c.g * 2 && c.r > c.b * 2; }
// Green must be bright and more than twice each other channel: (50, 130, 60) passes, while (70,
// 130, 60) fails because 130 is not above 140.
bool greenDominant(Color32 c) { return c.g > 120 && c.g > c.r * 2 && c.g > c.b * 2; }
bool yellowish(Color32 c) { return c.r > 180 && c.g > 150 && c.b < 100; }

// Tests that drive frames by hand keep their window in a local variable, so it is destroyed before
// TearDown() resets the engine.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setQuiet(true);
        dir = makeTempDir("sextet-window-");
        EngineOptions eo;
        eo.headless = false;
        engine = std::make_unique<Engine>(eo);
        installInput();
        SceneManager::registerScene("WindowTest", buildTestScene);
    }
    void TearDown() override {
        engine.reset();
        InputEvents::reset();
        std::filesystem::remove_all(dir);
        Log::setQuiet(false);
        // edgeTones() in the anti-aliasing test changes this global, so it is set back here even
        // when an assertion ended the test early.
        QualitySettings::antiAliasing = 4;
    }
    Log::Capture log;
    std::string dir;
    std::unique_ptr<Engine> engine;
};

// The smoke test: the app's own loop, a screenshot, and the colours where things should be.
TEST_F(WindowTest, ScreenshotShowsTheSceneAndTheScreenLayer) {
    WindowConfig config;
    config.screenshot = dir + "/shot.png";
    config.frames = 5;
    ASSERT_EQ(runWindow(*engine, config, "WindowTest"), 0) << (log.lines().empty() ? "" : log.lines().back().text);
    auto png = decodePng(readFile(config.screenshot));
    ASSERT_TRUE(png) << "a PNG was written";
    ASSERT_EQ(png->width, 540);
    ASSERT_EQ(png->height, 960);

    struct Probe {
        const char* what;
        Vec2i at;
        std::function<bool(Color32)> ok;
    };
    // Positions are image pixels with row 0 at the top. The panel probe lies 12 pixels in from the
    // panel's left edge and 30 rows below its top edge, which is row 960 - yMax. The lit objects
    // are tested by dominant channel, since shading changes their exact colour; the sky and the
    // panel are compared with a fixed one.
    const Probe probes[] = {
        {"sky at the left edge", {4, 480}, [](Color32 c) { return near(c, Color32(kSky), 6); }},
        {"red cube", pixelOf(kCubeAt), redDominant},
        {"green sphere", pixelOf(kSphereAt), greenDominant},
        {"yellow sprite", pixelOf(kSpriteAt), yellowish},
        {"white panel", {static_cast<int>(kPanel.x) + 12, 960 - static_cast<int>(kPanel.yMax()) + 30},
         [](Color32 c) { return near(c, Color32(255, 255, 255), 4); }},
    };
    for (const auto& p : probes) {
        Color32 c = png->at(p.at.x, p.at.y);
        EXPECT_TRUE(p.ok(c)) << p.what << " at " << p.at.x << "," << p.at.y << ": " << int(c.r) << " " << int(c.g) << " "
                             << int(c.b);
    }

    // Lit and shaded: the cube's faces take different tones of red, and the sphere a smooth
    // range of greens (mesh edges may be hard, so the tones come from the lighting alone).
    std::set<int> reds, greens, colours;
    Vec2i cube = pixelOf(kCubeAt), sphere = pixelOf(kSphereAt);
    // Scans a 120 x 120 square around each object. Pixels that miss the object fail the colour
    // test and drop out, and the sets count distinct tones rather than pixels.
    for (int y = -60; y < 60; ++y)
        for (int x = -60; x < 60; ++x) {
            if (Color32 c = png->at(cube.x + x, cube.y + y); redDominant(c)) reds.insert(c.r);
            if (Color32 c = png->at(sphere.x + x, sphere.y + y); greenDominant(c)) greens.insert(c.g);
        }
    EXPECT_GT(reds.size(), 3u) << "faces lit differently, not a flat colour";
    EXPECT_GT(greens.size(), 10u) << "smooth lighting across the sphere";

    // The title's dark glyphs inside the white panel.
    int dark = 0;
    // The panel's top edge, yMax, becomes the first row, because layout heights count upwards and
    // image rows downwards.
    for (int y = 960 - static_cast<int>(kPanel.yMax()); y < 960 - static_cast<int>(kPanel.y); ++y)
        for (int x = static_cast<int>(kPanel.x); x < static_cast<int>(kPanel.xMax()); ++x)
            if (Color32 c = png->at(x, y); c.r < 80 && c.g < 80 && c.b < 80) ++dark;
    EXPECT_GT(dark, 300) << "the panel's text is drawn";

    // Samples one pixel in 97, about 5,300 of the 518,400. As 97 shares no factor with the width
    // of 540, the samples wander over the columns instead of staying in a few. Pixels are three
    // bytes each, packed into one integer for the set.
    for (int i = 0; i < png->width * png->height; i += 97) {
        const auto* p = &png->pixels[static_cast<std::size_t>(i) * 3];
        colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
    }
    EXPECT_GT(colours.size(), 40u) << "not blank, not one colour";
}

// Frames driven by hand: capture from the runtime call matches what is on screen, and both
// ways of anti-aliasing soften edges.
TEST_F(WindowTest, CaptureAndAntiAliasing) {
    std::string error;
    auto window = Window::open(*engine, WindowConfig{}, Window::Options{.vsync = false, .offscreenWithoutDisplay = true}, error);
    ASSERT_TRUE(window) << error;
    // The driver can be predicted only when the environment names one; otherwise the choice is
    // left to the window.
    if (const char* d = std::getenv("SDL_VIDEODRIVER"); d && *d) {
        EXPECT_EQ(window->driver(), d);
    }
    ASSERT_TRUE(engine->boot("WindowTest"));
    // Draws one frame at the given level and returns how many distinct blended colours surround
    // the cube. The capture sits between frame() and present(), because a GL buffer swap leaves
    // the back buffer undefined. It also checks the cube's centre, so a frame without the cube
    // fails instead of merely counting few tones.
    auto edgeTones = [&](int aa) {
        QualitySettings::antiAliasing = aa;
        engine->frame(1.0 / 60);
        RgbImage img = ScreenCapture::capture();
        window->present();
        // Around the cube, count tones between sky and red: blended edge pixels.
        Vec2i c = pixelOf(kCubeAt);
        std::set<int> tones;
        for (int y = c.y - 80; y < c.y + 80; ++y)
            for (int x = 0; x < img.width; ++x) {
                Color32 p = img.at(x, y);
                // Drops plain sky, plain red and anything with little red in it. What is left is
                // mostly mixtures of the cube and its background.
                if (!near(p, Color32(kSky), 8) && !redDominant(p) && p.r > 40) tones.insert(p.r << 16 | p.g << 8 | p.b);
            }
        EXPECT_TRUE(redDominant(img.at(c.x, c.y)));
        return tones.size();
    };
    struct Case {
        AntiAliasingMethod method;
        const char* what;
    };
    for (const Case& k : {Case{AntiAliasingMethod::Multisample, "multisampling"},
                          Case{AntiAliasingMethod::PostProcess, "edge smoothing"}}) {
        QualitySettings::antiAliasingMethod = k.method;
        std::size_t plain = edgeTones(0);
        std::size_t smooth = edgeTones(4);
        // Read after the second edgeTones() call, so these figures belong to the frame drawn at
        // level 4, not to the plain one.
        const RenderStats& s = RenderStats::last();
        EXPECT_EQ(s.msaaSamples > 0, k.method == AntiAliasingMethod::Multisample) << k.what;
        EXPECT_EQ(s.smoothedEdges, k.method == AntiAliasingMethod::PostProcess) << k.what;
        // Level 0 already gives some in-between tones from the rest of the scene, so the gain over
        // it is tested rather than a fixed count.
        EXPECT_GT(smooth, plain + 20) << k.what << ": edges blend into the background";
    }
    // TearDown() restores the level but not the method, so the method is put back here.
    QualitySettings::antiAliasingMethod = AntiAliasingMethod::Auto;
}

// Widgets that did not change are blended from their kept drawing: that looks the same as
// drawing them again, and a change shows in the very next frame.
TEST_F(WindowTest, UnchangedWidgetsAreKeptAndAChangeShowsAtOnce) {
    static constexpr Rect kBadge{300, 840, 200, 80};
    // A second group of widgets beside the scene's panel. It reads label at each render, so a test
    // changes the picture just by assigning to it. The background has an alpha of 0.9, so blending
    // a kept drawing wrongly would show as a colour difference.
    struct Badge : System {
        int order() const override { return SystemPhase::kWidgets; }
        void render() override {
            Draw2D::roundedRect(kBadge, 16, Color(0.9f, 0.45f, 0.1f, 0.9f));
            Draw2D::text(label, kBadge, 36, Color::white(), TextAlign::Center, TextVAlign::Middle, true);
        }
        std::string label = "ONE";
    };
    std::string error;
    auto window = Window::open(*engine, WindowConfig{}, Window::Options{.vsync = false, .offscreenWithoutDisplay = true}, error);
    ASSERT_TRUE(window) << error;
    ASSERT_TRUE(engine->boot("WindowTest"));
    auto& badge = engine->system<Badge>();
    auto frame = [&] {
        engine->frame(1.0 / 60);
        RgbImage img = ScreenCapture::capture();
        window->present();
        return img;
    };
    // Over the panel and the badge (top-down rows): the largest channel difference, and how
    // many pixels differ clearly.
    struct Diff {
        int largest = 0, clear = 0;
    };
    // Takes the largest of the three channel differences for each pixel. Going from (255, 255,
    // 255) to (200, 250, 255) gives 55, which raises largest to at least 55 and counts as clear,
    // since it is over 40. A small largest proves two pictures alike; a high clear count proves a
    // visible change. The badge, from y 840 to 920, covers image rows 40 to 119.
    auto compare = [](const RgbImage& a, const RgbImage& b) {
        Diff d;
        for (const Rect& r : {kPanel, kBadge})
            for (int y = 960 - static_cast<int>(r.yMax()); y < 960 - static_cast<int>(r.y); ++y)
                for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) {
                    Color32 p = a.at(x, y), q = b.at(x, y);
                    int m = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
                    d.largest = std::max(d.largest, m);
                    d.clear += m > 40;
                }
        return d;
    };
    // The reference picture: no group is kept yet, so later kept frames are measured against
    // direct drawing.
    const RgbImage drawn = frame();
    EXPECT_EQ(RenderStats::last().keptScreenGroups, 0) << "a new screen is drawn directly";
    // This second unchanged frame has to pass before the third can use a kept drawing.
    frame();
    const RgbImage kept = frame();
    EXPECT_EQ(RenderStats::last().keptScreenGroups, 1) << "after two unchanged frames it is kept";
    EXPECT_LE(compare(drawn, kept).largest, 3) << "kept looks like drawn";

    badge.label = "TWO";
    // Captured in the very first frame after the assignment, so a stale label cannot hide behind a
    // later redraw.
    const RgbImage changed = frame();
    EXPECT_EQ(RenderStats::last().keptScreenGroups, 1) << "what did not change stays kept";
    EXPECT_GT(compare(kept, changed).clear, 100) << "the new label shows in the next frame";
    frame();
    // The new label has now been unchanged for long enough to be kept again, and must still look
    // like the frame in which it first appeared.
    const RgbImage keptAgain = frame();
    EXPECT_EQ(RenderStats::last().keptScreenGroups, 1);
    EXPECT_LE(compare(changed, keptAgain).largest, 3);

    // Back to the first label: the kept panel and badge with the label drawn over them look
    // like the first frame, which drew everything directly.
    badge.label = "ONE";
    // The frame is drawn before the comparison, as its argument. A tolerance of 3 allows for
    // rounding in the blending.
    EXPECT_LE(compare(drawn, frame()).largest, 3);
}

TEST_F(WindowTest, FullscreenOnAWideScreenKeepsThePortraitShape) {
    std::string error;
    WindowConfig config;
    config.fullscreen = true;
    auto window = Window::open(*engine, config, Window::Options{.vsync = false, .offscreenWithoutDisplay = true}, error);
    ASSERT_TRUE(window) << error;
    // X11 fullscreen is granted by a window manager, and Xvfb runs none.
    if (window->driver() != "offscreen") GTEST_SKIP() << "fullscreen needs a window manager here";
    // Side bars exist only when the screen is wider than it is high, and the checks below assume
    // them.
    if (window->drawableWidth() <= window->drawableHeight()) GTEST_SKIP() << "this display is not landscape";
    Window::Viewport v = window->viewport();
    EXPECT_EQ(v.height, window->drawableHeight());
    EXPECT_NEAR(static_cast<float>(v.width) / v.height, 540.0f / 960.0f, 0.01f);
    // The spare width is split evenly: on a 1920 x 1080 screen a picture 607 wide would start at
    // (1920 - 607) / 2 = 656.
    EXPECT_EQ(v.x, (window->drawableWidth() - v.width) / 2);
    EXPECT_EQ(Screen::width(), v.width);
    ASSERT_TRUE(engine->boot("WindowTest"));
    RgbImage img;
    for (int i = 0; i < 3; ++i) {   // a window manager may resize the window after it opens
        window->pumpEvents();
        engine->frame(1.0 / 60);
        img = ScreenCapture::capture();
        window->present();
    }
    EXPECT_EQ(img.width, v.width);
    Vec2i cube = pixelOf(kCubeAt);
    Color32 at = img.at(cube.x, cube.y);
    EXPECT_TRUE(redDominant(at)) << cube.x << "," << cube.y << " of " << img.width << "x" << img.height << ": "
                                 << int(at.r) << " " << int(at.g) << " " << int(at.b);
    // The capture is as wide as the picture, not the window, so column 2 must already show sky. A
    // bar colour here would mean that the capture or the viewport is shifted.
    Color32 edge = img.at(2, img.height / 2);
    EXPECT_TRUE(near(edge, Color32(kSky), 6)) << "the picture starts at the bar's edge: " << int(edge.r) << " "
                                               << int(edge.g) << " " << int(edge.b);
}

// F11 with no window manager to grant the request (Xvfb runs none): the window itself covers
// the screen, and the picture is the one --fullscreen opens with.
TEST_F(WindowTest, F11CoversTheScreenWithoutAWindowManagerAndComesBack) {
    std::string error;
    auto window = Window::open(*engine, WindowConfig{}, Window::Options{.vsync = false, .offscreenWithoutDisplay = true}, error);
    ASSERT_TRUE(window) << error;
    SDL_DisplayMode desktop;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    ASSERT_TRUE(engine->boot("WindowTest"));
    // Runs three full rounds and returns the last picture, giving a size change time to arrive
    // through the event queue before anything is measured.
    auto frames = [&] {
        RgbImage img;
        for (int i = 0; i < 3; ++i) {
            window->pumpEvents();
            engine->frame(1.0 / 60);
            img = ScreenCapture::capture();
            window->present();
        }
        return img;
    };
    frames();
    window->setFullscreen(true);
    RgbImage img = frames();
    EXPECT_TRUE(window->fullscreen());
    EXPECT_EQ(window->drawableWidth(), desktop.w);
    EXPECT_EQ(window->drawableHeight(), desktop.h);
    // Empty when the window is not on X11. The SDL checks above still count in that case, and the
    // missing one is reported at the end.
    const auto x = xGeometry(window->sdlWindow());
    if (x) {
        EXPECT_EQ(x->x, 0);
        EXPECT_EQ(x->y, 0);
        EXPECT_EQ(x->w, desktop.w) << "the X window itself, not only what SDL believes";
        EXPECT_EQ(x->h, desktop.h);
    }
    // The capture must follow the new viewport, and the cube must be found where pixelOf() puts it
    // at the new size.
    EXPECT_EQ(img.width, window->viewport().width);
    Vec2i cube = pixelOf(kCubeAt);
    EXPECT_TRUE(redDominant(img.at(cube.x, cube.y))) << cube.x << "," << cube.y << " of " << img.width;

    window->setFullscreen(false);
    frames();
    EXPECT_FALSE(window->fullscreen());
    EXPECT_EQ(window->drawableWidth(), 540);
    EXPECT_EQ(window->drawableHeight(), 960);
    if (const auto back = xGeometry(window->sdlWindow())) {
        EXPECT_EQ(back->w, 540);
        EXPECT_EQ(back->h, 960);
    }
    // Skipping comes last, so the checks that work on any driver have already run and the result
    // still tells that the X server was not asked.
    if (!x) GTEST_SKIP() << "the X server's own view was not checked on the " << window->driver() << " driver";
}

TEST_F(WindowTest, BloomBrightensAroundBrightObjects) {
    std::string error;
    auto window = Window::open(*engine, WindowConfig{}, Window::Options{.vsync = false, .offscreenWithoutDisplay = true}, error);
    ASSERT_TRUE(window) << error;
    ASSERT_TRUE(engine->boot("WindowTest"));
    auto& glow = createPrimitive(PrimitiveType::Sphere, "Bright", Color::white());
    // Unlit white keeps the sphere above the threshold of 0.6 whatever the scene's lights do.
    glow.getComponent<MeshRenderer>()->material().shading = Shading::Unlit;
    glow.transform().setPosition({0, -1.0f, 0});
    auto& bloom = Camera::main()->gameObject().addComponent<Bloom>();
    bloom.threshold = 0.6f;
    // Draws the same scene with the effect on or off and reads one fixed pixel, 75 to the right of
    // the sphere's centre. The sphere does not cover that point, so a brighter value there has to
    // come from the glow.
    auto sample = [&](bool on) {
        bloom.setEnabled(on);
        engine->frame(1.0 / 60);
        RgbImage img = ScreenCapture::capture();
        window->present();
        Vec2i p = pixelOf({0, -1.0f, 0});
        return img.at(p.x + 75, p.y);   // sky just beside the sphere
    };
    Color32 off = sample(false), on = sample(true);
    // Compares the sums of the channels: if the sky adds up to 450 without bloom, it must exceed
    // 480 with it.
    EXPECT_GT(on.r + on.g + on.b, off.r + off.g + off.b + 30) << "light bleeds onto the sky";
}

TEST_F(WindowTest, TextureOffsetScrollsTheStripes) {
    std::string error;
    auto window = Window::open(*engine, WindowConfig{}, Window::Options{.vsync = false, .offscreenWithoutDisplay = true}, error);
    ASSERT_TRUE(window) << error;
    SceneManager::registerScene("Stripes", [](Scene& s) {
        buildTestScene(s);
        auto& wall = createPrimitive(PrimitiveType::Quad, "Wall");
        wall.transform().setPosition({0, 0, -5});
        wall.transform().setLocalScale({4, 4, 1});
        Material& m = wall.getComponent<MeshRenderer>()->material();
        m.shading = Shading::Unlit;
        m.mainTexture = Texture::stripes(Color::black(), Color::white(), 4);
        // Point filtering keeps the stripe edges hard, so a sample is close to black or white and
        // the threshold of 128 separates them clearly.
        m.mainTexture->filter = TextureFilter::Point;
    });
    ASSERT_TRUE(engine->boot("Stripes"));
    auto* m = &GameObject::find("Wall")->getComponent<MeshRenderer>()->material();
    // Moves the texture along its second axis only, draws a frame and returns the red channel at
    // one fixed point; red is enough for a black and white pattern.
    auto shade = [&](float offset) {
        m->setTextureOffset("_MainTex", {0, offset});
        engine->frame(1.0 / 60);
        RgbImage img = ScreenCapture::capture();
        window->present();
        // The wall is 4 units high and holds eight stripes, each half a unit. A point 0.25 above
        // the centre is therefore in the middle of a stripe, away from the edges where rounding
        // could tip the result.
        Vec2i p = pixelOf({0, 0.25f, -5});
        return static_cast<int>(img.at(p.x, p.y).r);
    };
    // Offsets 0, 0.125 and 0.25 move the pattern by no stripe, one stripe and two. The first shade
    // must therefore differ from the second and match the third, whichever colour comes first.
    int a = shade(0), b = shade(0.125f), c = shade(0.25f);
    EXPECT_NE(a > 128, b > 128) << "an eighth of the texture is one stripe";
    EXPECT_EQ(a > 128, c > 128) << "two stripes later the pattern repeats";
}

// Records the app-level callbacks and, a few frames in, asks SDL to minimise, restore and
// close, as a desktop would.
class Lifecycle : public Component {
public:
    std::vector<std::string> seen;

protected:
    // Counts its own updates: the third queues the minimise and restore pair, the fifth queues the
    // quit. The gap lets the loop deliver pause and resume first, which fixes the order that the
    // test expects.
    void update() override {
        ++frames;
        if (frames == 3) {
            push(SDL_WINDOWEVENT_MINIMIZED);   // no frames run while minimised, so both at once
            push(SDL_WINDOWEVENT_RESTORED);
        }
        if (frames == 5) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    }
    void onApplicationPause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
    void onApplicationQuit() override { seen.push_back("quit"); }

private:
    static void push(Uint8 windowEvent) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = windowEvent;
        SDL_PushEvent(&e);
    }
    int frames = 0;
};

TEST_F(WindowTest, PauseResumeAndQuitReachTheComponents) {
    Lifecycle* probe = nullptr;
    SceneManager::registerScene("Lifecycle", [&](Scene& s) {
        buildTestScene(s);
        probe = &GameObject::create("Probe").addComponent<Lifecycle>();
    });
    // The final 0 keeps a driver that is already set in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);   // runs without a screenshot: needs some display
    EXPECT_EQ(runWindow(*engine, WindowConfig{}, "Lifecycle"), 0);
    ASSERT_NE(probe, nullptr);
    // The exact list checks the order as well as the absence of repeated callbacks.
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"pause", "resume", "quit"}));
}

TEST(WindowDisplay, WithoutAnyDisplayTheWindowRefusesWithOneClearLine) {
    // had tells a variable that was unset from one that was set but empty, so both can be restored
    // faithfully.
    struct SavedEnv {
        const char* name;
        std::string value;
        bool had;
    };
    std::vector<SavedEnv> saved;
    for (const char* n : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* v = std::getenv(n);
        // The value is copied into a string before unsetenv(), after which the pointer from
        // getenv() may no longer be valid.
        saved.push_back({n, v ? v : "", v != nullptr});
        unsetenv(n);
    }
    Log::Capture log;
    Log::setQuiet(true);
    int rc = 0;
    {
        // The inner scope destroys the engine while logging is still quiet and the environment
        // still names no display.
        Engine engine(EngineOptions{.headless = false});
        SceneManager::registerScene("WindowTest", buildTestScene);
        rc = runWindow(engine, WindowConfig{}, "WindowTest");
    }
    Log::setQuiet(false);
    for (const auto& s : saved)
        if (s.had) setenv(s.name, s.value.c_str(), 1);
    EXPECT_NE(rc, 0);
    // Exactly one error is wanted: a second line would bury the useful message.
    ASSERT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(log.contains("no display found"));
    EXPECT_EQ(displayProblem(WindowConfig{.screenshot = "x.png"}), "") << "a screenshot needs no display";
}

TEST(WindowDisplay, AScreenshotWithAStaleDisplayIsDrawnOffscreen) {
    const char* oldDisplay = std::getenv("DISPLAY");
    // Copied at once, because the setenv() below may invalidate the pointer. The pointer itself is
    // later used only to tell whether the variable was set.
    std::string savedDisplay = oldDisplay ? oldDisplay : "";
    const char* oldDriver = std::getenv("SDL_VIDEODRIVER");
    std::string savedDriver = oldDriver ? oldDriver : "";
    setenv("DISPLAY", ":987", 1);   // no server there
    // A driver named in the environment would decide the matter before the stale display was
    // tried.
    unsetenv("SDL_VIDEODRIVER");
    std::string dir = makeTempDir("sextet-stale-");
    Log::Capture log;
    Log::setQuiet(true);
    int rc = 0;
    {
        Engine engine(EngineOptions{.headless = false});
        SceneManager::registerScene("WindowTest", buildTestScene);
        WindowConfig config;
        config.screenshot = dir + "/shot.png";
        config.frames = 2;
        rc = runWindow(engine, config, "WindowTest");
    }
    Log::setQuiet(false);
    if (oldDisplay) setenv("DISPLAY", savedDisplay.c_str(), 1);
    else unsetenv("DISPLAY");
    // No else is needed: the variable was removed above, so if it was unset before, it already is
    // again.
    if (oldDriver) setenv("SDL_VIDEODRIVER", savedDriver.c_str(), 1);
    EXPECT_EQ(rc, 0);
    auto png = decodePng(readFile(dir + "/shot.png"));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, 540);
    std::filesystem::remove_all(dir);
}

}  // namespace
