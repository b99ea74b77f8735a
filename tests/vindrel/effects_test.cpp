// The feel of a run through the scene: slow motion and the zoom at a level-up, the camera's
// roll per wall, the combo label, the palettes per level count, the screen wave, the shakes.
#include <set>

#include "engine/physics3d/physics3d.hpp"
#include "engine/camera/camera.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/texture.hpp"
#include "games/vindrel/camera_rig.hpp"
#include "games/vindrel/look.hpp"
#include "games/vindrel/shaker.hpp"
#include "games/vindrel/shockwave.hpp"
#include "games/vindrel/slow_motion.hpp"
#include "games/vindrel/streak_manager.hpp"
#include "tests/vindrel/vindrel_fixture.hpp"

namespace sextet::vindrel::test {
namespace {

using namespace events;

// Plays the booted game scene and checks the effects that follow from its events, such as a
// level-up, a wall change or the end of a run. Each test calls boot() first, because the camera
// and the effect components are looked up in that scene, and starts the run before taking items.
// Effects are then followed by stepping frames. Slow motion is measured on the real clock, since
// game time runs at a tenth of its speed meanwhile.
Camera& camera() { return *Camera::main(); }

TEST_F(VindrelTest, ALevelUpSlowsTimeInRealSecondsZoomsThenShakes) {
    boot();
    startQuiet();
    const float fov = camera().fieldOfView;
    auto* shaker = Shaker::instance();
    ASSERT_NE(shaker, nullptr);
    for (int i = 0; i <= gm().Levels[0].PointsNeeded; ++i) takeItem();
    ASSERT_EQ(gm().CurrentLevel(), 2);
    const float realStart = Time::realtimeSinceStartup();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f);
    h().step(30);   // half a real second
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f);
    EXPECT_GT(camera().fieldOfView, fov + 20);   // zooming out towards 160
    EXPECT_TRUE(h().findComponent<CameraController>()->inZoom);
    ASSERT_TRUE(h().stepUntil([] { return Time::timeScale() == 1.0f; }, 400));
    EXPECT_NEAR(Time::realtimeSinceStartup() - realStart, 2.0f, 0.05f);
    // The view is back before the new speed bites (it was still zoomed out past 130 degrees).
    EXPECT_NEAR(camera().fieldOfView, fov, 2.0f);
    EXPECT_TRUE(shaker->shaking());   // the end-of-slow-motion preset
    h().stepSeconds(1.5);
    EXPECT_NEAR(camera().fieldOfView, fov, 1.0f);
    EXPECT_FALSE(shaker->shaking());
}

TEST_F(VindrelTest, TheCameraRollsToTheWallAfterItsPause) {
    boot();
    startQuiet();
    Transform& rig = h().findComponent<CameraController>()->transform();
    struct Case {
        LevelSides side;
        float roll;
    };
    const Case cases[] = {{LevelSides::Up, 180}, {LevelSides::Left, 270}, {LevelSides::Right, 90}, {LevelSides::Down, 0}};
    for (const Case& c : cases) {
        const float before = rig.eulerAngles().z;
        changer().Change(c.side, false, false);
        h().step(2);   // within the 0.05 s pause
        EXPECT_NEAR(rig.eulerAngles().z, before, 0.01f) << sideName(c.side);
        h().stepSeconds(2.0);
        EXPECT_NEAR(std::fmod(rig.eulerAngles().z + 360.0f, 360.0f), c.roll, 1.0f) << sideName(c.side);
    }
}

