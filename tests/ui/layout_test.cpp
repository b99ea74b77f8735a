// Canvas scaling and anchored rectangles at different window sizes.
#include "tests/ui/ui_fixture.hpp"

namespace sextet::ui::test {
namespace {

// Compares with a hundredth of a pixel of slack, because scaled offsets are products of floats.
void expectRect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.x, want.x, 0.01f);
    EXPECT_NEAR(got.y, want.y, 0.01f);
    EXPECT_NEAR(got.width, want.width, 0.01f);
    EXPECT_NEAR(got.height, want.height, 0.01f);
}

struct ScaleCase {
    const char* what;
    ScaleMode mode;
    ScreenMatchMode match;
    // 0 follows the width and 1 the height. Read only in the MatchWidthOrHeight mode; the other
    // cases carry a filler value.
    float matchWeight;
    int width, height;
    float expected;
};
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.what; }

class CanvasScale : public UiTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScale, PixelsPerUnitFollowTheScreen) {
    const ScaleCase& c = GetParam();
    Canvas* canvas = nullptr;
    scene([&] { canvas = makeCanvas().getComponent<Canvas>(); });
    canvas->uiScaleMode = c.mode;
    canvas->screenMatchMode = c.match;
    canvas->matchWidthOrHeight = c.matchWeight;
    // Set for every case, but it must count only in the constant pixel size mode; the others would
    // be off if it leaked in.
    canvas->constantScaleFactor = 2;
    Screen::setSize(c.width, c.height);
    // No frame runs after the resize, so the scale has to be worked out from the current screen
    // when asked.
    EXPECT_NEAR(canvas->scale(), c.expected, 1e-4f) << c.what;
    // The canvas is measured in units, not pixels: a 1200 pixel window at scale 0.5 is 2400 units
    // wide.
    EXPECT_NEAR(canvas->size().x, c.width / c.expected, 0.01f) << c.what;
}

// The reference is 1080x1920. At 1200x960 the ratios are 1.111 and 0.5: Expand takes the smaller,
// so everything fits, and Shrink the larger. The blend works on logarithms: ratios 2 and 1 at
// weight 0.5 give 2^0.5 = 1.41421, where a plain average would give 1.5.
INSTANTIATE_TEST_SUITE_P(
    Modes, CanvasScale,
    ::testing::Values(
        ScaleCase{"reference size", ScaleMode::ScaleWithScreenSize, ScreenMatchMode::Expand, 0.5f, 1080, 1920, 1.0f},
        ScaleCase{"half size", ScaleMode::ScaleWithScreenSize, ScreenMatchMode::Expand, 0.5f, 540, 960, 0.5f},
        ScaleCase{"wide window fits the height", ScaleMode::ScaleWithScreenSize, ScreenMatchMode::Expand, 0.5f,
                  1200, 960, 0.5f},
        ScaleCase{"narrow window fits the width", ScaleMode::ScaleWithScreenSize, ScreenMatchMode::Expand, 0.5f,
                  540, 1920, 0.5f},
        ScaleCase{"shrink fills the wide window", ScaleMode::ScaleWithScreenSize, ScreenMatchMode::Shrink, 0.5f,
                  1200, 960, 1200.0f / 1080.0f},
        ScaleCase{"match width", ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 0.0f, 540,
                  1920, 0.5f},
        ScaleCase{"match height", ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 1.0f, 540,
                  1920, 1.0f},
        ScaleCase{"log blend of 2x and 1x", ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight,
                  0.5f, 2160, 1920, 1.41421f},
        ScaleCase{"constant pixel size", ScaleMode::ConstantPixelSize, ScreenMatchMode::Expand, 0.5f, 540, 960,
                  2.0f}));

// One widget's layout, and its rectangle in pixels at two window sizes.
struct LayoutCase {
    const char* what;
    // Applied to a widget that already exists in the canvas, so later changes to a live rectangle
    // are covered, not just the initial setup.
    std::function<void(RectTransform&)> layout;
    Rect at1080x1920;
    Rect at540x960;
};
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.what; }

class AnchoredRect : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(AnchoredRect, FollowsAnchorsAndScalesOffsets) {
    const LayoutCase& c = GetParam();
    RectTransform* rt = nullptr;
    scene([&] {
        GameObject& canvas = makeCanvas();
        rt = &rectOf(GameObject::create("Widget", &canvas.transform()));
    });
    c.layout(*rt);
    Screen::setSize(1080, 1920);
    expectRect(rt->screenRect(), c.at1080x1920);
    // The same widget is measured again without being laid out anew by the test: its rectangle
    // must follow the window by itself.
    Screen::setSize(540, 960);
    expectRect(rt->screenRect(), c.at540x960);
}

