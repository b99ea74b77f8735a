// What the widgets draw, headless: the 2D queue is inspected instead of pixels.
#include <algorithm>

#include "engine/render/animator.hpp"

#include "tests/ui/ui_fixture.hpp"

namespace sextet::ui::test {
namespace {

// Takes the frame's 2D commands after the widgets drew them and before a backend would.
struct DrawCapture final : System {
    // Runs right after the widgets, when their commands are in the queue. Taking them here also
    // keeps the last frame's list until the next render replaces it.
    int order() const override { return SystemPhase::kWidgets + 1; }
    void render() override { commands = Draw2D::take(); }
    std::vector<Draw2DCommand> commands;
};

// Gives the tests one captured frame at a time: frame steps the engine once, and withColor and
// withText search what that step drew without stepping again.
class DrawTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Asking for the system is what adds it to the engine.
        capture = &h->engine().system<DrawCapture>();
    }
    // Returns a reference into the capture, not a copy, so the next step changes what the caller
    // sees.
    const std::vector<Draw2DCommand>& frame() {
        h->step();
        return capture->commands;
    }
    // The commands drawn in exactly this colour (shadows and other widgets never match).
    std::vector<Draw2DCommand> withColor(const Color& c) {
        std::vector<Draw2DCommand> out;
        // Alpha counts too, so a faded widget is not found under its base colour but under the
        // faded one, such as (1, 0, 0, 0.5) for a red panel at half alpha.
        for (const auto& cmd : capture->commands)
            if (std::fabs(cmd.color.r - c.r) < 1e-4f && std::fabs(cmd.color.g - c.g) < 1e-4f &&
                std::fabs(cmd.color.b - c.b) < 1e-4f && std::fabs(cmd.color.a - c.a) < 1e-4f)
                out.push_back(cmd);
        return out;
    }
    // The pointer reaches into the current capture and must not be used after another step. It is
    // null when no text command has exactly this string.
    const Draw2DCommand* withText(const std::string& s) {
        for (const auto& cmd : capture->commands)
            if (cmd.kind == Draw2DCommand::Kind::Text && cmd.text == s) return &cmd;
        return nullptr;
    }
    DrawCapture* capture = nullptr;
};

// Pure colours let a test tell its widgets apart by the colour of their commands.
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

TEST_F(DrawTest, AWidgetSceneRunsHeadlessFrameAfterFrame) {
    SceneManager::registerScene("UiDemo", [](Scene&) {
        GameObject& canvas = makeCanvas();
        GameObject& top = makePanel(canvas, "Top", {{0, 0.85f}, {1, 1}});
        makeText(top, "Title", "Settings", 72).bold = true;
        GameObject& body = makePanel(canvas, "Body", {{0.08f, 0.2f}, {0.92f, 0.8f}});
        place(makeButton(body, "Play", "Play").gameObject(), kTop, {0, -120}, {520, 150});
        makeSlider(body, "Volume", 0, 1, 0.5f);
        place(makeToggle(body, "Music", "Music", true).gameObject(), kBottom, {0, 160}, {720, 110});
        Image& bar = makeImage(body, "Progress", theme::positive, {600, 40});
        bar.type = Image::Type::Filled;
        bar.fillAmount = 0.4f;
    });
    ASSERT_TRUE(h->loadScene("UiDemo"));
    for (int i = 0; i < 30; ++i) {
        EXPECT_GT(frame().size(), 10u);
    }
    // The body panel is centred on (540, 960) and the slider sits in its middle at 0.5, so a drag
    // from there to the right has to raise the value.
    h->drag({540, 960}, {900, 960});   // across the slider
    h->tap(rectOf(*h->find("Canvas/Body/Play")).screenCenter());
    h->step(60);
    EXPECT_EQ(h->log().count(LogLevel::Error), 0);
    EXPECT_GT(h->findComponent<Slider>()->value(), 0.5f);
}

