// What makes a hit and a bonus readable: the light and swell of a hit, the knocks pitched by
// what is left and their budget, the sounds of an upgrade and of the end, the music loop, the
// bonus timers under the score and what the next level does.
#include <string>

#include "engine/audio/audio.hpp"
#include "engine/ui/ui.hpp"
#include "games/brakka/bonus_hud.hpp"
#include "games/brakka/box_feedback.hpp"
#include "games/brakka/brakka_sounds.hpp"
#include "tests/brakka/brakka_fixture.hpp"

namespace sextet::brakka::test {
namespace {

using Feel = BrakkaTest;

int sounding(const std::string& part) {
    int n = 0;
    for (const auto& v : Audio::voices()) n += v.clip.find(part) != std::string::npos ? 1 : 0;
    return n;
}

TEST_F(Feel, AHitLightsTheBoxAndSwellsItForAMoment) {
    boot();
    play();
    quietRun();
    BoxScript& box = placeBox({player()->transform().position().x, 0.5f, 6}, 1000);
    auto* feedback = box.getComponent<BoxFeedback>();
    ASSERT_NE(feedback, nullptr);
    Transform& body = box.rendererMain->transform();
    const Vec3 rest = body.localScale();
    ASSERT_TRUE(h().stepUntil([&] { return box.pointNumber < 1000; }, 120)) << "a ball reached it";
    h().step();
    EXPECT_EQ(box.rendererMain->sharedMaterial(), feedback->flash) << "lit";
    EXPECT_GT(body.localScale().x, rest.x) << "swollen";
    // Left alone it settles back (the turret gone, no more hits).
    Object::destroy(player()->gameObject());
    h().stepSeconds(0.3);
    EXPECT_EQ(box.rendererMain->sharedMaterial(), box.bandMaterial());
    EXPECT_FLOAT_EQ(body.localScale().x, rest.x);
}

TEST(BrakkaSoundRules, AHitsPitchRisesAsTheBoxNearsBreaking) {
    struct Case {
        std::int64_t value, power;
        int pitch;
    };
    const Case cases[] = {{0, 5, 0}, {-4, 5, 0}, {5, 5, 1}, {6, 5, 2}, {15, 5, 2}, {20, 5, 3}, {5000, 5, 7}};
    for (const auto& c : cases) EXPECT_EQ(BrakkaSounds::pitchFor(c.value, c.power), c.pitch) << c.value;
    EXPECT_TRUE(BrakkaSounds::shotClicks(0.4f));
    EXPECT_FALSE(BrakkaSounds::shotClicks(0.15f)) << "at high fire rates the knocks carry the sound";
}

// A turret firing every frame with five barrels: it knocks, the shot click is gone, and the
// field's sound starts keep within their budget however many hits and breaks ask for one.
TEST_F(Feel, AFastTurretKnocksWithinABudgetAndNoLongerClicks) {
    SavedProgress::Instance().speedLevel = 40;
    SavedProgress::Instance().powerLevel = 3;
    SavedProgress::Instance().countShotPlayer = 5;
    boot();
    play();
    holdRows();
    clearLane();
    for (int column = 0; column < 4; ++column) placeBox({column - 0.5f, 0.5f, 4}, 1000000);
    int knocks = 0, clicks = 0;
    for (int i = 0; i < 120; ++i) {
        h().step();
        knocks += sounding("blip");
        clicks += sounding("click");
    }
    EXPECT_GT(knocks, 0) << "hits knock";
    EXPECT_EQ(clicks, 0);
    h().stepSeconds(2);   // the budget fills up again
    int granted = 0;
    for (int i = 0; i < 100; ++i) granted += BrakkaSounds::spend() ? 1 : 0;
    EXPECT_EQ(granted, static_cast<int>(BrakkaSounds::kStartsPerSecond)) << "at once, no more than a second's budget";
    h().stepSeconds(0.5);
    granted = 0;
    for (int i = 0; i < 100; ++i) granted += BrakkaSounds::spend() ? 1 : 0;
    EXPECT_NEAR(granted, BrakkaSounds::kStartsPerSecond / 2, 1.5);
}

TEST_F(Feel, AnUpgradeTheEndAndTheMusicSound) {
    for (bool volume : {true, false}) {
        SetUp();
        User::Instance().volume = volume;
        SavedProgress::Instance().overallScore = 100;
        SavedProgress::Instance().saveUser();
        boot();
        h().step();
        EXPECT_EQ(sounding("music") > 0, volume) << "the loop plays with the profile's volume";
        tapWidget("buttonUpgrade");
        tapWidget("buttonSpeedUpGO");
        EXPECT_EQ(sounding("chime") > 0, volume);
        tapWidget("ExitUpgradeButton");
        play();
        GameManager::isGameOver = true;
        h().step(2);
        EXPECT_EQ(sounding("explosion") > 0, volume);
    }
}

// The running bonus shows bright with its bar shrinking; the ones waiting behind it dimmed, in
// their order; none shows when none runs.
TEST_F(Feel, BonusTimersShowTheRunningOneAndTheQueue) {
    boot();
    play();
    quietRun();
    BonusHud* hud = h().findComponent<BonusHud>();
    ASSERT_NE(hud, nullptr);
    auto showing = [&](int i) { return hud->slots[static_cast<std::size_t>(i)].root->activeSelf(); };
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(showing(i));
    BonusManager::INSTANCE()->setBonusDamageBall();
    BonusManager::INSTANCE()->setBonusSlow();
    h().step();
    EXPECT_TRUE(showing(1));
    EXPECT_TRUE(showing(2));
    EXPECT_FALSE(showing(0));
    const auto& quad = hud->slots[1];
    const auto& slow = hud->slots[2];
    EXPECT_GT(quad.icon->color.a, slow.icon->color.a) << "the running one is bright";
    EXPECT_LT(ui::rectOf(*quad.root).anchoredPosition.x, ui::rectOf(*slow.root).anchoredPosition.x);
    const float full = quad.bar->fillAmount;
    h().stepSeconds(2);
    EXPECT_LT(quad.bar->fillAmount, full - 0.3f) << "its bar shrinks with its time";
    EXPECT_FLOAT_EQ(slow.bar->fillAmount, 1) << "the waiting one keeps its time";
    h().stepSeconds(3.2);
    EXPECT_FALSE(showing(1));
    EXPECT_GT(slow.icon->color.a, 0.9f) << "now the slow one runs";
}

TEST_F(Feel, ThePickUpGemIsNoBoxColour) {
    boot();
    play();
    quietRun();
    GameObject& gem = placeBonus({0.5f, 0.5f, 12});
    h().step();
    const Color gemColour = gem.transform().find("Model/Gem")->gameObject().getComponent<MeshRenderer>()->sharedMaterial()->color();
    BoxScript& box = placeBox({2.5f, 0.5f, 14}, 1);
    for (const auto& band : {box.c1, box.c2, box.c3, box.c4}) {
        const Color c = band->color();
        const float d = std::abs(c.r - gemColour.r) + std::abs(c.g - gemColour.g) + std::abs(c.b - gemColour.b);
        EXPECT_GT(d, 0.6f);
    }
}

TEST_F(Feel, TheUpgradePanelSaysWhatTheNextLevelDoes) {
    SavedProgress::Instance().speedLevel = 1;   // 0.4 s a shot
    SavedProgress::Instance().powerLevel = 7;
    SavedProgress::Instance().saveUser();
    boot();
    tapWidget("buttonUpgrade");
    EXPECT_EQ(manager().speedEffect->text, "2.5 -> 2.6 shots/s");
    EXPECT_EQ(manager().powerEffect->text, "7 -> 8 damage per ball");
    SavedProgress::Instance().speedLevel = 21;
    manager().Refresh();
    EXPECT_EQ(manager().speedEffect->text, "6.7 -> 18.8 shots/s");
    SavedProgress::Instance().speedLevel = 29;
    manager().Refresh();
    EXPECT_EQ(manager().speedEffect->text, "60.0 -> 60.0 shots/s") << "from level 29 on, a shot every frame";
}

}  // namespace
}  // namespace sextet::brakka::test