// place() puts the pivot at the anchor too, so corner offsets run from the matching corner: the
// top-left case has its lower edge at 1920 - 30 - 50 = 1840, the bottom-right one its left edge at
// 1080 - 16 - 64 = 1000. The stretch margins are left, bottom, right, top: 1080 - 10 - 30 = 1040
// wide and 1920 - 20 - 40 = 1860 high.
INSTANTIATE_TEST_SUITE_P(
    Layouts, AnchoredRect,
    ::testing::Values(
        LayoutCase{"centred fixed size", [](RectTransform& r) { r.place(kCenter, {0, 0}, {200, 100}); },
                   {440, 910, 200, 100}, {220, 455, 100, 50}},
        LayoutCase{"top-left corner with an inset",
                   [](RectTransform& r) { r.place(kTopLeft, {20, -30}, {100, 50}); }, {20, 1840, 100, 50},
                   {10, 920, 50, 25}},
        LayoutCase{"bottom-right corner", [](RectTransform& r) { r.place(kBottomRight, {-16, 16}, {64, 64}); },
                   {1000, 16, 64, 64}, {500, 8, 32, 32}},
        LayoutCase{"stretched with margins", [](RectTransform& r) { r.stretch(10, 20, 30, 40); },
                   {10, 20, 1040, 1860}, {5, 10, 520, 930}},
        LayoutCase{"top band of a fifth",
                   [](RectTransform& r) {
                       r.setAnchors({0, 0.8f}, {1, 1});
                       // A size of zero relative to the anchors means exactly the band between
                       // them: from 0.8 * 1920 = 1536 up, 384 high.
                       r.sizeDelta = {0, 0};
                   },
                   {0, 1536, 1080, 384}, {0, 768, 540, 192}},
        LayoutCase{"band with a fixed height and offset pivot",
                   [](RectTransform& r) {
                       r.setAnchors({0, 0}, {1, 0});
                       r.pivot = {0.5f, 0};
                       // Across stretched anchors the size is a difference: 1080 - 40 = 1040 wide,
                       // which leaves 20 on both sides. Vertically the anchors coincide, so 200 is
                       // the real height.
                       r.sizeDelta = {-40, 200};
                       r.anchoredPosition = {0, 100};
                   },
                   {20, 100, 1040, 200}, {10, 50, 520, 100}},
        LayoutCase{"pivot off centre moves the size around the anchor",
                   [](RectTransform& r) {
                       r.place(kCenter, {0, 0}, {200, 100});
                       // Has to come after place(), which sets a pivot of its own. The top-left
                       // corner now sits on the screen centre, so the box runs right from 540 and
                       // down from 960 to 860.
                       r.pivot = {0, 1};
                   },
                   {540, 860, 200, 100}, {270, 430, 100, 50}}));

TEST_F(UiTest, AnchorsFollowAWideWindowWhileSizesKeepTheirProportion) {
    RectTransform* band = nullptr;
    RectTransform* box = nullptr;
    scene([&] {
        GameObject& canvas = makeCanvas();
        band = &rectOf(GameObject::create("Band", &canvas.transform()));
        band->setAnchors({0, 0.8f}, {1, 1});
        band->sizeDelta = {0, 0};
        box = &place(GameObject::create("Box", &band->transform()), kCenter, {0, 0}, {400, 200});
    });
    Screen::setSize(1600, 900);   // scale min(1600/1080, 900/1920) = 0.46875
    expectRect(band->screenRect(), {0, 720, 1600, 180});
    // The box is centred in the band at (800, 810). Its size uses the canvas scale, 400 * 0.46875
    // = 187.5, even though the band itself stretches with the window.
    expectRect(box->screenRect(), {800 - 93.75f, 810 - 46.875f, 187.5f, 93.75f});
}

TEST_F(UiTest, TransformScaleScalesAboutThePivotAndReachesChildren) {
    RectTransform* parent = nullptr;
    RectTransform* child = nullptr;
    scene([&] {
        GameObject& canvas = makeCanvas();
        GameObject& p = GameObject::create("Parent", &canvas.transform());
        parent = &place(p, kCenter, {0, 0}, {200, 200});
        p.transform().setLocalScale({2, 2, 1});
        child = &place(GameObject::create("Child", &p.transform()), kTopLeft, {10, -10}, {50, 50});
    });
    // Doubled about the central pivot: 200 becomes 400, reaching 200 to each side of (540, 960).
    expectRect(parent->screenRect(), {340, 760, 400, 400});
    // The parent's scale doubles the child's offset and size too.
    expectRect(child->screenRect(), {360, 1040, 100, 100});

    child->gameObject().transform().setLocalScale({-1, 1, 1});   // mirrored: same box, flipped about the pivot
    // The pivot is the child's left edge at 360, so mirroring moves the box to 260..360. The width
    // stays positive, as hit tests and drawing need a normal rectangle.
    expectRect(child->screenRect(), {260, 1040, 100, 100});
}

TEST_F(UiTest, WidgetsWithoutACanvasUseScreenPixels) {
    RectTransform* rt = nullptr;
    scene([&] { rt = &place(GameObject::create("Loose"), kCenter, {10, 0}, {100, 40}); });
    EXPECT_EQ(rt->canvas(), nullptr);
    // Without a canvas the screen itself is the parent at scale 1: 540 + 10 - 50 = 490 would be
    // the left edge of a box with
    expectRect(rt->screenRect(), {500, 940, 100, 40});
}

// The nested canvas must take its rectangle from its parent and not from the screen, and must not
// apply the screen scale a second time.
TEST_F(UiTest, NestedCanvasIsLaidOutInsideItsParent) {
    RectTransform* inner = nullptr;
    scene([&] {
        GameObject& outer = makeCanvas("Outer");
        GameObject& nested = GameObject::create("Nested", &outer.transform());
        place(nested, kBottom, {0, 0}, {1080, 400});
        nested.addComponent<Canvas>();
        inner = &place(GameObject::create("Inner", &nested.transform()), kCenter, {0, 0}, {100, 100});
    });
    Screen::setSize(540, 960);
    // At scale 0.5 the nested area is 540x200 pixels along the bottom edge, with its centre at
    // (270, 100). The inner box of 50 pixels therefore starts at (245, 75).
    expectRect(inner->screenRect(), {245, 75, 50, 50});
}

}  // namespace
}  // namespace sextet::ui::test
