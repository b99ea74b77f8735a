// Games put themselves on the carousel by registering; the menu takes order, titles, labels,
// scenes, colours, previews, load hooks and best lines from there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/boot.hpp"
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

// The registry outlives a test, so it is emptied on both sides. TearDown matters for hooks that
// capture a test's locals by reference: left registered, they would be called by the next menu
// load after those locals are gone.
struct GameRegistry : ::testing::Test {
    void SetUp() override {
        unregisterGamesForTests();
        // The selected box is static and survives a scene load, so a box chosen by an earlier test
        // would otherwise be the one the menu opens on.
        MoveBoxGameMenu::indexGameBox = 0;
        registerMainMenuScene();
    }
    void TearDown() override { unregisterGamesForTests(); }
    Harness h;
};

TEST_F(GameRegistry, EachTitleGetsItsCarouselIndexFromItsOrderWhateverTheOrderOfRegistration) {
    struct Case {
        const char* title;
        int order;
        int index;
    };
    // Registered in the order the build finds the folders, not the carousel's; a gap in the
    // orders leaves no empty box.
    const Case cases[] = {{"Lintaro", 9, 4}, {"Brakka", 0, 0}, {"Numora", 7, 3}, {"Dovrak", 3, 2}, {"Tollamo", 1, 1}};
    // Everything is registered before any index is read, because an index depends on the whole
    // set. Lintaro goes in first and would be 0 on its own; orders 0, 1, 3 and 7 then sort before
    // its 9, which makes it 4.
    for (const Case& c : cases) EXPECT_TRUE(registerGame({.order = c.order, .title = c.title})) << c.title;
    EXPECT_EQ(gameCount(), 5);
    for (const Case& c : cases) {
        // Stops here on null, since the next line dereferences the entry.
        ASSERT_NE(registeredGame(c.index), nullptr);
        EXPECT_EQ(registeredGame(c.index)->title, c.title);
        EXPECT_EQ(sceneOfGame(c.index), std::string("Game_") + c.title) << "the default scene name";
        EXPECT_EQ(getNameGame(c.index), c.title);
        EXPECT_EQ(indexOfGame(c.title), c.index);
    }
    EXPECT_EQ(registeredGame(0)->label, "BRAKKA") << "the title in capitals by default";
    // Five games fill indexes 0 to 4. Index 5 is the trailing box and -1 lies before the first;
    // both answer with null or an empty string, so callers can ask about the selected box without
    // checking the range first.
    EXPECT_EQ(registeredGame(5), nullptr) << "the last box is no game";
    EXPECT_EQ(getNameGame(5), "");
    EXPECT_EQ(sceneOfGame(-1), "");
}