TEST_F(VindrelTest, ComboLabelShowsOnTheThirdQuickItem) {
    boot();
    startQuiet();
    auto* streak = h().findComponent<StreakManager>();
    ASSERT_NE(streak, nullptr);
    Animator& anim = *streak->Anim;
    struct Step {
        float wait;
        bool show;
        const char* text;
    };
    const Step steps[] = {{0.0f, false, nullptr}, {0.3f, false, nullptr}, {0.3f, true, "COMBO x2"}, {0.2f, true, "COMBO x3"}};
    for (const Step& s : steps) {
        h().stepSeconds(s.wait);
        takeItem();
        EXPECT_EQ(anim.getBool("show"), s.show) << s.wait;
        if (s.text) { EXPECT_EQ(streak->ComboText->text, s.text); }
    }
    h().step();
    EXPECT_EQ(anim.currentStateName(), "Pum");   // the fourth pulses
    h().stepSeconds(0.55);
    EXPECT_FALSE(anim.getBool("show"));
}

// Items come a holder or more apart (never closer than 0.54 s): taking each as it reaches
// the box makes the combo, holders without an item between do not end it, a missed item
// does, and a new run starts without one.
TEST_F(VindrelTest, TakingEveryItemInARowMakesACombo) {
    boot();
    startRun();
    auto* streak = h().findComponent<StreakManager>();
    ASSERT_NE(streak, nullptr);
    Animator& anim = *streak->Anim;
    box().gameObject().getComponent<BoxCollider>()->setEnabled(false);   // the blocks pass through
    // Steps until the next item reaches the box, then takes it as a pick-up does, or lets it go.
    auto nextItem = [&](bool take) {
        GameObject* item = nullptr;
        ASSERT_TRUE(h().stepUntil([&] {
            for (auto& r : om().PoolArray) {
                if (!r->gameObject().activeSelf()) continue;
                for (auto& v : r->AllObstacles)
                    if (v && v->gameObject().activeSelf() && v->cacheObject && v->cacheObject->activeSelf() &&
                        v->cacheObject->transform().position().z <= box().position().z)
                        item = v->cacheObject.get();
            }
            return item != nullptr;
        }, 60 * 30));
        if (take) takeItem();
        item->setActive(false);
    };
    struct Step {
        bool take, show;
        const char* text;
    };
    const Step steps[] = {{true, false, nullptr}, {true, false, nullptr}, {true, true, "COMBO x2"},
                          {true, true, "COMBO x3"}, {false, false, nullptr}, {true, false, nullptr}};
    for (const Step& s : steps) {
        nextItem(s.take);
        if (!s.take) continue;
        EXPECT_EQ(anim.getBool("show"), s.show) << streak->Combo;
        if (s.text) { EXPECT_EQ(streak->ComboText->text, s.text); }
    }
    EXPECT_EQ(streak->Combo, 0);   // the missed one ended it
    takeItem();
    takeItem();
    om().StartObstacles = false;
    gm().StartGame();   // straight into a new run: the old streak does not count
    takeItem();
    EXPECT_FALSE(anim.getBool("show"));
}

