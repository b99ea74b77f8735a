// The menu and every game of the build from a game controller alone, through the input
// layer's pad hooks (the window's SDL events end there too).
#include <gtest/gtest.h>

#include "tests/menu/menu_fixture.hpp"

namespace sextet::menu::test {
namespace {

using Gamepad = MenuFixture;

void press(Harness& h, PadButton b) {
    InputEvents::padButtonDown(0, b);
    h.step();
    InputEvents::padButtonUp(0, b);
    h.step();
}

TEST_F(Gamepad, TheStickChoosesAPlaysAndBComesBackFromEveryGame) {
    InputEvents::padConnected(0);
    int games = 0;
    for (int i = 0; i < gameCount(); ++i) {
        const GameEntry* game = registeredGame(i);
        ++games;
        SCOPED_TRACE(game->title);
        // Back to the first box, then down to this one with the stick.
        while (index() > 0) {
            press(h, PadButton::Up);
            settle();
        }
        for (int step = 0; step < i; ++step) {
            InputEvents::padStick(0, {0.1f, -0.9f});
            h.step();
            InputEvents::padStick(0, {0, 0});
            h.step();
            settle();
        }
        ASSERT_EQ(index(), i);
        press(h, PadButton::A);
        ASSERT_EQ(h.sceneName(), game->scene);
        h.step(30);
        press(h, PadButton::B);
        h.step(2);
        EXPECT_EQ(h.sceneName(), "MainMenu") << "B is the back key";
        h.step(2);
    }
    EXPECT_GT(games, 0);
}

TEST_F(Gamepad, BClosesTheSettingsAndTwiceOnTheBareMenuQuits) {
    tapWidget("ButtonSettings");
    ASSERT_TRUE(manager().panelSettings->activeSelf());
    press(h, PadButton::B);
    EXPECT_FALSE(manager().panelSettings->activeSelf());
    EXPECT_FALSE(Application::quitRequested());
    press(h, PadButton::B);
    press(h, PadButton::B);
    EXPECT_TRUE(Application::quitRequested());
}

}  // namespace
}  // namespace sextet::menu::test