TEST_F(GameRegistry, AnEntryWithoutATitleOrAPlaceOrOnAnothersPlaceIsRefused) {
    ASSERT_TRUE(registerGame({.order = 2, .title = "Vindrel"}));
    struct Case {
        GameEntry entry;
        const char* logged;
    };
    // One row for each ground of refusal: an order but no title, a title with the order left at
    // its default of -1, and an order that another title already holds.
    const Case cases[] = {
        {{.order = 0}, "needs a title and a carousel order"},
        {{.title = "Solitaire"}, "carousel order to be registered ('Solitaire', -1)"},
        {{.order = 2, .title = "Solitaire"}, "place 2 of 'Vindrel' is asked for by 'Solitaire'"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(registerGame(c.entry)) << c.logged;
        EXPECT_TRUE(h.log().contains(c.logged)) << c.logged;
    }
    // A refused entry leaves the registry as it was. Vindrel has order 2 but is the only game, so
    // its index is 0.
    EXPECT_EQ(gameCount(), 1);
    EXPECT_EQ(getNameGame(0), "Vindrel");
}

TEST_F(GameRegistry, RegisteringATitleAgainReplacesItsEntryAndItsPlace) {
    registerGame({.order = 0, .title = "Brakka"});
    registerGame({.order = 1, .title = "Tollamo"});
    // Same title, new order: the entry moves from before Tollamo to after it. The count stays at
    // 2, and the label given here replaces the default one.
    registerGame({.order = 2, .title = "Brakka", .label = "BRAKKA!"});
    EXPECT_EQ(gameCount(), 2);
    EXPECT_EQ(getNameGame(0), "Tollamo");
    EXPECT_EQ(getNameGame(1), "Brakka");
    EXPECT_EQ(registeredGame(1)->label, "BRAKKA!");
    EXPECT_TRUE(registerGame({.order = 0, .title = "Dovrak"})) << "Brakka's old place is free again";
}

TEST_F(GameRegistry, TheMenuUsesTheRegisteredSceneColourPreviewAndLoadHook) {
    std::vector<std::string> order;
    int previews = 0;
    // The name differs from the default "Game_Brakka", so opening this scene shows that the
    // entry's own scene field was used.
    SceneManager::registerScene("Brakka_Entry", [](Scene&) { GameObject::create("BrakkaRoot"); });
    registerGame({.order = 0,
                  .title = "Brakka",
                  .label = "BRICKS",
                  .color = Color(0, 0, 1, 1),
                  .scene = "Brakka_Entry",
                  .preview = [&](Transform& area, Vec2 size) {
                      // The preview draws by parenting its objects to the area it is handed. It is
                      // counted because one menu load must build it exactly once.
                      ++previews;
                      EXPECT_GT(size.x, 0);
                      GameObject::create("BrakkaPreview", &area);
                  },
                  .onMenuLoad = [&] {
                      // Runs after the profile is read: the stored best is already in memory.
                      order.push_back("brakka:" + std::to_string(User::Instance().highScoreBrakka));
                  },
                  .bestScore = [] { return "Bricks " + std::to_string(User::Instance().highScoreBrakka); }});
    registerGame({.order = 1, .title = "Tollamo", .color = Color(1, 0, 0, 1)});
    // 77 goes to the file and 0 stays in memory, so the hook can only see 77 if the menu has
    // loaded the profile before calling it.
    User::Instance().highScoreBrakka = 77;
    User::Instance().saveUser();
    User::Instance().highScoreBrakka = 0;

    ASSERT_TRUE(h.loadScene("MainMenu"));
    h.step();
    EXPECT_EQ(order, (std::vector<std::string>{"brakka:77"}));
    EXPECT_EQ(previews, 1);
    EXPECT_NE(h.findAny("BrakkaPreview"), nullptr);
    auto* box = h.findAny("BoxGame_0")->getComponent<MeshRenderer>();
    EXPECT_EQ(box->sharedMaterial()->color(), Color(0, 0, 1, 1));
    EXPECT_EQ(h.findAny("BoxGame_0")->transform().find("Title")->gameObject().getComponent<TextMesh>()->text, "BRICKS");
    EXPECT_EQ(h.findComponent<ManagerMainMenu>()->bestText->text, "Bricks 77");
    // Tollamo was registered without a bestScore function, which gives an empty line.
    EXPECT_EQ(ManagerMainMenu::bestScoreLabel(1), "") << "a game without a best line shows none";
    EXPECT_EQ(h.findAny("BoxGame_1")->transform().find("Video") != nullptr, true) << "others keep the video";

    // SetUp left box 0 selected, so PLAY opens Brakka's scene.
    h.findComponent<ManagerMainMenu>()->buttonPlay();
    h.step();
    EXPECT_EQ(h.sceneName(), "Brakka_Entry");

    SceneManager::loadScene("MainMenu");
    h.step();
    EXPECT_EQ(order.size(), 2u) << "the hook runs at every menu load";
}

TEST_F(GameRegistry, AThrowingLoadHookIsLoggedAndTheMenuStillOpens) {
    // The hook fails with an exception. The menu has to catch it, log the game's title with the
    // exception's text, and go on building itself.
    registerGame({.order = 1, .title = "Tollamo", .onMenuLoad = [] { throw std::runtime_error("damaged save"); }});
    ASSERT_TRUE(h.loadScene("MainMenu"));
    h.step(2);
    EXPECT_TRUE(h.log().contains("menu load of Tollamo failed: damaged save"));
    EXPECT_NE(h.findComponent<ManagerMainMenu>(), nullptr);
}

// The build's own six games, as they register: the menu's order, captions and colours.
TEST(BuiltinGames, StandInTheMenusOrderWithTheirCaptionsAndColours) {
    // This test has no fixture, so it clears the registry itself, here and at its end; games left
    // from another test would shift the indexes checked below.
    unregisterGamesForTests();
    app::registerBuiltinScenes();
    struct Case {
        const char* title;
        const char* label;
        Color color;
    };
    const Case cases[] = {
        {"Brakka", "BRAKKA", {0.96f, 0.38f, 0.27f, 1}}, {"Tollamo", "TOLLAMO", {0.98f, 0.74f, 0.18f, 1}},
        {"Vindrel", "VINDREL", {0.18f, 0.78f, 0.96f, 1}}, {"Dovrak", "DOVRAK", {0.93f, 0.27f, 0.62f, 1}},
        {"Numora", "NUMORA", {0.33f, 0.84f, 0.47f, 1}},   {"Lintaro", "LINTARO", {0.58f, 0.42f, 0.97f, 1}},
    };
    // At least six, not exactly six: further games may be registered as long as these keep the
    // first places.
    ASSERT_GE(gameCount(), 6);
    for (int i = 0; i < 6; ++i) {   // a game more comes after them
        const Case& c = cases[i];
        const GameEntry* game = registeredGame(i);
        ASSERT_NE(game, nullptr) << c.title;
        EXPECT_EQ(game->title, c.title);
        EXPECT_EQ(game->label, c.label);
        EXPECT_EQ(game->color, c.color) << c.title;
        EXPECT_EQ(game->scene, std::string("Game_") + c.title);
        EXPECT_TRUE(SceneManager::isRegistered(game->scene)) << c.title;
        EXPECT_FALSE(game->controls.empty()) << c.title << " lists its controls for --help";
    }
    // gameCount() itself is the index of the trailing box, which has no name, just like the
    // indexes beyond it and the one below zero.
    for (int i : {-1, gameCount(), gameCount() + 1, 100}) EXPECT_EQ(getNameGame(i), "") << i;
    unregisterGamesForTests();
}

}  // namespace