float luminance(const Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// In either quality every block shows bright edges (unlit, so nothing the quality turns off
// dims them) and faces shaded apart by its own texture, whatever the light; and no palette
// gives its blocks a colour near the box's (the teal blocks of levels 3-4 were).
TEST_F(VindrelTest, BlocksReadAtSpeedInEveryQuality) {
    for (bool low : {true, false}) {
        boot(GameMode::PickUp, [low] { stored::Quality.set(low ? 1 : 0); });
        ASSERT_EQ(gm().LowSettings, low);
        startQuiet();
        ObstacleRoot* root = om().SpawnOne();
        int parts = 0;
        for (auto& v : root->AllObstacles)
            for (auto* part : v->gameObject().getComponentsInChildren<ObstacleCollision>(true)) {
                ++parts;
                auto* body = part->getComponent<MeshRenderer>();
                Transform* edges = part->transform().find("Edges");
                ASSERT_TRUE(body && edges) << v->name();
                auto* frame = edges->gameObject().getComponent<MeshRenderer>();
                ASSERT_TRUE(frame && frame->mesh && !frame->mesh->vertices().empty());
                EXPECT_EQ(frame->sharedMaterial()->shading, Shading::Unlit);
                // The faces sample texels of different shades; low quality keeps them whole.
                const auto& tex = body->sharedMaterial()->mainTexture;
                ASSERT_TRUE(tex);
                EXPECT_FALSE(tex->mipmaps);
                std::set<int> shades;
                for (const MeshVertex& mv : body->mesh->vertices())
                    shades.insert(tex->getPixel(static_cast<int>(mv.uv.x * 6), 0).r);
                EXPECT_GE(shades.size(), 4u);
            }
        EXPECT_GT(parts, 10);
    }
    Stylish& style = *Stylish::instance();
    for (std::size_t i = 0; i < style.Palettes.size(); ++i) {
        style.ChangeStyle(static_cast<int>(i));
        const Color box = style.PlayerMat->color(), block = style.ObstaclesMat->color();
        const Color edge = style.ObstacleEdgesMat->color();
        EXPECT_GT(glm::length(Vec3(box.r - block.r, box.g - block.g, box.b - block.b)), 0.6f) << "palette " << i;
        EXPECT_GT(luminance(edge), luminance(block) + 0.25f) << "palette " << i;
    }
}

TEST_F(VindrelTest, APaletteForEveryLevelCount) {
    boot();
    auto* style = Stylish::instance();
    ASSERT_NE(style, nullptr);
    const int count = static_cast<int>(style->Palettes.size());
    int newLevels = 0;
    for (const auto& l : gm().Levels) newLevels += l.isNewLevel ? 1 : 0;
    EXPECT_GT(count, newLevels);   // the scene holds one per reachable count
    for (int id : {0, 1, count - 1, count, count + 3}) {
        style->ChangeStyle(id);
        EXPECT_EQ(style->applied, id % count) << id;
        const auto& p = style->Palettes[static_cast<std::size_t>(style->applied)];
        EXPECT_EQ(style->WallHorizontalMat->getColor("_Color"), p.WallHorizontal);
        EXPECT_EQ(style->ObstaclesMat->getColor("_RimColor"), p.Obstacles);
        EXPECT_EQ(style->PlayerMat->getColor("_RimColor"), p.PlayerRimColor);
    }
}

TEST_F(VindrelTest, EveryNewLevelTakesTheNextPaletteAndARunStartsAtTheFirst) {
    boot();
    startQuiet();
    auto* style = Stylish::instance();
    int expected = 0;
    for (std::size_t i = 1; i < gm().Levels.size(); ++i) {
        while (gm().CurrentLevel() <= static_cast<int>(i)) takeItem();
        if (gm().Levels[i].isNewLevel) ++expected;
        EXPECT_EQ(gm().CurrentCompleteLevel, expected);
        EXPECT_EQ(style->applied, expected % static_cast<int>(style->Palettes.size()));
    }
    gm().GameOver();
    om().StartObstacles = false;
    gm().StartGame();
    EXPECT_EQ(style->applied, 0);
}

TEST_F(VindrelTest, TheScreenWavesPlayAndLeaveNothingDrawn) {
    boot();
    startQuiet();
    auto* wave = Shockwave::instance();
    ASSERT_NE(wave, nullptr);
    EXPECT_FALSE(wave->m_Image->enabled());
    takeItem();
    EXPECT_EQ(wave->Anim->currentStateName(), "middle");
    EXPECT_TRUE(wave->m_Image->enabled());
    EXPECT_NE(wave->m_Image->texture, 0u);   // the vignette
    h().stepSeconds(1.0);
    EXPECT_FALSE(wave->m_Image->enabled());
    gm().GameOver();
    EXPECT_EQ(wave->Anim->currentStateName(), "full");
    EXPECT_EQ(wave->m_Image->color, Color::white());
    EXPECT_EQ(wave->m_Image->texture, 0u);   // a plain fill
}

TEST_F(VindrelTest, ShakesRestoreThePoseAndAMissingPresetIsSkipped) {
    boot();
    auto* shaker = Shaker::instance();
    Transform& t = shaker->ShakeObject->transform();
    const Vec3 origin = t.localPosition();
    shaker->Do(1);
    h().step();
    EXPECT_NE(t.localPosition(), origin);
    ASSERT_TRUE(h().stepUntil([&] { return !shaker->shaking(); }, 200));
    EXPECT_EQ(t.localPosition(), origin);
    shaker->Do(99);
    shaker->Do(-1);
    EXPECT_FALSE(shaker->shaking());
    int lines = 0;
    for (const LogLine& l : h().log().lines()) lines += l.text.find("no shake preset") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(VindrelTest, TheInvertedCameraFlipsTheView) {
    boot();
    Camera& cam = camera();
    const Vec3 ahead = cam.transform().position() + cam.transform().forward() * 20.0f + cam.transform().up() * 3.0f;
    const float upright = cam.worldToScreenPoint(ahead).y;
    auto& invert = cam.gameObject().addComponent<InvertCamera>();
    h().step();
    EXPECT_NEAR(cam.worldToScreenPoint(ahead).y, static_cast<float>(Screen::height()) - upright, 1.0f);
    invert.setEnabled(false);
    EXPECT_FALSE(cam.hasCustomProjection());
}

TEST_F(VindrelTest, ResultsOnAnEmptyStoreAndWithABonus) {
    boot(GameMode::PickUp, [] {
        User::Instance().bonusPoint = 3;
        User::Instance().saveUser();
    });
    EXPECT_EQ(screen().BestScoreText->text, "BEST SCORE: 0");
    EXPECT_EQ(screen().LastScoreText->text, "LAST SCORE: 0");
    startQuiet();
    for (int i = 0; i < 5; ++i) takeItem();
    EXPECT_EQ(screen().ScoreText->text, "15");
    gm().GameOver();
    ASSERT_TRUE(waitForResults());
    EXPECT_EQ(screen().GameOverScoreText->text, "SCORE: 5");
    EXPECT_EQ(screen().BestScoreText->text, "BEST SCORE: 5");
    EXPECT_EQ(User::Instance().highScoreVindrel, 5);
}

}  // namespace
}  // namespace sextet::vindrel::test

