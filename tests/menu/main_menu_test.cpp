#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/render/camera/camera.hpp"
#include "engine/services/services.hpp"
#include "engine/storage/storage.hpp"
#include "shell/menu/manager_main_menu.hpp"
#include "shell/menu/menu.hpp"
#include "shell/menu/move_box_game_menu.hpp"
#include "shell/user.hpp"
#include "tests/harness/harness.hpp"

using namespace sextet;
using namespace sextet::menu;
using namespace sextet::test;

namespace {

// A stand-in game scene: it only exists so play has somewhere to go.
void registerStandIns() {
    SceneManager::registerScene("Game_Tollamo", [](Scene&) { GameObject::create("TollamoRoot"); });
}

struct MainMenu : ::testing::Test {
    void SetUp() override {
        MoveBoxGameMenu::indexGameBox = 0;
        ManagerMainMenu::wasCheckLeaderboard = false;
        Leaderboard::resetForTests();
        Analytics::resetForTests();
        AdvertsForTests::reset();
        registerMainMenuScene();
        registerStandIns();
        boot();
    }
    void boot() {
        ASSERT_TRUE(h.loadScene("MainMenu"));
        h.step();
    }
    ManagerMainMenu& manager() { return *h.findComponent<ManagerMainMenu>(); }
    Transform& carousel() { return h.find("Carousel")->transform(); }
    // Screen pixels for a drag that moves the carousel by `units` of height.
    float pixelsFor(float units) {
        Camera* cam = Camera::main();
        float depth = glm::dot(carousel().position() - cam->transform().position(), cam->transform().forward());
        float a = cam->worldToScreenPoint({0, 0, cam->transform().position().z + depth}).y;
        float b = cam->worldToScreenPoint({0, 1, cam->transform().position().z + depth}).y;
        return units / 1.5f * (b - a);
    }
    void dragBy(float units) {
        float px = pixelsFor(units);
        h.drag({540, 300}, {540, 300 + px}, 10);
    }
    void settleAt(float y) {
        carousel().setPosition({0, y, 0});
        h.stepSeconds(4.0);
    }
    bool panelShown(const char* name) {
        GameObject* go = h.findAny(name);
        return go && go->activeInHierarchy();
    }
    Harness h;
};

TEST_F(MainMenu, FirstStartShowsThePopupUntilTheCarouselLeavesTheFirstGame) {
    EXPECT_TRUE(panelShown("panelPopup"));
    EXPECT_FALSE(panelShown("panelSettings"));
    EXPECT_FALSE(panelShown("panelGraphics"));
    settleAt(5);
    EXPECT_EQ(MoveBoxGameMenu::indexGameBox, 1);
    EXPECT_FALSE(panelShown("panelPopup"));
    EXPECT_EQ(Prefs::getInt("HasPlayed10"), 1);
    // A later start, even back on the first game, no longer shows it.
    Prefs::save();
    Prefs::reloadForTests();
    MoveBoxGameMenu::indexGameBox = 0;
    SceneManager::loadScene("MainMenu");
    h.step(2);
    EXPECT_FALSE(panelShown("panelPopup"));
}

TEST_F(MainMenu, DraggingPastTheTopClampsAndSelectsTheEmptyBox) {
    dragBy(20);
    dragBy(20);
    EXPECT_EQ(carousel().position(), Vec3(0, 30, 0));
    h.step(3);
    EXPECT_EQ(MoveBoxGameMenu::indexGameBox, 6);
    EXPECT_EQ(manager().nameGame->text, "");
    EXPECT_FALSE(panelShown("ButtonName"));
    dragBy(-45);
    EXPECT_EQ(carousel().position(), Vec3(0, 0, 0));
    h.step(3);
    EXPECT_TRUE(panelShown("ButtonName"));
    EXPECT_EQ(manager().nameGame->text, "Brakka");
}

TEST_F(MainMenu, ReleaseSnapsToTheNearerBoxAndTiesGoUp) {
    struct Case { float released, snapped; int index; };
    for (auto c : {Case{7.5f, 10, 2}, Case{7.4f, 5, 1}, Case{13, 15, 3}}) {
        settleAt(c.released);
        EXPECT_NEAR(carousel().position().y, c.snapped, 0.01f) << c.released;
        EXPECT_EQ(MoveBoxGameMenu::indexGameBox, c.index) << c.released;
        // The selected box comes to the front; the others are parked behind.
        GameObject* selected = h.find("BoxGame_" + std::to_string(c.index));
        EXPECT_NEAR(selected->transform().position().z, 0.0f, 0.05f);
        EXPECT_NEAR(h.find("BoxGame_0")->transform().position().z, 4.0f, 1e-4f);
    }
}

TEST_F(MainMenu, PlayLogsTheEventAndOpensTheGameThenTheMenuReopensOnIt) {
    h.stepUntil([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));   // the analytics answer is on its own thread
        return Analytics::instance().collectionEnabled();
    });
    settleAt(5);
    manager().buttonPlay();
    h.step();
    EXPECT_EQ(h.sceneName(), "Game_Tollamo");
    Analytics::instance().flush();
    std::ifstream events(dataFolder() + "/analytics.jsonl");
    std::string all((std::istreambuf_iterator<char>(events)), {});
    EXPECT_NE(all.find("game_Tollamo"), std::string::npos);
    EXPECT_NE(all.find("start_Tollamo"), std::string::npos);

    SceneManager::loadScene("MainMenu");
    h.step(2);
    EXPECT_EQ(carousel().position().y, 5.0f);
    EXPECT_EQ(manager().nameGame->text, "Tollamo");
}

