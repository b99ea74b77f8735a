// Hit-testing of the primary pointer and button states, driven by scripted touches.
#include "tests/ui/ui_fixture.hpp"

namespace sextet::ui::test {
namespace {

// Buttons made without a placement lie at the screen centre, so a press here meets them. The other
// spot is near the lower left corner, clear of them, and stands for a press on nothing.
constexpr Vec2 kScreenCenter{540, 960};
constexpr Vec2 kEmptySpot{100, 100};

// One arrangement of the two buttons and what a press and release at the centre should then do.
// The arrange function runs while the scene is being built, after both buttons exist.
struct HitCase {
    const char* what;
    std::function<void(GameObject& canvas, Button& a, Button& b)> arrange;
    int clicksA, clicksB;
    bool overWidget;   // Input::pointerOverWidget() while the press is held
};
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.what; }

class HitTest : public UiTest, public ::testing::WithParamInterface<HitCase> {};

// Two buttons on top of each other at the screen centre; B (the later sibling) starts hidden.
TEST_P(HitTest, TheTopmostWidgetTakesThePress) {
    const HitCase& c = GetParam();
    Counter a, b;
    scene([&] {
        GameObject& canvas = makeCanvas();
        Button& ba = makeButton(canvas, "A", "A", a.fn());
        Button& bb = makeButton(canvas, "B", "B", b.fn());
        // Cases that want the second button switch it on themselves; in the others a press at the
        // centre can meet A alone.
        bb.gameObject().setActive(false);
        c.arrange(canvas, ba, bb);
    });
    h->step();
    press(kScreenCenter);
    // Checked before the release, because the flag belongs to the press.
    EXPECT_EQ(Input::pointerOverWidget(), c.overWidget) << c.what;
    EXPECT_EQ(Input::touchCount(), 1) << "raw touches still reach components: " << c.what;
    release(kScreenCenter);
    EXPECT_EQ(a.n, c.clicksA) << c.what;
    EXPECT_EQ(b.n, c.clicksB) << c.what;
}

// Without anchors the panel spans its whole canvas. Added last, it lies above the buttons of the
// same canvas.
void fullPanel(GameObject& canvas) { makePanel(canvas, "Panel"); }

// Being seen, taking the press and clicking are separate things here. Alpha 0, by colour or by
// group, still takes the press; blocksRaycasts off lets it through; interactable off takes it but
// gives no click. The flag is expected to be false in one case, where no widget is left under the
// pointer.
INSTANTIATE_TEST_SUITE_P(
    Cases, HitTest,
    ::testing::Values(
        HitCase{"a lone button", [](GameObject&, Button&, Button&) {}, 1, 0, true},
        HitCase{"the later sibling is on top",
                [](GameObject&, Button&, Button& b) { b.gameObject().setActive(true); }, 0, 1, true},
        HitCase{"an earlier sibling lies below",
                [](GameObject&, Button&, Button& b) {
                    b.gameObject().setActive(true);
                    // The first sibling is drawn first and hit last, so A lies on top again
                    // although B was created after it.
                    b.transform().setAsFirstSibling();
                },
                1, 0, true},
        HitCase{"a panel over the button blocks it", [](GameObject& c, Button&, Button&) { fullPanel(c); }, 0, 0,
                true},
        HitCase{"a fully transparent panel still blocks",
                [](GameObject& c, Button&, Button&) { makePanel(c, "Glass", {}, Color::clear()); }, 0, 0, true},
        HitCase{"an invisible group still blocks",
                [](GameObject& c, Button&, Button&) {
                    makePanel(c, "Faded").addComponent<CanvasGroup>().alpha = 0;
                },
                0, 0, true},
        HitCase{"a group that lets raycasts through",
                [](GameObject& c, Button&, Button&) {
                    // The press falls through to A, which clicks and also sets the flag.
                    makePanel(c, "Overlay").addComponent<CanvasGroup>().blocksRaycasts = false;
                },
                1, 0, true},
        HitCase{"a label over the button lets the tap through",
                [](GameObject& c, Button&, Button&) { makeText(c, "Label", "Tap me"); }, 1, 0, true},
        HitCase{"a group that forbids interaction",
                [](GameObject&, Button& a, Button&) { a.gameObject().addComponent<CanvasGroup>().interactable = false; },
                0, 0, true},
        HitCase{"a group above the canvas content forbids interaction",
                [](GameObject& c, Button&, Button&) { c.addComponent<CanvasGroup>().interactable = false; }, 0, 0,
                true},
        HitCase{"a non-interactable button swallows the press",
                [](GameObject&, Button& a, Button&) { a.interactable = false; }, 0, 0, true},
        HitCase{"a non-interactable button on top hides the one below",
                [](GameObject&, Button&, Button& b) {
                    // B has no click to give but still takes the press, so A below it gets
                    // nothing.
                    b.gameObject().setActive(true);
                    b.interactable = false;
                },
                0, 0, true},
        HitCase{"an inactive button is not there",
                [](GameObject&, Button& a, Button&) { a.gameObject().setActive(false); }, 0, 0, false},
        HitCase{"a disabled Button component leaves only its image",
                [](GameObject&, Button& a, Button&) { a.setEnabled(false); }, 0, 0, true},
        HitCase{"a canvas sorted higher covers it",
                [](GameObject&, Button&, Button&) { fullPanel(makeCanvas("Top", 1)); }, 0, 0, true},
        HitCase{"a canvas sorted lower stays below even when created later",
                [](GameObject&, Button&, Button&) { fullPanel(makeCanvas("Under", -1)); }, 1, 0, true},
        HitCase{"a disabled canvas takes nothing",
                [](GameObject&, Button&, Button&) {
                    GameObject& top = makeCanvas("Top", 1);
                    fullPanel(top);
                    // Enabled, this canvas would cover the button, as the case of the higher
                    // canvas shows; disabled, it leaves the press to A.
                    top.getComponent<Canvas>()->setEnabled(false);
                },
                1, 0, true}));

TEST_F(UiTest, ButtonStatesFollowThePointer) {
    Button* b = nullptr;
    Counter clicks, presses, releases;
    scene([&] {
        b = &makeButton(makeCanvas(), "Play", "Play", clicks.fn());
        b->onPress.addListener(presses.fn());
        b->onRelease.addListener(releases.fn());
    });
    const Vec2 c = centerOf(*b);
    // 400 above the centre is off the button, so moving there and back crosses its edge.
    const Vec2 outside = c + Vec2(0, 400);
    h->step();
    EXPECT_EQ(b->currentSelectionState(), SelectionState::Normal);

    press(c);
    EXPECT_EQ(b->currentSelectionState(), SelectionState::Pressed);
    EXPECT_EQ(presses.n, 1);
    EXPECT_EQ(EventSystem::currentSelectedGameObject(), &b->gameObject());
    // The press made the button the selected object. Dragging off ends the pressed look but not
    // the selection, so the state is Selected and not Normal.
    move(outside);
    EXPECT_EQ(b->currentSelectionState(), SelectionState::Selected) << "dragged off: no longer shown pressed";
    move(c);
    EXPECT_EQ(b->currentSelectionState(), SelectionState::Pressed);
    move(outside);
    // The button that took the press hears of the release wherever it happens; a click also needs
    // the release to be over the button.
    release(outside);
    EXPECT_EQ(releases.n, 1);
    EXPECT_EQ(clicks.n, 0) << "released away from the button";

    tap(c);
    EXPECT_EQ(clicks.n, 1);
    EXPECT_EQ(b->currentSelectionState(), SelectionState::Selected);

    // Pressing where no widget lies clears the selected object, which the hover check below
    // depends on: a selected button under the pointer shows Selected, as after the tap above.
    tap(kEmptySpot);
    EXPECT_EQ(b->currentSelectionState(), SelectionState::Normal) << "a press elsewhere drops the selection";
    EXPECT_EQ(EventSystem::currentSelectedGameObject(), nullptr);

    move(c);   // the mouse hovering without a press
    EXPECT_EQ(b->currentSelectionState(), SelectionState::Highlighted);

    b->interactable = false;
    EXPECT_EQ(b->currentSelectionState(), SelectionState::Disabled);
    tap(c);
    EXPECT_EQ(clicks.n, 1);
    // The two presses are the first one and the tap that clicked. The tap on the disabled button
    // adds neither a press nor a click.
    EXPECT_EQ(presses.n, 2);
}

TEST_F(UiTest, ReleasingOverAnotherButtonClicksNeither) {
    Counter a, b;
    Button* left = nullptr;
    Button* right = nullptr;
    scene([&] {
        GameObject& canvas = makeCanvas();
        left = &makeButton(canvas, "Left", "L", a.fn());
        place(left->gameObject(), kCenter, {-300, 0}, {400, 150});
        right = &makeButton(canvas, "Right", "R", b.fn());
        place(right->gameObject(), kCenter, {300, 0}, {400, 150});
    });
    press(centerOf(*left));
    // The buttons span 40 to 440 and 640 to 1040, so the pointer leaves the one before it reaches
    // the other. A click needs press and release on the same button, and neither has both.
    move(centerOf(*right));
    release(centerOf(*right));
    EXPECT_EQ(a.n + b.n, 0);
}

TEST_F(UiTest, TintCrossFadesToTheStateColour) {
    Button* b = nullptr;
    Image* img = nullptr;
    scene([&] {
        b = &makeButton(makeCanvas(), "Buy", "Buy");
        img = b->getComponent<Image>();
    });
    const Color base = img->color;
    h->step();
    EXPECT_EQ(img->drawnColor(), base);

    press(centerOf(*b));
    // Read shortly after the press, while the fade is under way: red has already dropped below the
    // base, but green has not yet come down to its target.
    const Color midway = img->drawnColor();
    EXPECT_LT(midway.r, base.r);
    EXPECT_GT(midway.g, base.g * b->colors.pressedColor.g) << "the fade takes fadeDuration, not one frame";
    h->stepSeconds(0.2);
    // The state colour multiplies the image's own colour and does not replace it.
    const Color pressed = base * b->colors.pressedColor;
    EXPECT_NEAR(img->drawnColor().g, pressed.g, 1e-4f);

    // A colour block assigned whole, as the upgrade buttons do, with its multiplier.
    ColorBlock cb = b->colors;
    cb.pressedColor = Color(1, 0, 0, 1);
    cb.colorMultiplier = 0.5f;
    // The button is still held, so the new pressed colour has to take effect without another
    // press.
    b->colors = cb;
    h->stepSeconds(0.2);
    // The multiplier works on alpha as well: (1, 0, 0, 1) times 0.5 is (0.5, 0, 0, 0.5), and that
    // multiplies the base, leaving half its red and no green.
    EXPECT_NEAR(img->drawnColor().r, base.r * 0.5f, 1e-4f);
    EXPECT_NEAR(img->drawnColor().g, 0.0f, 1e-4f);
    EXPECT_NEAR(img->drawnColor().a, 0.5f, 1e-4f);
    release(centerOf(*b));

    b->interactable = false;
    h->stepSeconds(0.2);
    // The multiplier of 0.5 stays in force for the disabled colour, since it belongs to the whole
    // block and not to one state.
    EXPECT_NEAR(img->drawnColor().a, cb.disabledColor.a * 0.5f, 1e-4f);
}

TEST_F(UiTest, TapWithinOneFrameClicksAndQuickRepeatsAllCount) {
    Counter clicks;
    Button* b = nullptr;
    scene([&] { b = &makeButton(makeCanvas(), "Tap", "Tap", clicks.fn()); });
    const Vec2 c = centerOf(*b);
    // Press and release are both given before the one step, so a single frame has to handle down
    // and up together.
    h->press(c);
    h->release(c);
    h->step();
    EXPECT_EQ(clicks.n, 1) << "down and up in the same frame";
    for (int i = 0; i < 3; ++i) tap(c);   // each press right after the previous release
    // One click from the shared frame and three from the taps; a repeat lost to the previous
    // release would make it fewer.
    EXPECT_EQ(clicks.n, 4);
}

TEST_F(UiTest, PointerOverWidgetLastsForThePressOnly) {
    Button* b = nullptr;
    scene([&] { b = &makeButton(makeCanvas(), "Play", "Play"); });
    const Vec2 c = centerOf(*b);
    press(c);
    EXPECT_TRUE(Input::pointerOverWidget());
    release(c);
    EXPECT_TRUE(Input::pointerOverWidget()) << "scene code checking the release still sees it";
    // No widget is hit here, so this press itself has to clear the flag that the release left
    // standing.
    press(kEmptySpot);   // at once after the widget's release
    EXPECT_FALSE(Input::pointerOverWidget());
    // The press on the empty spot still counts as a mouse button held, so scene code can act on
    // it.
    EXPECT_TRUE(Input::getMouseButton(0));
    release(kEmptySpot);
    h->step();
    EXPECT_FALSE(Input::pointerOverWidget());
}

// Stands for an advert overlay that swallows the pointer before the widgets look at it.
struct OverlayStub final : System {
    // One step before the widgets, so the flag is already up when they look at the press.
    int order() const override { return SystemPhase::kWidgets - 1; }
    void frameStart() override {
        // Set in the frame the button goes down, which is when a widget would take the press.
        if (Input::getMouseButtonDown(0)) Input::setPointerOverWidget(true);
    }
};

TEST_F(UiTest, APressTakenByAnOverlayReachesNoWidget) {
    Counter clicks;
    Button* b = nullptr;
    scene([&] { b = &makeButton(makeCanvas(), "Play", "Play", clicks.fn()); });
    // Adds the stub to the engine; nothing more is needed, as it acts by itself at the start of
    // each frame.
    h->engine().system<OverlayStub>();
    tap(centerOf(*b));
    EXPECT_EQ(clicks.n, 0);
    // The button must not show the press either, so counting clicks alone would not be enough.
    EXPECT_NE(b->currentSelectionState(), SelectionState::Pressed);
}

// Stands for the leaderboard overlay: while it is up it holds the flag every frame, before
// the widgets look, for every press.
struct ModalStub final : System {
    bool up = false;
    int order() const override { return SystemPhase::kWidgets - 1; }
    void frameStart() override {
        // Set again each frame, because a fresh press clears a flag left from before, as a press
        // on an empty spot does.
        if (up) Input::setPointerOverWidget(true);
    }
};

TEST_F(UiTest, AnOverlayOpenedByAWidgetsClickTakesTheNextPressesWherever) {
    Counter clicks;
    Button* b = nullptr;
    scene([&] { b = &makeButton(makeCanvas(), "Play", "Play", clicks.fn()); });
    ModalStub& modal = h->engine().system<ModalStub>();
    tap(centerOf(*b));   // this click opens it
    // Switched on after the tap is over, so the flag is next asked for by a new press and not by
    // the one that opened the overlay.
    modal.up = true;
    // Tries a spot without a widget and then the button itself. Both presses must raise the flag,
    // and the click count stays at the one from the opening tap.
    for (Vec2 at : {kEmptySpot, centerOf(*b)}) {
        press(at);
        EXPECT_TRUE(Input::pointerOverWidget()) << at.x << "," << at.y << ": scene code must not take it";
        release(at);
    }
    EXPECT_EQ(clicks.n, 1);
}

// Notes the first frame whose update finds the click done; -1 means not yet. The clicked pointer
// is read without a check, so it has to be set before the first update runs.
struct UpdateProbe final : Component {
    const bool* clicked = nullptr;
    int firstFrameSeen = -1;
    void update() override {
        if (*clicked && firstFrameSeen < 0) firstFrameSeen = Time::frameCount();
    }
};

TEST_F(UiTest, ClickRunsBeforeUpdateOfTheSameFrame) {
    bool clicked = false;
    int clickFrame = -1;
    Button* b = nullptr;
    UpdateProbe* probe = nullptr;
    scene([&] {
        b = &makeButton(makeCanvas(), "Go", "Go", [&] {
            clicked = true;
            clickFrame = Time::frameCount();
        });
        probe = &GameObject::create("Probe").addComponent<UpdateProbe>();
        // Set while the scene is being built, before the probe can get an update.
        probe->clicked = &clicked;
    });
    tap(centerOf(*b));
    ASSERT_TRUE(clicked);
    // Equal frame numbers show that the handler came first. Had update run before the click, the
    // probe would have noticed it one frame later.
    EXPECT_EQ(probe->firstFrameSeen, clickFrame);
}

TEST_F(UiTest, TheClickedControlIsTheSelectedObjectDuringItsHandler) {
    std::string pressedName;
    Button* medium = nullptr;
    scene([&] {
        GameObject& canvas = makeCanvas();
        for (const char* name : {"ButtonHigh", "ButtonMedium", "ButtonLow"}) {
            Button& b = makeButton(canvas, name, name, [&] {
                GameObject* go = EventSystem::currentSelectedGameObject();
                // The name is copied inside the handler, as the selection may be a different one
                // by the time the test looks; with nothing selected it stays empty.
                pressedName = go ? go->name() : "";
            });
            if (std::string(name) == "ButtonMedium") medium = &b;
        }
        // All three start at the centre, where the last one made would take the tap. Moving the
        // others 300 up and down leaves the centre to the middle one.
        place(canvas.transform().find("ButtonHigh")->gameObject(), kCenter, {0, 300}, {400, 150});
        place(canvas.transform().find("ButtonLow")->gameObject(), kCenter, {0, -300}, {400, 150});
    });
    tap(centerOf(*medium));
    EXPECT_EQ(pressedName, "ButtonMedium");
}

TEST_F(UiTest, AClickThatDestroysItsButtonOrLeavesTheSceneIsSafe) {
    Counter clicks;
    Button* b = nullptr;
    SceneManager::registerScene("UiNext", [](Scene&) { makeButton(makeCanvas(), "Other", "Other"); });
    scene([&] {
        b = &makeButton(makeCanvas(), "Exit", "Exit", [&] {
            ++clicks.n;
            // The button destroys itself and leaves the scene inside its own click, while the
            // event code is still busy with it.
            Object::destroy(b->gameObject());
            SceneManager::loadScene("UiNext");
        });
    });
    // Worked out before the tap, because b points at a destroyed button afterwards.
    const Vec2 c = centerOf(*b);
    tap(c);
    EXPECT_EQ(clicks.n, 1);
    EXPECT_EQ(h->sceneName(), "UiNext");
    // The selected object was the destroyed button, so the selection has to be dropped with it.
    EXPECT_EQ(EventSystem::currentSelectedGameObject(), nullptr);
    tap(c);   // the new scene's button sits where the old one was
    EXPECT_EQ(clicks.n, 1);
    EXPECT_EQ(h->log().count(LogLevel::Error), 0);
}

TEST_F(UiTest, AWidgetHiddenDuringItsPressNeitherClicksNorSticks) {
    Counter clicks;
    Button* b = nullptr;
    scene([&] { b = &makeButton(makeCanvas(), "Gone", "Gone", clicks.fn()); });
    const Vec2 c = centerOf(*b);
    press(c);
    // Hidden between press and release, so the release finds no widget to click.
    b->gameObject().setActive(false);
    release(c);
    // Shown again, the button must not come back with the state of the press that was cut short.
    b->gameObject().setActive(true);
    h->step();
    EXPECT_EQ(clicks.n, 0);
    EXPECT_NE(b->currentSelectionState(), SelectionState::Pressed);
}

}  // namespace
}  // namespace sextet::ui::test
