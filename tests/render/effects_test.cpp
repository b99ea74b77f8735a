// Particles, video previews, the 2D queue and screen capture, headless.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/capture.hpp"
#include "engine/render/draw2d.hpp"
#include "engine/render/particles.hpp"
#include "engine/render/video.hpp"
#include "tests/harness/harness.hpp"

using namespace sextet;
using namespace sextet::test;

namespace {

// The harness is a member, so each test gets its own engine, already built when SetUp() loads the
// empty scene. Tests add their objects to that scene.
class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::registerScene("EffectsTest", [](Scene&) {});
        ASSERT_TRUE(h.loadScene("EffectsTest"));
    }
    Harness h;
};

TEST_F(EffectsTest, BurstEmitsOnPlayAndParticlesDieAfterTheirLifetime) {
    auto& fx = GameObject::create("Burst").addComponent<ParticleSystem>();
    // The settings come after addComponent() yet still count, because nothing is emitted before
    // the first step.
    fx.burstCount = 20;
    fx.startLifetime = 0.5f;
    h.step();
    EXPECT_TRUE(fx.isPlaying()) << "plays on awake";
    EXPECT_EQ(fx.particleCount(), 20);
    h.stepSeconds(1.2);
    EXPECT_FALSE(fx.isPlaying()) << "one cycle without loop";
    EXPECT_EQ(fx.particleCount(), 0);
    EXPECT_FALSE(fx.isAlive());
}

TEST_F(EffectsTest, StreamEmitsAtItsRateUntilStopped) {
    auto& fx = GameObject::create("Stream").addComponent<ParticleSystem>();
    fx.burstCount = 0;
    fx.rateOverTime = 60;
    fx.loop = true;
    // Ten seconds outlasts the whole test, so no particle dies and the count equals what was
    // emitted: 60 a second for one second, give or take 2 for frame edges.
    fx.startLifetime = 10;
    h.stepSeconds(1.0);
    EXPECT_NEAR(fx.particleCount(), 60, 2);
    fx.stop();
    int before = fx.particleCount();
    h.stepSeconds(0.5);
    EXPECT_EQ(fx.particleCount(), before) << "stopped: no new particles, live ones carry on";
    // Unlike the plain stop() above, passing true also clears the live particles.
    fx.stop(true);
    EXPECT_EQ(fx.particleCount(), 0);
}

TEST_F(EffectsTest, EffectsNeverDrawOnTheGamesRandomSequence) {
    Random::initState(99);
    float expected = Random::value();
    // Seeding again rewinds the sequence, so the value read after the burst must be the first one
    // again. A single draw by the effect would shift it.
    Random::initState(99);
    auto& fx = GameObject::create("Burst").addComponent<ParticleSystem>();
    fx.burstCount = 50;
    h.step(3);
    EXPECT_EQ(Random::value(), expected);
}

TEST_F(EffectsTest, FinishedEffectRemovesItsObjectWhenAsked) {
    auto& go = GameObject::create("Break");
    auto& fx = go.addComponent<ParticleSystem>();
    fx.destroyWhenDone = true;
    fx.startLifetime = 0.2f;
    // Emission ends by 0.1 s and the last particle dies 0.2 s later, about 0.3 s in all, well
    // within the 0.5 s stepped below.
    fx.duration = 0.1f;
    h.step();
    // The Ref turns false once the object is destroyed, whereas the plain reference go must not be
    // used after that.
    Ref<GameObject> ref(go);
    EXPECT_TRUE(ref);
    h.stepSeconds(0.5);
    EXPECT_FALSE(ref);
}

TEST_F(EffectsTest, VideoPlaysPausesAndLoops) {
    auto& v = GameObject::create("Video").addComponent<VideoPlayer>();
    v.length = 1.0f;
    int ends = 0;
    v.loopPointReached = [&](VideoPlayer&) { ++ends; };
    h.step();
    EXPECT_TRUE(v.isPlaying());
    h.stepSeconds(0.5);
    v.pause();
    float at = v.time();
    h.stepSeconds(0.5);
    EXPECT_EQ(v.time(), at);
    EXPECT_TRUE(v.isPaused());
    v.play();
    // Half a second was played before the pause, so this second runs past the 1.0 s length:
    // playback halts at exactly 1.0 and the end is reported once.
    h.stepSeconds(1.0);
    EXPECT_FALSE(v.isPlaying()) << "without loop it stops at the end";
    EXPECT_EQ(v.time(), 1.0f);
    EXPECT_EQ(ends, 1);
    v.isLooping = true;
    v.stop();
    v.play();
    // From the start, 2.5 s passes the end at 1 s and 2 s, adding two calls to the earlier one for
    // 3 in all, and stops midway through the third round.
    h.stepSeconds(2.5);
    EXPECT_TRUE(v.isPlaying());
    EXPECT_EQ(ends, 3);
    EXPECT_LT(v.time(), 1.0f);
}