TEST_F(DrawTest, ParentsDrawBeforeChildrenAndHigherCanvasesOnTop) {
    scene([&] {
        // This canvas is built first and still has to come last, so its sort order of 5 decides
        // and not the order of creation.
        GameObject& top = makeCanvas("Top", 5);
        makePanel(top, "Cover", {{0, 0}, {0.5f, 0.5f}}, kBlue);
        GameObject& canvas = makeCanvas("Main");
        GameObject& panel = makePanel(canvas, "Panel", {}, kRed);
        makeText(panel, "Label", "Hello", 48, kGreen);
    });
    const auto& cmds = frame();
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_EQ(cmds[0].color, kRed);
    EXPECT_EQ(cmds[0].layer, 0);
    EXPECT_EQ(cmds[1].text, "Hello");
    EXPECT_EQ(cmds[2].color, kBlue);
    EXPECT_EQ(cmds[2].layer, 5);
}

TEST_F(DrawTest, HiddenWidgetsDrawNothingAndGroupsFade) {
    Image* inner = nullptr;
    scene([&] {
        GameObject& canvas = makeCanvas();
        // From here to the empty label nothing may be drawn: an inactive object, a disabled image,
        // a group at alpha 0 with the text under it, and a text without characters.
        makePanel(canvas, "Inactive", {}, kRed).setActive(false);
        makePanel(canvas, "Disabled", {}, kRed).getComponent<Image>()->setEnabled(false);
        GameObject& gone = makePanel(canvas, "Faded", {}, kRed);
        gone.addComponent<CanvasGroup>().alpha = 0;
        makeText(gone, "Under", "Never", 48);
        makeText(canvas, "Empty", "", 48);

        GameObject& half = makePanel(canvas, "Half", {}, kGreen);
        half.addComponent<CanvasGroup>().alpha = 0.5f;
        // Group alphas multiply down the tree: 0.5 * 0.5 = 0.25, and the dot's own 0.8 makes that
        // 0.2. This object has no image, so the frame holds just two commands, the half panel and
        // the dot.
        GameObject& quarter = GameObject::create("Quarter", &half.transform());
        quarter.addComponent<CanvasGroup>().alpha = 0.5f;
        inner = &makeImage(quarter, "Dot", Color(0, 0, 1, 0.8f));
    });
    const auto& cmds = frame();
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[0].color, Color(0, 1, 0, 0.5f));
    EXPECT_NEAR(cmds[1].color.a, 0.8f * 0.25f, 1e-5f);
    EXPECT_NEAR(inner->drawnColor().a, 0.2f, 1e-5f);
}

struct FillCase {
    const char* what;
    Image::Type type;
    Image::FillMethod method;
    int origin;
    float amount;
    Rect clip;   // expected clip of a 400x100 image at (340, 910); empty = whole image
    bool drawn;
};
// GoogleTest picks this overload up and prints a failing case by its name instead of its raw
// bytes.
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.what; }

class FilledImage : public DrawTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FilledImage, ShowsItsFilledPart) {
    const FillCase& c = GetParam();
    scene([&] {
        // Without a placement the image is centred on the 1080x1920 screen: 540 - 200 = 340 and
        // 960 - 50 = 910.
        Image& img = makeImage(makeCanvas(), "Bar", kGreen, {400, 100});
        img.type = c.type;
        img.fillMethod = c.method;
        img.fillOrigin = c.origin;
        img.fillAmount = c.amount;
    });
    frame();
    auto cmds = withColor(kGreen);
    ASSERT_EQ(cmds.size(), c.drawn ? 1u : 0u) << c.what;
    // An undrawn case has an empty list, so the checks of cmds[0] below must not run.
    if (!c.drawn) return;
    // The rectangle stays whole at every amount; filling shows up in the clip alone.
    EXPECT_EQ(cmds[0].rect, (Rect{340, 910, 400, 100})) << c.what;
    EXPECT_EQ(cmds[0].clip, c.clip) << c.what;
}

using T = Image::Type;
using M = Image::FillMethod;
// Origin 1 fills from the right or the top. A quarter from the right starts at 340 + 400 - 100 =
// 640; half from the top starts at 910 + 50 = 960, as y grows upwards. Amounts of 1 and more leave
// the clip empty, which means the whole image.
INSTANTIATE_TEST_SUITE_P(
    Cases, FilledImage,
    ::testing::Values(FillCase{"a quarter from the left", T::Filled, M::Horizontal, 0, 0.25f, {340, 910, 100, 100}, true},
                      FillCase{"a quarter from the right", T::Filled, M::Horizontal, 1, 0.25f, {640, 910, 100, 100}, true},
                      FillCase{"half from the bottom", T::Filled, M::Vertical, 0, 0.5f, {340, 910, 400, 50}, true},
                      FillCase{"half from the top", T::Filled, M::Vertical, 1, 0.5f, {340, 960, 400, 50}, true},
                      FillCase{"full needs no clip", T::Filled, M::Horizontal, 0, 1, {0, 0, 0, 0}, true},
                      FillCase{"over full is full", T::Filled, M::Horizontal, 0, 3, {0, 0, 0, 0}, true},
                      FillCase{"empty draws nothing", T::Filled, M::Horizontal, 0, 0, {}, false},
                      FillCase{"simple images ignore the amount", T::Simple, M::Horizontal, 0, 0.25f, {0, 0, 0, 0}, true}));

