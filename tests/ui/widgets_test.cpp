// Sliders, toggles and widget events.
#include <cmath>

#include "tests/ui/ui_fixture.hpp"

namespace sextet::ui::test {
namespace {

// Checks that pointer input and direct setter calls change a widget's value, its visuals and its
// notifications in step. A table of rows feeds one drag test, which builds a slider in a scene,
// turns fractions of its rectangle into screen points, then presses, moves and releases there.
// Listeners append to local vectors, so a test sees both how often they ran and with what. The
// last test drives an event object directly, without a scene.
struct SliderCase {
    const char* what;
    float minValue, maxValue;
    bool wholeNumbers;
    Slider::Direction direction;
    float dragTo;   // fraction of the slider's rectangle along its axis (may lie outside it)
    float expected;
};
void PrintTo(const SliderCase& c, std::ostream* os) { *os << c.what; }

class SliderDrag : public UiTest, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(SliderDrag, ValueFollowsThePointer) {
    const SliderCase& c = GetParam();
    Slider* s = nullptr;
    std::vector<float> seen;
    scene([&] {
        // The slider starts at maxValue, so on 0..10 the press at the middle brings 10 down to 5
        // before the drag. A row that ends back at 10 has therefore still notified, which the
        // non-empty check below needs.
        s = &makeSlider(makeCanvas(), "Slider", c.minValue, c.maxValue, c.maxValue,
                        [&](float v) { seen.push_back(v); });
        s->wholeNumbers = c.wholeNumbers;
        s->direction = c.direction;
        const bool vertical = c.direction == Slider::Direction::BottomToTop || c.direction == Slider::Direction::TopToBottom;
        if (vertical) rectOf(s->gameObject()).sizeDelta = {100, 640};
    });
    const bool vertical = c.direction == Slider::Direction::BottomToTop || c.direction == Slider::Direction::TopToBottom;
    // Only the coordinate along the axis varies. Screen y grows upwards, so 0.25 on a vertical
    // slider is a quarter of the way up from the bottom.
    auto at = [&](float t) { return vertical ? pointIn(*s, 0.5f, t) : pointIn(*s, t, 0.5f); };
    press(at(0.5f));
    move(at(c.dragTo));   // the drag keeps the slider even outside its rectangle
    release(at(c.dragTo));
    EXPECT_NEAR(s->value(), c.expected, 1e-4f) << c.what;
    ASSERT_FALSE(seen.empty()) << c.what;
    EXPECT_EQ(seen.back(), s->value()) << c.what;
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_NE(seen[i], seen[i - 1]) << "notified without a change: " << c.what;
}

using D = Slider::Direction;
// Expected values are minValue + t * (maxValue - minValue), with t clamped to 0..1 and taken as 1
// - t for right to left and top to bottom. The reversed range gives 10 + 0.25 * (0 - 10) = 7.5;
// whole numbers turn 2.6 into 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, SliderDrag,
    ::testing::Values(SliderCase{"a quarter of 0..10", 0, 10, false, D::LeftToRight, 0.25f, 2.5f},
                      SliderCase{"whole numbers round", 0, 10, true, D::LeftToRight, 0.26f, 3},
                      SliderCase{"consent slider, right side", 0, 1, true, D::LeftToRight, 0.7f, 1},
                      SliderCase{"consent slider, left side", 0, 1, true, D::LeftToRight, 0.3f, 0},
                      SliderCase{"past the end clamps", 0, 10, false, D::LeftToRight, 1.5f, 10},
                      SliderCase{"before the start clamps", 0, 10, false, D::LeftToRight, -0.5f, 0},
                      SliderCase{"range away from zero", 5, 15, false, D::LeftToRight, 0.25f, 7.5f},
                      SliderCase{"reversed range", 10, 0, false, D::LeftToRight, 0.25f, 7.5f},
                      SliderCase{"right to left", 0, 10, false, D::RightToLeft, 0.25f, 7.5f},
                      SliderCase{"bottom to top", 0, 10, false, D::BottomToTop, 0.25f, 2.5f},
                      SliderCase{"top to bottom", 0, 10, false, D::TopToBottom, 0.25f, 7.5f}));

TEST_F(UiTest, SliderValueIsClampedAndNotifiesOnlyOnChange) {
    Slider* s = nullptr;
    std::vector<float> seen;
    scene([&] { s = &makeSlider(makeCanvas(), "Volume", 0, 1, 0.5f, [&](float v) { seen.push_back(v); }); });
    s->setValue(0.5f);
    EXPECT_TRUE(seen.empty());
    s->setValue(2);
    EXPECT_EQ(s->value(), 1);
    s->setValue(3);   // clamps to the same value
    EXPECT_EQ(seen, std::vector<float>{1});
    // Moving the value off 1 silently shows that the NaN below is ignored: 0.2 stays, and no
    // second event is recorded.
    s->setValueWithoutNotify(0.2f);
    s->setValue(std::nanf(""));
    EXPECT_FLOAT_EQ(s->value(), 0.2f);
    EXPECT_EQ(seen.size(), 1u);

    s->setValue(0.75f);
    EXPECT_FLOAT_EQ(s->fillRect->anchorMax.x, 0.75f);
    EXPECT_FLOAT_EQ(s->fillRect->anchorMin.x, 0.0f);
    EXPECT_FLOAT_EQ(s->handleRect->anchorMin.x, 0.75f);
    s->maxValue = 3;   // edited between frames: the visuals follow on the next frame
    h->step();
    // The value is still 0.75 but the range is now 0..3, so the handle sits at 0.75 / 3 = 0.25.
    EXPECT_FLOAT_EQ(s->handleRect->anchorMax.x, 0.25f);
}

TEST_F(UiTest, ToggleFlipsOnClickAndShowsItsState) {
    Toggle* t = nullptr;
    std::vector<bool> seen;
    scene([&] { t = &makeToggle(makeCanvas(), "Music", "Music", true, [&](bool on) { seen.push_back(on); }); });
    h->step();
    Graphic* check = t->graphic.get();
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(check->enabled());
    EXPECT_FLOAT_EQ(t->knob->anchorMin.x, 1.0f);

    tap(centerOf(*t));
    EXPECT_FALSE(t->isOn());
    EXPECT_FALSE(check->enabled());
    // The check mark has already gone out, but the knob is animated and needs time to travel from
    // anchor 1 (on) to 0 (off).
    h->stepSeconds(0.3);
    EXPECT_FLOAT_EQ(t->knob->anchorMin.x, 0.0f) << "the knob slides to the off side";
    tap(centerOf(*t));
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));

    t->setIsOn(true);   // unchanged: no event
    t->setIsOnWithoutNotify(false);
    EXPECT_FALSE(check->enabled());
    EXPECT_EQ(seen.size(), 2u);

    t->interactable = false;
    tap(centerOf(*t));
    EXPECT_FALSE(t->isOn());
}

