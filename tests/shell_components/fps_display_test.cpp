// The frame-rate label on the fixed headless clock.
#include "shell/components/builders.hpp"
#include "tests/shell_components/fixture.hpp"

namespace sextet::shell::test {
namespace {

class FpsDisplayTest : public ComponentsTest {
protected:
    void build(double frameTime) {
        sextet::test::HarnessOptions options;
        options.frameTime = frameTime;
        boot(options);
        scene([this] { label = &makeFpsDisplay(ui::makeCanvas()).gameObject(); });
    }
    std::string shown() const { return label->getComponent<ui::Text>()->text; }
    // Frames until the label shows something; -1 if it does not within the limit.
    int framesUntilShown(int limit) {
        for (int i = 1; i <= limit; ++i) {
            h->step();
            if (!shown().empty()) return i;
        }
        return -1;
    }
    GameObject* label = nullptr;
};

TEST_F(FpsDisplayTest, ShowsTheRateRoundedToAWholeNumber) {
    const struct {
        double frameTime;
        const char* expected;
    } cases[] = {
        {1.0 / 60, "60 FPS"},
        {1.0 / 57.6, "58 FPS"},   // rounded, not cut
        {0.022, "45 FPS"},        // 45.45
        {1.0 / 30, "30 FPS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        build(c.frameTime);
        ASSERT_GT(framesUntilShown(200), 0);
        EXPECT_EQ(shown(), c.expected);
    }
}

TEST(FpsDisplayFormat, HalvesRoundAwayFromZero) {
    const struct {
        float fps;
        const char* expected;
    } cases[] = {{0.5f, "1 FPS"}, {2.5f, "3 FPS"}, {59.5f, "60 FPS"}, {60.49f, "60 FPS"}, {0, "0 FPS"}};
    for (const auto& c : cases) EXPECT_EQ(FpsDisplay::format(c.fps), c.expected) << c.fps;
}

TEST_F(FpsDisplayTest, RefreshesEveryPeriodOfRealTimeEvenWhilePaused) {
    build(1.0 / 60);
    Time::setTimeScale(0);   // a paused game still shows its frame rate
    for (int refresh = 0; refresh < 3; ++refresh) {
        SCOPED_TRACE(refresh);
        label->getComponent<ui::Text>()->text.clear();
        const int frames = framesUntilShown(120);
        EXPECT_GE(frames, refresh == 0 ? 59 : 58);   // one second of frames, give or take the start frame
        EXPECT_LE(frames, 61);
        EXPECT_EQ(shown(), "60 FPS");
    }
}

}  // namespace
}  // namespace sextet::shell::test
