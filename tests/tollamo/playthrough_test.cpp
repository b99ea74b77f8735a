// A visit as a player makes it: from the main menu's PLAY into the game, taps on circles, a
// purchase, the Collect button, and back to the menu, all through pointer input.
#include "engine/storage/prefs.hpp"
#include "engine/ui/ui.hpp"
#include "shell/menu/menu.hpp"
#include "shell/menu/move_box_game_menu.hpp"
#include "tests/tollamo/tollamo_fixture.hpp"

namespace sextet::tollamo::test {
namespace {

Vec2 centreOf(sextet::test::Harness& h, const std::string& path) {
    GameObject* go = h.find(path);
    EXPECT_NE(go, nullptr) << path;
    return go ? ui::rectOf(*go).screenCenter() : Vec2{0, 0};
}

TEST(TollamoPlaythrough, MenuPlayTapsAPurchaseAndBack) {
    sextet::test::Harness h;
    register_tollamo_scenes();
    menu::registerMainMenuScene();
    Prefs::setInt("HasPlayed10", 1);   // the consent card was answered on an earlier start
    menu::MoveBoxGameMenu::indexGameBox = menu::indexOfGame("Tollamo");
    ASSERT_TRUE(h.loadScene("MainMenu"));
    h.step(30);
    h.tap(centreOf(h, "ButtonPlay_" + std::to_string(menu::indexOfGame("Tollamo"))));
    h.step();
    ASSERT_EQ(h.sceneName(), "Game_Tollamo");

    CirclesManager& cm = *CirclesManager::instance();
    ASSERT_TRUE(h.stepUntil([&] {
        for (const HitCircle* c : cm.circles)
            if (c->isSpawning || c->startingValue.isZero()) return false;
        return !cm.circles.empty();
    }));
    // Tap the first circle until it breaks: each click is one tap of 1.
    HitCircle* target = cm.circles[0];
    const Vec2 at(Camera::main()->worldToScreenPoint(target->transform().position()));
    const size_t before = cm.circles.size();
    for (int i = 0; i < 5; ++i) h.tap(at);
    EXPECT_EQ(cm.circles.size(), before - 1);
    PointsManager& pm = *PointsManager::instance();
    EXPECT_EQ(std::string(pm.collectPointsPool.numberString()), "5 ");

    h.tap(centreOf(h, "Canvas/Column/CollectRow/CollectButton"));
    EXPECT_EQ(std::string(pm.points.numberString()), "5 ");

    // The free first ball, then the tap upgrade for 1 point.
    UpgradeMenu& menu = *UpgradeMenu::instance();
    ASSERT_GE(menu.buttons.size(), 2u);
    h.tap(ui::rectOf(menu.buttons[1]->gameObject()).screenCenter());
    EXPECT_EQ(LevelManager::instance()->ballLevels[0], 1);
    h.tap(ui::rectOf(menu.buttons[0]->gameObject()).screenCenter());
    EXPECT_EQ(TouchBreakerManager::instance()->level, 2);
    EXPECT_EQ(std::string(pm.points.numberString()), "4 ");
    h.step(60);
    EXPECT_TRUE(BallsContainer::instance()->balls[0]->active);

    EXPECT_EQ(Application::targetFrameRate, LevelManager::kTargetFrameRate);
    h.tap(centreOf(h, "Canvas/Column/Tabs/MenuTab"));
    h.step();
    EXPECT_EQ(h.sceneName(), "MainMenu");
    EXPECT_EQ(Application::targetFrameRate, -1) << "the game's frame-rate cap ends with its visit";
}

// A fresh profile: the privacy card first, then the game and its Power-ups tab by taps. The
// tab shows its two booster cards with their buttons and labels.
TEST(TollamoPlaythrough, ThePowerUpsTabOpenedByATapShowsItsCards) {
    sextet::test::Harness h;
    register_tollamo_scenes();
    menu::registerMainMenuScene();
    Prefs::setInt("HasPlayed10", 1);   // the consent card was answered on an earlier start
    menu::MoveBoxGameMenu::indexGameBox = menu::indexOfGame("Tollamo");
    ASSERT_TRUE(h.loadScene("MainMenu"));
    h.step(30);
    if (GameObject* accept = h.find("ButtonAccept"); accept && accept->activeInHierarchy()) {
        h.tap(ui::rectOf(*accept).screenCenter());
        h.step(30);
    }
  for (int visit = 0; visit < 2; ++visit) {
    h.tap(centreOf(h, "ButtonPlay_" + std::to_string(menu::indexOfGame("Tollamo"))));
    h.step();
    ASSERT_EQ(h.sceneName(), "Game_Tollamo");
    h.step(30);
    h.tap(centreOf(h, "Canvas/Column/Tabs/PowerUpsTab"));
    h.step(30);
    for (const char* card : {"TouchBooster", "PowerBooster"}) {
        const std::string path = std::string("Canvas/Column/PowerUpsMenuPanel/") + card;
        GameObject* go = h.find(path);
        ASSERT_NE(go, nullptr) << path;
        EXPECT_TRUE(go->activeInHierarchy()) << path;
        GameObject* boost = h.find(path + "/Boost");
        ASSERT_NE(boost, nullptr) << path;
        EXPECT_TRUE(boost->activeInHierarchy()) << path;
        const ui::RectTransform& r = ui::rectOf(*go);
        EXPECT_GT(r.screenRect().height, 50.0f) << path;
    }
    h.tap(centreOf(h, "Canvas/Column/Tabs/MenuTab"));
    h.step(30);
  }
}

}  // namespace
}  // namespace sextet::tollamo::test