TEST_F(UiTest, EventListenersAreGuardedAndMayChangeTheList) {
    Event<int> e;
    std::vector<int> calls;
    int second = 0;
    e.addListener([&](int v) { calls.push_back(v); });
    e.addListener([](int) { throw std::runtime_error("boom"); });
    second = e.addListener([&](int v) {
        calls.push_back(v * 10);
        e.addListener([&](int v2) { calls.push_back(v2 * 100); });   // joins from the next call on
    });
    EXPECT_EQ(e.addListener({}), 0) << "an empty listener is refused";
    // The second listener's exception is caught and logged once, and the third still runs. The one
    // added meanwhile is not called, or 100 would follow 10.
    e.invoke(1);
    EXPECT_EQ(calls, (std::vector<int>{1, 10}));
    EXPECT_TRUE(h->log().contains("boom"));
    EXPECT_EQ(h->log().count(LogLevel::Error), 1);

    // Removal goes by the id addListener returned; the listener that this one added stays, hence
    // the 200 below.
    e.removeListener(second);
    calls.clear();
    e.invoke(2);
    EXPECT_EQ(calls, (std::vector<int>{2, 200}));
    e.removeAllListeners();
    EXPECT_EQ(e.listenerCount(), 0);
}

}  // namespace
}  // namespace sextet::ui::test