TEST_F(MainMenu, PlayingAGameThatIsNotBuiltLogsAndStays) {
    settleAt(10);   // Vindrel
    manager().buttonPlay();
    h.step();
    EXPECT_EQ(h.sceneName(), "MainMenu");
    EXPECT_TRUE(h.log().contains("Game_Vindrel"));
}

TEST_F(MainMenu, TwoEscapeReleasesQuitOnlyWithinTheWindow) {
    struct Case { int framesBetween; bool quits; };
    for (auto c : {Case{24, false}, Case{12, true}}) {   // 0.4 s and 0.2 s at 60 frames per second
        Application::clearQuitRequest();
        h.step(30);   // let any earlier reset run out
        h.key(Key::Escape);
        h.step(c.framesBetween - 2);
        h.key(Key::Escape);
        EXPECT_EQ(Application::quitRequested(), c.quits) << c.framesBetween;
    }
}

TEST_F(MainMenu, VolumeButtonTwiceRestoresLabelAndValueAndSavesEachTime) {
    auto storedVolume = [] {
        auto rec = readRecordFile(User::PATH_TO_SAVE(), "SXUP");
        return rec ? rec->fields.value("volume", true) : true;
    };
    ManagerMainMenu& m = manager();
    EXPECT_EQ(m.volumeText->text, "Volume On");
    m.ButtonVolume();
    EXPECT_EQ(m.volumeText->text, "Volume Off");
    EXPECT_FALSE(User::Instance().volume);
    EXPECT_FALSE(storedVolume());
    m.ButtonVolume();
    EXPECT_EQ(m.volumeText->text, "Volume On");
    EXPECT_TRUE(User::Instance().volume);
    EXPECT_TRUE(storedVolume());
}