TEST_F(DrawTest, ShapesAndSizesScaleWithTheCanvas) {
    scene([&] {
        GameObject& canvas = makeCanvas();
        Image& disc = makeImage(canvas, "Disc", kBlue, {300, 200});
        disc.shape = Image::Shape::Disc;
        Image& card = makeImage(canvas, "Card", kRed, {400, 60});
        card.cornerRadius = 80;   // more than half the height: clamped
        Image& soft = makeImage(canvas, "Soft", kGreen, {400, 400});
        soft.cornerRadius = 40;
        makeText(canvas, "Label", "Score", 48);
    });
    // Half of the 1080x1920 that the sizes are meant for. The scene is already built, so the next
    // frame has to lay it out again at half scale.
    Screen::setSize(540, 960);
    frame();
    const auto disc = withColor(kBlue);
    ASSERT_EQ(disc.size(), 1u);
    EXPECT_EQ(disc[0].kind, Draw2DCommand::Kind::Disc);
    // The disc takes the shorter side: 300x200 becomes 150x100, so the radius is 50 and the
    // rectangle a 100 square around (270, 480).
    EXPECT_FLOAT_EQ(disc[0].radius, 50);
    EXPECT_EQ(disc[0].rect, (Rect{220, 430, 100, 100}));
    // The height of 60 becomes 30, so the radius stops at 15, although 80 would scale to 40.
    EXPECT_FLOAT_EQ(withColor(kRed).at(0).radius, 15);
    EXPECT_FLOAT_EQ(withColor(kGreen).at(0).radius, 20);
    ASSERT_NE(withText("Score"), nullptr);
    EXPECT_FLOAT_EQ(withText("Score")->fontSize, 24);
}

TEST_F(DrawTest, LongLabelsShrinkToFitWhenAsked) {
    Text* fit = nullptr;
    Text* plain = nullptr;
    const std::string longText = "Shooting Damage Level 12";
    scene([&] {
        GameObject& canvas = makeCanvas();
        fit = &makeText(canvas, "Fit", longText, 60);
        fit->bestFit = true;
        fit->minFontSize = 10;
        // The box is too narrow for the text at size 60, so the font has to shrink; the short
        // label below gets a box it fits into.
        place(fit->gameObject(), kCenter, {0, 200}, {300, 100});
        plain = &makeText(canvas, "Plain", "Short", 60);
        plain->bestFit = true;
        place(plain->gameObject(), kCenter, {0, -200}, {600, 100});
    });
    frame();
    EXPECT_LT(fit->drawnFontSize(), 60);
    // Measured at the size really drawn, the text has to fit the 300 wide box, with half a unit of
    // slack.
    EXPECT_LE(Font::measure(longText, fit->drawnFontSize()).x, 300.5f);
    EXPECT_FLOAT_EQ(plain->drawnFontSize(), 60) << "text that fits keeps its size";
}

TEST_F(DrawTest, APressedButtonDrawsSmallerButKeepsItsHitArea) {
    Button* b = nullptr;
    Counter clicks;
    scene([&] { b = &makeButton(makeCanvas(), "Play", "Play", clicks.fn()); });
    // The laid-out rectangle, taken before the press, is the measure for both the drawn size and
    // the hit area.
    const Rect laidOut = rectOf(b->gameObject()).screenRect();
    const Color base = b->getComponent<Image>()->color;
    frame();
    ASSERT_EQ(withColor(base).size(), 1u);
    EXPECT_EQ(withColor(base)[0].rect, laidOut);

    h->press(laidOut.center());
    h->stepSeconds(0.3);
    // The press also tints the button's image, so its base colour would no longer find it; the
    // label, which shrinks along with the button, is looked up instead.
    const Draw2DCommand* label = withText("Play");
    ASSERT_NE(label, nullptr);
    EXPECT_LT(label->rect.width, laidOut.width);
    EXPECT_EQ(rectOf(b->gameObject()).screenRect(), laidOut);
    // Released near the edge: inside the laid-out rectangle but outside the drawn one.
    h->release({laidOut.x + 2, laidOut.center().y});
    h->step();
    EXPECT_EQ(clicks.n, 1);
}