TEST_F(EffectsTest, Draw2DQueueSortsByLayerAndTheNullBackendDropsIt) {
    struct Widgets : System {
        int order() const override { return SystemPhase::kWidgets; }
        void render() override {
            // The last argument of each call is the layer. Layers 5, 0, 5, 0 are queued out of
            // order on purpose, so that sorting has something to do.
            Draw2D::roundedRect({0, 0, 10, 10}, 2, Color::red(), 5);
            Draw2D::disc({5, 5}, 3, Color::green(), 0);
            Draw2D::text("hi", {0, 0, 50, 20}, 16, Color::white(), TextAlign::Left, TextVAlign::Top, false, 5);
            Draw2D::line({0, 0}, {10, 4}, 2, Color::blue(), 0);
        }
    };
    h.engine().system<Widgets>();
    h.step();
    const auto& pending = Draw2D::pending();
    ASSERT_EQ(pending.size(), 4u) << "commands stay inspectable after the frame";
    // Index 3 is the line because pending() keeps the order of the calls; only take() sorts.
    EXPECT_EQ(pending[3].rect, (Rect{0, 0, 10, 4})) << "a line runs from the rectangle's corner by its size";
    h.step();
    EXPECT_EQ(Draw2D::pending().size(), 4u) << "the next frame replaces them rather than piling up";
    auto taken = Draw2D::take();
    ASSERT_EQ(taken.size(), 4u);
    const Draw2DCommand::Kind order[] = {Draw2DCommand::Kind::Disc, Draw2DCommand::Kind::Line,
                                         Draw2DCommand::Kind::RoundedRect, Draw2DCommand::Kind::Text};
    // Layer 0 comes first with the disc before the line, then layer 5 with the rectangle before
    // the text, each pair in the order it was queued.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(taken[i].kind, order[i]) << "stable by layer, " << i;
    EXPECT_TRUE(Draw2D::pending().empty());
}

TEST_F(EffectsTest, PngRoundTripAndHeadlessCapture) {
    RgbImage img;
    img.width = 3;
    img.height = 2;
    // Three bytes a pixel, row by row from the top: 3 * 2 * 3 = 18 bytes. Pixel (2, 0) starts at
    // byte 6, which is the blue one checked below. Unequal sides and distinct pixels would show up
    // swapped rows or channels.
    img.pixels = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 40, 50, 60, 70, 80, 90};
    auto back = decodePng(encodePng(img));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixels, img.pixels);
    EXPECT_EQ(back->at(2, 0), Color32(0, 0, 255));

    Screen::setSize(64, 32);
    // Without a real backend the capture still takes the Screen's size, and its pixels are black.
    RgbImage shot = ScreenCapture::capture();
    EXPECT_EQ(shot.width, 64);
    EXPECT_EQ(shot.height, 32);
    EXPECT_EQ(shot.at(10, 10), Color32(0, 0, 0));
}

TEST_F(EffectsTest, PngWriteFailsCleanlyWhereNoFileCanGo) {
    RgbImage img{2, 2, std::vector<std::uint8_t>(12, 128)};
    std::string ok = h.dataDir() + "/shot.png";
    EXPECT_TRUE(writePng(ok, img));
    EXPECT_TRUE(std::filesystem::exists(ok));
    // No temporary file may be left beside a finished image.
    EXPECT_FALSE(std::filesystem::exists(ok + ".tmp"));
    // The parent folders don't exist, and writePng() is expected to fail rather than create them.
    std::string bad = h.dataDir() + "/missing/dir/shot.png";
    EXPECT_FALSE(writePng(bad, img));
    EXPECT_TRUE(h.log().contains("cannot write"));
    EXPECT_FALSE(writePng(ok, RgbImage{})) << "an empty image is refused";
}

}  // namespace