TEST_F(MainMenu, GraphicsButtonsSetSaveAndColourTheChoice) {
    ManagerMainMenu& m = manager();
    m.PanelSettings();
    m.PanelGraphics();
    ASSERT_EQ(m.buttonGraphics.size(), 3u);
    GameObject* medium = h.find("ButtonMedium");
    ui::EventSystem::setSelectedGameObject(medium);
    m.GraphicButton();
    EXPECT_EQ(User::Instance().graphicSettings, GraphicSettings::Medium);
    auto textColor = [&](const char* button) {
        return h.find(button)->transform().find("Text")->gameObject().getComponent<ui::Text>()->color;
    };
    EXPECT_EQ(textColor("ButtonMedium"), Color::yellow());
    EXPECT_EQ(textColor("ButtonHigh"), Color(0, 1, 1, 1));
    User::Instance().graphicSettings = GraphicSettings::High;
    User::Instance().loadUser();
    EXPECT_EQ(User::Instance().graphicSettings, GraphicSettings::Medium);   // it was saved
}

TEST_F(MainMenu, ConsentSliderDecidesWhatTheNetworksAreTold) {
    ManagerMainMenu& m = manager();
    m.ButtonPopup();
    EXPECT_EQ(m.sliderAccept->value(), 0.0f);
    m.sliderAccept->setValue(1);
    m.ButtonAccept();
    EXPECT_TRUE(User::Instance().acceptPrivacy);
    EXPECT_TRUE(AuroraNetwork::hasUserConsent());
    EXPECT_EQ(BorealNetwork::consent(), "1");
    EXPECT_TRUE(BorealNetwork::consentRequired());
    EXPECT_EQ(CobaltNetwork::consentStatus(), ConsentStatus::Accepted);
    EXPECT_TRUE(DoradoNetwork::userConsent());
    EXPECT_FALSE(panelShown("panelPopup"));
    m.ButtonPopup();
    EXPECT_EQ(m.sliderAccept->value(), 1.0f);
    m.sliderAccept->setValue(0);
    m.ButtonAccept();
    EXPECT_FALSE(User::Instance().acceptPrivacy);
    EXPECT_EQ(BorealNetwork::consent(), "0");
    EXPECT_FALSE(BorealNetwork::consentRequired());
    EXPECT_EQ(CobaltNetwork::consentStatus(), ConsentStatus::Denied);
}

TEST_F(MainMenu, LeaderboardStartsOncePerProcess) {
    EXPECT_TRUE(ManagerMainMenu::wasCheckLeaderboard);
    h.step(3);
    EXPECT_TRUE(Leaderboard::instance().isSignedIn());
    Leaderboard::resetForTests();
    SceneManager::loadScene("MainMenu");
    h.step(3);
    EXPECT_FALSE(Leaderboard::instance().isInitialized());   // not started a second time
}

TEST_F(MainMenu, BonusLabelShowsTheMultiplierAboveOne) {
    EXPECT_EQ(manager().bonusText->text, "");
    User::Instance().bonusPoint = 3;
    h.step();
    EXPECT_EQ(manager().bonusText->text, "Bonus Score: 3");
}

// The menu counts frames over half-second periods, so its measured rate is always even: a
// device at 18 frames per second measures 18 and drops to Medium, one at 20 keeps High.
TEST(MainMenuFrameRate, SlowRateDropsGraphicsForThisProcessOnly) {
    struct Case { double fps; bool drops; };
    for (auto c : {Case{18, true}, Case{20.5, false}}) {
        HarnessOptions slow;
        slow.frameTime = 1.0 / c.fps;
        Harness h(slow);
        MoveBoxGameMenu::indexGameBox = 0;
        registerMainMenuScene();
        User::Instance().saveUser();   // a stored profile with High graphics
        ASSERT_TRUE(h.loadScene("MainMenu"));
        h.stepSeconds(1.0);
        EXPECT_EQ(User::Instance().graphicSettings, GraphicSettings::High);
        h.stepSeconds(1.5);
        EXPECT_EQ(User::Instance().graphicSettings, c.drops ? GraphicSettings::Medium : GraphicSettings::High) << c.fps;
        User::Instance().loadUser();
        EXPECT_EQ(User::Instance().graphicSettings, GraphicSettings::High);   // never saved
    }
}

}  // namespace