// Swaps a panel's group for a new one after the frame was drawn, so the next frame finds as
// many components as before but not the same ones.
struct GroupSwapper final : Component {
    float alpha = 1;
    void swap() { startRoutine(run()); }
    Routine run() {
        // Waits until this frame has been drawn with the old group, so the change first shows in
        // the next one.
        co_await WaitEndOfFrame{};
        // The old group is looked up before the new one is added, so there is no doubt which of
        // the two goes.
        Object::destroy(getComponent<CanvasGroup>());
        gameObject().addComponent<CanvasGroup>().alpha = alpha;
    }
};

TEST_F(DrawTest, ComponentsAddedOrReplacedLaterTakeEffect) {
    GameObject* panel = nullptr;
    Counter clicks;
    scene([&] { panel = &makePanel(makeCanvas(), "Panel", {}, kRed); });
    ASSERT_EQ(withColor(kRed).size(), 0u);
    frame();
    ASSERT_EQ(withColor(kRed).size(), 1u);

    CanvasGroup& first = panel->addComponent<CanvasGroup>();
    first.alpha = 0.5f;
    frame();
    EXPECT_EQ(withColor(Color(1, 0, 0, 0.5f)).size(), 1u);

    // Swapped within one frame: the old group goes at the end of it, the new one stays.
    Object::destroy(first);
    // For one frame the panel carries both groups. The destroyed one lasts to the end of it, so
    // the second frame is the one that must show 0.25.
    panel->addComponent<CanvasGroup>().alpha = 0.25f;
    frame();
    frame();
    EXPECT_EQ(withColor(Color(1, 0, 0, 0.25f)).size(), 1u);

    GroupSwapper& swapper = panel->addComponent<GroupSwapper>();
    // Draws once with the swapper in place, so the swap below is the one change between the next
    // two frames.
    frame();
    swapper.alpha = 0.75f;
    swapper.swap();
    // The swap comes at the end of this frame, after drawing, so 0.25 is still right here and 0.75
    // is due in the next. One group goes and one comes, so comparing the number of components
    // would not notice it.
    frame();
    EXPECT_EQ(withColor(Color(1, 0, 0, 0.25f)).size(), 1u);
    frame();
    EXPECT_EQ(withColor(Color(1, 0, 0, 0.75f)).size(), 1u) << "the same count of components, new ones";

    panel->addComponent<Button>().onClick.addListener(clicks.fn());
    tap({540, 960});
    EXPECT_EQ(clicks.n, 1) << "a button added to a drawn panel takes taps";
}

TEST_F(DrawTest, AnAnimatorFadesAPanelAndItsLabel) {
    Animator* anim = nullptr;
    scene([&] {
        GameObject& panel = makePanel(makeCanvas(), "Panel", {}, kRed);
        makeText(panel, "Label", "Fading", 48, kGreen);
        anim = &panel.addComponent<Animator>();
        anim->addState({.name = "idle", .duration = 1, .clipCount = 0});
        anim->addState({.name = "out", .duration = 0.5f, .effect = AnimEffect::FadeOut});
    });
    frame();
    ASSERT_EQ(withColor(kRed).size(), 1u);
    anim->play("out");
    // Half of the 0.5 s fade. The bounds are wide because the test asks for a label on its way
    // out, not for a certain curve; the label has no animator and fades through its parent.
    h->stepSeconds(0.25);
    frame();
    const Draw2DCommand* label = withText("Fading");
    ASSERT_NE(label, nullptr);
    EXPECT_GT(label->color.a, 0.1f);
    EXPECT_LT(label->color.a, 0.9f);
    h->stepSeconds(1);
    // The fade is long over by now. At alpha 0 neither the panel nor its label leaves a command,
    // so the whole list is empty.
    EXPECT_TRUE(frame().empty()) << "faded out completely";
}

}  // namespace
}  // namespace sextet::ui::test
