// Games put themselves on the carousel by registering; the menu takes titles, scenes, colours,
// previews and load hooks from there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/renderer.hpp"
#include "shell/menu/carousel_rules.hpp"
#include "shell/menu/manager_main_menu.hpp"
#include "shell/menu/menu.hpp"
#include "shell/menu/move_box_game_menu.hpp"
#include "shell/user.hpp"
#include "tests/harness/harness.hpp"

using namespace sextet;
using namespace sextet::menu;
using namespace sextet::test;

namespace {

// The list of games and indexGameBox are static and outlive a test, so they are reset here; games
// are cleared again afterwards to keep them out of later tests. The harness is a member, so it
// exists before SetUp runs and is new for each test.
struct GameRegistry : ::testing::Test {
    void SetUp() override {
        unregisterGamesForTests();
        MoveBoxGameMenu::indexGameBox = 0;
        registerMainMenuScene();
    }
    void TearDown() override { unregisterGamesForTests(); }
    Harness h;
};

TEST_F(GameRegistry, EachTitleGetsItsCarouselIndexWhateverTheOrderOfRegistration) {
    struct Case {
        const char* title;
        int index;
    };
    // Registered in the order the build finds the folders, not the carousel's.
    const Case cases[] = {{"Lintaro", 5}, {"Brakka", 0}, {"Numora", 4}, {"Dovrak", 3}, {"Vindrel", 2}, {"Tollamo", 1}};
    // The title alone decides the index that comes back, so the folder order of the build cannot
    // shuffle the carousel.
    for (const Case& c : cases) EXPECT_EQ(registerGame({.title = c.title}), c.index) << c.title;
    for (const Case& c : cases) {
        ASSERT_NE(registeredGame(c.index), nullptr);
        EXPECT_EQ(registeredGame(c.index)->title, c.title);
        EXPECT_EQ(sceneOfGame(c.index), std::string("Game_") + c.title) << "the default scene name";
        EXPECT_EQ(getNameGame(c.index), c.title);
    }
    // A title that is not among the known ones is refused with -1 and a log line that names it.
    EXPECT_EQ(registerGame({.title = "Solitaire"}), -1);
    EXPECT_TRUE(h.log().contains("no place for a game titled 'Solitaire'"));
    EXPECT_EQ(registeredGame(6), nullptr) << "the last box is no game";
}

TEST_F(GameRegistry, TheMenuUsesTheRegisteredSceneColourPreviewAndLoadHook) {
    std::vector<std::string> order;
    int previews = 0;
    // The scene name differs from the default "Game_Brakka", so arriving in it later proves that
    // the registered name was used.
    SceneManager::registerScene("Brakka_Entry", [](Scene&) { GameObject::create("BrakkaRoot"); });
    registerGame({.title = "Brakka",
                  .scene = "Brakka_Entry",
                  .color = Color(0, 0, 1, 1),
                  .preview = [&](Transform& area, Vec2 size) {
                      ++previews;
                      EXPECT_GT(size.x, 0);
                      GameObject::create("BrakkaPreview", &area);
                  },
                  .onMenuLoad = [&] {
                      // Runs after the profile is read: the stored best is already in memory.
                      order.push_back("brakka:" + std::to_string(User::Instance().hightScoreBrakka));
                  }});
    // 77 goes to the file and memory is then set to 0. The hook can only record "brakka:77" if the
    // menu has read the profile before calling it.
    User::Instance().hightScoreBrakka = 77;
    User::Instance().saveUser();
    User::Instance().hightScoreBrakka = 0;

    ASSERT_TRUE(h.loadScene("MainMenu"));
    h.step();
    EXPECT_EQ(order, (std::vector<std::string>{"brakka:77"}));
    EXPECT_EQ(previews, 1);
    EXPECT_NE(h.findAny("BrakkaPreview"), nullptr);
    auto* box = h.findAny("BoxGame_0")->getComponent<MeshRenderer>();
    EXPECT_EQ(box->sharedMaterial()->color(), Color(0, 0, 1, 1));
    // Box 1 has no registered game here and so no preview, which leaves its Video child in place.
    EXPECT_EQ(h.findAny("BoxGame_1")->transform().find("Video") != nullptr, true) << "others keep the video";

    h.findComponent<ManagerMainMenu>()->buttonPlay();
    h.step();
    EXPECT_EQ(h.sceneName(), "Brakka_Entry");

    // Loading the menu a second time must call the hook again, giving two entries in order.
    SceneManager::loadScene("MainMenu");
    h.step();
    EXPECT_EQ(order.size(), 2u) << "the hook runs at every menu load";
}

TEST_F(GameRegistry, AThrowingLoadHookIsLoggedAndTheMenuStillOpens) {
    // The exception must stop at the menu's call of the hook: its text ends up in the log, and the
    // manager must still exist two steps later.
    registerGame({.title = "Tollamo", .onMenuLoad = [] { throw std::runtime_error("damaged save"); }});
    ASSERT_TRUE(h.loadScene("MainMenu"));
    h.step(2);
    EXPECT_TRUE(h.log().contains("menu load of Tollamo failed: damaged save"));
    EXPECT_NE(h.findComponent<ManagerMainMenu>(), nullptr);
}

}  // namespace
