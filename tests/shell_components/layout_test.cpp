// The safe-area fitter and the banner offsets.
#include "shell/components/builders.hpp"
#include "tests/shell_components/fixture.hpp"

namespace sextet::shell::test {
namespace {

// These tests put layout components under a canvas, run a frame and compare the anchors or offsets
// the components wrote. The safe-area test keeps one panel through a series of screen changes, so
// each row also starts from the previous row's fit. The banner test boots afresh per row and swaps
// a static hook that outlives the engine. Screen rectangles are compared to within half a pixel,
// because they are worked out from fractional anchors.
void expectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.5f);
    EXPECT_NEAR(actual.y, expected.y, 0.5f);
    EXPECT_NEAR(actual.width, expected.width, 0.5f);
    EXPECT_NEAR(actual.height, expected.height, 0.5f);
}

TEST_F(ComponentsTest, SafeAreaFitsWhenCreatedAndRefitsOnTheFrameAfterAChange) {
    ui::RectTransform* panel = nullptr;
    scene([&] { panel = &ui::rectOf(makeSafeAreaPanel(ui::makeCanvas())); });
    EXPECT_EQ(panel->anchorMin, Vec2(0, 0)) << "fitted before the first frame";
    EXPECT_EQ(panel->anchorMax, Vec2(1, 1));

    const struct {
        const char* name;
        int width, height;
        Rect safe;
        Vec2 min, max;
    } cases[] = {
        {"notch at the top", 1080, 1920, {0, 0, 1080, 1840}, {0, 0}, {1, 1840.0f / 1920}},
        {"notch and home bar", 1080, 1920, {0, 60, 1080, 1780}, {0, 60.0f / 1920}, {1, 1840.0f / 1920}},
        {"turned to landscape", 1920, 1080, {80, 0, 1760, 1080}, {80.0f / 1920, 0}, {1840.0f / 1920, 1}},
        {"back to a plain portrait screen", 1080, 1920, {0, 0, 1080, 1920}, {0, 0}, {1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Size and safe area change together before the frame runs, so the panel refits once with
        // a matching pair. Anchors are fractions of the screen: in landscape, 80 + 1760 = 1840 of
        // 1920 gives the right edge.
        Screen::setSize(c.width, c.height);
        Screen::setSafeArea(c.safe);
        h->step();
        EXPECT_NEAR(panel->anchorMin.x, c.min.x, 1e-6f);
        EXPECT_NEAR(panel->anchorMin.y, c.min.y, 1e-6f);
        EXPECT_NEAR(panel->anchorMax.x, c.max.x, 1e-6f);
        EXPECT_NEAR(panel->anchorMax.y, c.max.y, 1e-6f);
        // Anchors alone do not fix a rectangle, since offsets add to them. The pixel check shows
        // that no offset is left over.
        expectRect(panel->screenRect(), c.safe);
    }
}

TEST_F(ComponentsTest, BannerOffsetsPlaceTheirRectangle) {
    const struct {
        const char* name;
        bool advertManager;
        bool hasTarget;
        Vec2 expected;
    } cases[] = {
        {"advert manager present", true, true, {0, 0}},
        {"no advert manager (the default)", false, true, {7, 7}},
        {"no rectangle set", true, false, {7, 7}},
    };
    // boot() does not reset this static hook, so it is saved here and put back after the loop for
    // the tests that follow.
    const auto keep = TransformLayoutBanner::advertManagerExists;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boot();
        // Without an advert manager the hook stays as the runtime sets it.
        TransformLayoutBanner::advertManagerExists = c.advertManager ? +[] { return true; } : keep;
        ui::RectTransform* target = nullptr;
        scene([&] {
            GameObject& go = ui::makeCanvas();
            // The start at (7, 7) tells the outcomes apart: (0, 0) means the component placed the
            // rectangle, (7, 7) that it left it alone.
            target = &ui::place(GameObject::create("Layout", &go.transform()), ui::kBottom, {7, 7}, {100, 100});
            go.addComponent<TransformLayoutBanner>().rTransform = c.hasTarget ? target : nullptr;
        });
        h->step();
        EXPECT_EQ(target->anchoredPosition, c.expected);
        // A missing rectangle or advert manager is a normal case and must not log an error.
        EXPECT_EQ(h->log().count(LogLevel::Error), 0);
    }
    TransformLayoutBanner::advertManagerExists = keep;
}

TEST_F(ComponentsTest, UIToBannerLiftsItsRectangleAndSaysSo) {
    ui::RectTransform* target = nullptr;
    scene([&] {
        GameObject& canvas = ui::makeCanvas();
        target = &ui::place(GameObject::create("Buttons", &canvas.transform()), ui::kBottom, {0, 0}, {100, 100});
        canvas.addComponent<TransformUIToBanner>().rTransform = target;
    });
    h->step();
    // One frame is enough for the lift, and x stays at 0.
    EXPECT_EQ(target->anchoredPosition, Vec2(0, 110));
    EXPECT_TRUE(h->log().contains("TransformUIToBanner"));
}

}  // namespace
}  // namespace sextet::shell::test