namespace sextet::vindrel::test {
namespace {

TEST_F(VindrelTest, PauseHoldsTheRunAndASlowMotionEndingMeanwhileResumesAtFullSpeed) {
    boot();
    startQuiet();
    tapWidget("ButtonPause");
    EXPECT_TRUE(gm().isPause);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(h().findAny("PauseWindow")->activeSelf());
    EXPECT_TRUE(gm().LowSettings);
    tapWidget("ButtonQualityToggle");   // the first press changes the setting in force
    EXPECT_FALSE(gm().LowSettings);
    EXPECT_EQ(stored::Quality.get(), 0);
    tapWidget("ButtonResume");
    EXPECT_FALSE(gm().isPause);
    EXPECT_EQ(Time::timeScale(), 1.0f);

    for (int i = 0; i <= gm().Levels[0].PointsNeeded; ++i) takeItem();   // a level-up: 0.1 for 2 real s
    h().key(Key::Tab);
    EXPECT_TRUE(gm().isPause);
    for (int i = 0; i < 180; ++i) h().step();   // three real seconds, paused
    EXPECT_EQ(Time::timeScale(), 0.0f);
    h().key(Key::Tab);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

// P, which a pad's Start sends, pauses and resumes a run as Tab does.
TEST_F(VindrelTest, PPausesAndResumesARunAsTabDoes) {
    boot();
    startQuiet();
    h().key(Key::P);
    EXPECT_TRUE(gm().isPause);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(h().findAny("PauseWindow")->activeSelf());
    h().key(Key::P);
    EXPECT_FALSE(gm().isPause);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(h().findAny("PauseWindow")->activeSelf());
}

}  // namespace
}  // namespace sextet::vindrel::test
