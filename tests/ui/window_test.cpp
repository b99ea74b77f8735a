// Widgets drawn in a real window (SDL's offscreen driver, software OpenGL): colours where the
// widgets are, rounded corners, shadows and the pressed tint.
#include <gtest/gtest.h>

#include "engine/render/capture.hpp"
#include "engine/ui/ui.hpp"
#include "engine/window/window.hpp"
#include "tests/harness/harness.hpp"

namespace sextet::ui::test {
namespace {

// Renders one screen of widgets and compares single pixels of the captured image with the colours
// expected there. Booting the scene runs buildScreen, which leaves pointers to the widgets in the
// fixture; their screen rectangles then say where to sample. The window must be open before frames
// are run, because each one is presented to it before the capture.
constexpr Color kBackdrop{0.93f, 0.94f, 0.97f, 1};
constexpr Color kCard{0.2f, 0.22f, 0.35f, 1};

// Compares channel by channel with the limit included, and ignores alpha.
bool near(Color32 c, Color32 want, int tolerance) {
    return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
           std::abs(c.b - want.b) <= tolerance;
}

int brightness(Color32 c) { return c.r + c.g + c.b; }

struct Shown {
    Button* play = nullptr;
    Text* title = nullptr;
};

void buildScreen(Shown& s) {
    GameObject& canvas = makeCanvas();
    makePanel(canvas, "Backdrop", {}, kBackdrop);
    GameObject& card = makePanel(canvas, "Card", {{0.1f, 0.25f}, {0.9f, 0.75f}}, kCard);
    s.title = &makeText(card, "Title", "Settings", 80);
    s.title->bold = true;
    place(s.title->gameObject(), kTop, {0, -40}, {700, 140});
    s.play = &makeButton(card, "Play", "Play");
    place(s.play->gameObject(), kCenter, {0, 80}, {520, 150});
    place(makeSlider(card, "Volume", 0, 1, 0.6f).gameObject(), kCenter, {0, -120}, {640, 100});
    place(makeToggle(card, "Music", "Music", true).gameObject(), kBottom, {0, 100}, {720, 110});
}

class WidgetWindow : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setQuiet(true);
        EngineOptions eo;
        eo.headless = false;
        engine = std::make_unique<Engine>(eo);
        installInput();
        // The builder runs when the test boots the scene, so the pointers in shown are null until
        // then.
        SceneManager::registerScene("WidgetWindow", [this](Scene&) { buildScreen(shown); });
    }
    void TearDown() override {
        // The window was opened on the engine, so it goes first. Input events are reset as well,
        // so that a touch left down by a failed test does not reach the next one.
        window.reset();
        engine.reset();
        InputEvents::reset();
        Log::setQuiet(false);
    }
    // Screen pixels (lower-left origin) to the captured image's rows (top first).
    Color32 pixel(const RgbImage& img, Vec2 p) const {
        // Rows are flipped: in an image 960 rows high, y = 4 reads row 960 - 1 - 4 = 955.
        return img.at(static_cast<int>(p.x), img.height - 1 - static_cast<int>(p.y));
    }
    RgbImage frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine->frame(1.0 / 60);
            window->present();
        }
        return ScreenCapture::capture();
    }

    // Declared first, so it is constructed before SetUp starts the engine and destroyed after the
    // members below.
    Log::Capture log;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Window> window;
    Shown shown;
};

TEST_F(WidgetWindow, WidgetsAppearWithRoundedCornersShadowsAndPressedTint) {
    std::string error;
    window = Window::open(*engine, WindowConfig{}, Window::Options{.vsync = false, .offscreenWithoutDisplay = true},
                          error);
    ASSERT_TRUE(window) << error;
    ASSERT_TRUE(engine->boot("WidgetWindow"));
    RgbImage img = frames(3);
    ASSERT_EQ(img.width, 540);

    const Rect button = rectOf(shown.play->gameObject()).screenRect();
    const Rect card = rectOf(shown.play->transform().parent()->gameObject()).screenRect();
    const Color32 accent = Color32(theme::accent);
    EXPECT_TRUE(near(pixel(img, {4, 4}), Color32(kBackdrop), 3)) << "backdrop";
    EXPECT_TRUE(near(pixel(img, {card.x + 30, card.center().y}), Color32(kCard), 3)) << "card";
    EXPECT_TRUE(near(pixel(img, {button.x + 20, button.center().y}), accent, 4)) << "button face";
    // With y growing upwards this is one pixel inside the top left corner. It lies within the
    // button's rectangle, yet rounding leaves the card's colour showing there.
    EXPECT_TRUE(near(pixel(img, {button.x + 1, button.yMax() - 1}), Color32(kCard), 12))
        << "the button's corner is rounded off";
    // Two pixels under the bottom edge, where an unshadowed card would be exactly as bright as
    // kCard.
    EXPECT_LT(brightness(pixel(img, {button.center().x, button.y - 2})), brightness(Color32(kCard)))
        << "a shadow below the button";

    int white = 0;   // the label's glyphs
    for (float y = button.y; y < button.yMax(); y += 1)
        for (float x = button.x; x < button.xMax(); x += 1)
            if (near(pixel(img, {x, y}), Color32(255, 255, 255), 30)) ++white;
    EXPECT_GT(white, 200) << "the label is drawn";

    InputEvents::touchDown(0, button.center() + Vec2(0, -30));
    RgbImage pressed = frames(20);
    // The same point is read from both images, so only the press can account for the difference.
    // The 20 frames before the second capture give the tint a third of a second to settle.
    const Color32 before = pixel(img, {button.x + 60, button.center().y});
    const Color32 after = pixel(pressed, {button.x + 60, button.center().y});
    EXPECT_LT(brightness(after) + 40, brightness(before)) << "the pressed button is darker";
    InputEvents::touchUp(0, button.center());
    frames(1);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace sextet::ui::test
