// Points, pools and levels in the scene: collecting and its rest, the idle collect, clearing a
// level, the progress bar and the screen's labels, tabs and way back.
#include "engine/services/services.hpp"
#include "games/tollamo/collect_menu.hpp"
#include "games/tollamo/number_text_effect.hpp"
#include "tests/tollamo/tollamo_fixture.hpp"

namespace sextet::tollamo::test {
namespace {

using Points = TollamoTest;

// Number(v, e) is v times a thousand to the power e. Its string ends in a bare space at e = 0, in
// "k" at 1 and in "m" at 2, so a plain eight is expected as "8 ".
std::string text(const Number& n) { return std::string(n.numberString()); }

TEST_F(Points, CollectEmptiesThePoolRestsAndCountsUp) {
    // With the last flag false the points go to the Collect button's pool; the idle tests below
    // pass true, which fills the idle pool instead.
    points().AddPoints(Number(8, 0), true, false);
    points().Collect(false);
    EXPECT_EQ(text(points().points), "8 ");
    EXPECT_TRUE(points().collectPointsPool.isZero());
    EXPECT_FALSE(points().canCollect);
    ui::Text& plus = *NumberTextEffect::instance()->plusTextEffect;
    h().step();
    EXPECT_EQ(plus.text.front(), '+');
    // At 60 frames a second each 0.035 s step takes three frames, 0.05 s, so the fifteen end after
    // 0.75 s, within this second.
    h().stepSeconds(1.0);   // fifteen steps of 0.035 s, each rounded up to whole frames
    EXPECT_EQ(plus.text, "+8 ");
    points().AddPoints(Number(4, 0), true, false);
    // This call falls in the five-second rest, so the 4 stay in the pool until the last Collect
    // pays them: 8 + 4 = 12.
    points().Collect(false);
    EXPECT_EQ(text(points().points), "8 ") << "resting";
    h().stepSeconds(5);
    EXPECT_TRUE(points().canCollect);
    h().step();
    EXPECT_TRUE(GUIEngine::instance()->collectButton->interactable);
    points().Collect(false);
    EXPECT_EQ(text(points().points), "12 ");
}

TEST_F(Points, AnIdleCollectWithinTheRestPaysNothing) {
    points().AddPoints(Number(100, 0), true, true);
    // The points are in the idle pool, so this pays nothing, yet it still starts the rest that
    // refuses the idle collect after it.
    points().Collect(false);
    points().CollectIdleMenu(false);
    EXPECT_TRUE(points().points.isZero());
    EXPECT_EQ(text(points().idlePointsPool), "100 ");
    h().stepSeconds(5.1);
    // The true flag doubles the pay: 100 in the pool become 200.
    points().CollectIdleMenu(true);
    EXPECT_EQ(text(points().points), "200 ");
    EXPECT_TRUE(points().idlePointsPool.isZero());
    EXPECT_TRUE(points().canCollect) << "the idle collect does not rest the button";
}

// The rule stands (the dialog collects nothing while the Collect button rests), but the dialog
// says so: its Collect shows the rest and the time left, and nothing closes it unpaid.
TEST_F(Points, TheDialogsCollectRestsWithTheButtonAndNeverClosesHavingPaidNothing) {
    points().AddPoints(Number(100, 0), true, true);
    points().startCollectMenu->setActive(true);
    CollectMenu& dialog = *CollectMenu::instance();
    points().Collect(false);
    h().step();
    EXPECT_FALSE(dialog.collectButton->interactable);
    EXPECT_EQ(dialog.collectLabel->text, "Collect in 5 s");
    h().tap(ui::rectOf(dialog.collectButton->gameObject()).screenCenter());
    // A direct call bypasses the button's interactable state, so OnCollect itself has to refuse
    // during the rest.
    dialog.OnCollect();   // as the C key does
    EXPECT_TRUE(dialog.gameObject().activeSelf()) << "open, with its pool";
    EXPECT_EQ(text(points().idlePointsPool), "100 ");
    // The label rounds the time left up: just under 5 s read as 5 before, and a little under 2 s
    // reads as 2 now.
    h().stepSeconds(3.05);
    EXPECT_EQ(dialog.collectLabel->text, "Collect in 2 s");
    h().stepSeconds(2);
    EXPECT_TRUE(dialog.collectButton->interactable);
    EXPECT_EQ(dialog.collectLabel->text, "Collect");
    h().tap(ui::rectOf(dialog.collectButton->gameObject()).screenCenter());
    EXPECT_EQ(text(points().points), "100 ");
    EXPECT_FALSE(dialog.gameObject().activeSelf());
}

TEST_F(Points, ClearingLevelOneSpawnsTheNextBatchRaisesTheLevelAndReportsIt) {
    settle();
    Leaderboard::resetForTests();
    // Loops over a copy, because broken circles leave the list, and a removal during a loop over
    // the list itself would invalidate the loop. The hit of 1000 pays only what each circle held:
    // 2 x 5 = 10.
    for (HitCircle* c : std::vector<HitCircle*>(circles().circles)) c->TakeDamage(Number(1, 1));
    EXPECT_EQ(text(points().collectPointsPool), "10 ");
    h().step();
    EXPECT_EQ(levels().level, 2);
    EXPECT_EQ(circles().circles.size(), 12u);
    const auto& reports = Leaderboard::instance().reports();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().score, 2);
    EXPECT_EQ(reports.back().leaderboardId, ServiceConfig::get().leaderboardId("Tollamo"));
    settle();
    // 5 x 1.5 = 7.5, rounded to 8. Twelve such circles hold 96 against the first batch's 10, so
    // the share left is far above one.
    EXPECT_EQ(text(circles().circles[0]->value), "8 ");
    // The new batch is still measured against the old total: the bar stays empty.
    EXPECT_GT(levels().levelCompletionLerperNumber.value, 1.0f);
    EXPECT_NEAR(GUIEngine::instance()->levelFillBar->transform().localScale().x, 0.0f, 0.05f);
}

TEST_F(Points, AProgressOfNotANumberLeavesTheBarAsItWas) {
    settle();
    Transform& bar = GUIEngine::instance()->levelFillBar->transform();
    bar.setLocalScale({0.37f, 1, 1});
    // With the total below also set to zero, the progress is 0 / 0, which is not a number; the bar
    // keeps its 0.37 only if that result is not written to it.
    for (HitCircle* c : circles().circles) c->value = Number(0, 0);
    levels().totalCircleValue = Number(0, 0);
    h().step(3);
    EXPECT_FLOAT_EQ(bar.localScale().x, 0.37f);
}

TEST_F(Points, TheBarFillsAsTheBatchBreaks) {
    settle();
    // Breaks one of the two circles, so 5 of 10 remain. The other has to stay, or the batch would
    // be cleared and a new one spawned.
    circles().circles[0]->TakeDamage(Number(1, 1));
    h().stepSeconds(3);
    EXPECT_NEAR(GUIEngine::instance()->levelFillBar->transform().localScale().x, 0.5f, 0.02f);
}

TEST_F(Points, LabelsShowLevelPointsAndPool) {
    points().points = Number(1.5f, 1);
    points().AddPoints(Number(20.3f, 2), true, false);
    h().step();
    GUIEngine& gui = *GUIEngine::instance();
    EXPECT_EQ(gui.levelText->text, "Level 1");
    EXPECT_EQ(gui.pointsText->text, "1.50k");
    EXPECT_EQ(gui.collectorPoolText->text, "Pool  20.3m");
}

TEST_F(Points, TabsSwitchPanelsAndTheThirdLeadsToTheMenu) {
    // An empty scene is enough to arrive in; a menu registered earlier in the same process is
    // kept.
    if (!SceneManager::isRegistered("MainMenu")) SceneManager::registerScene("MainMenu", [](Scene&) {});
    GUIEngine& gui = *GUIEngine::instance();
    gui.Activate_Powerups_Menu();
    EXPECT_FALSE(gui.Menus_Objects[0]->activeSelf());
    EXPECT_TRUE(gui.Menus_Objects[1]->activeSelf());
    EXPECT_EQ(gui.powerupsMenuButton->color, gui.ActiveColor);
    gui.Activate_Upgrade_Menu();
    EXPECT_TRUE(gui.Menus_Objects[0]->activeSelf());
    gui.Activate_Settings_Menu();
    h().step();
    EXPECT_EQ(h().sceneName(), "MainMenu");
}

TEST_F(Points, TheBackKeyLeadsToTheMenu) {
    if (!SceneManager::isRegistered("MainMenu")) SceneManager::registerScene("MainMenu", [](Scene&) {});
    h().key(Key::Escape);
    h().step();
    EXPECT_EQ(h().sceneName(), "MainMenu");
}

}  // namespace
}  // namespace sextet::tollamo::test
