// A real window, the real games and SDL's virtual joystick as the player's pad: the menu and a
// game played from the pad alone, through the same events a controller sends.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "app/boot.hpp"
#include "engine/render/capture.hpp"
#include "engine/storage/storage.hpp"
#include "engine/window/window.hpp"
#include "games/numora/game_manager.hpp"
#include "shell/menu/menu.hpp"
#include "shell/menu/move_box_game_menu.hpp"
#include "tests/harness/harness.hpp"

using namespace sextet;

namespace {

constexpr int kNumora = 4;

class PadGame : public ::testing::Test {
protected:
    void SetUp() override {
        menu::MoveBoxGameMenu::indexGameBox = 0;
        menu::unregisterGamesForTests();
        app::registerBuiltinScenes();
        Prefs::setInt("HasPlayed10", 1);   // the consent card was answered on an earlier start
        // The smallest window draws fastest; a picture kept for a look has the app's own size.
        WindowConfig config;
        if (!std::getenv("SEXTET_PAD_SCREENSHOT")) {
            config.width = kMinWindowWidth;
            config.height = kMinWindowHeight;
        }
        std::string error;
        window = Window::open(h.engine(), config, Window::Options{.vsync = false, .offscreenWithoutDisplay = true}, error);
        ASSERT_TRUE(window) << error;
        // SDL hands controller events only to a focused app, and the offscreen driver focuses
        // no window; a display server (Xvfb) does, and then the hint stays off.
        if (!SDL_GetKeyboardFocus()) SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
        if (index < 0) GTEST_SKIP() << "no virtual joystick here: " << SDL_GetError();
        pad = SDL_JoystickOpen(index);
        ASSERT_NE(pad, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        if (pad) SDL_JoystickClose(pad);
        if (index >= 0) SDL_JoystickDetachVirtual(index);
        window.reset();
        SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
    }

    // The app's loop, frame by frame.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            window->pumpEvents();
            h.step();
            window->present();
        }
    }
    void press(SDL_GameControllerButton b) {
        SDL_JoystickSetVirtualButton(pad, b, 1);
        frames(2);
        SDL_JoystickSetVirtualButton(pad, b, 0);
        frames(2);
    }

    test::Harness h{test::HarnessOptions{.headless = false}};
    std::unique_ptr<Window> window;
    int index = -1;
    SDL_Joystick* pad = nullptr;
};

TEST_F(PadGame, TheMenuAndNumoraArePlayedFromThePad) {
    ASSERT_TRUE(h.loadScene("MainMenu"));
    frames(2);
    ASSERT_EQ(Input::padCount(), 1) << "the pad plugged in before the first frame is seen";
    // The stick held down walks the carousel, repeating like a held key: the first step, and
    // one 0.4, 0.5 and 0.6 s later.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 32767);
    frames(39);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);
    frames(60);
    ASSERT_EQ(menu::MoveBoxGameMenu::indexGameBox, kNumora);
    press(SDL_CONTROLLER_BUTTON_A);
    frames(2);
    ASSERT_EQ(h.sceneName(), "Game_Numora");

    auto* game = h.findComponent<numora::GameManager>();
    ASSERT_NE(game, nullptr);
    const int tilesAtStart = 16 - static_cast<int>(game->grid.freeCells().size());
    for (auto b : {SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
                   SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_UP}) {
        press(b);
        frames(6);   // the slide takes a twentieth of a second
    }
    EXPECT_GT(16 - static_cast<int>(game->grid.freeCells().size()), tilesAtStart) << "moves from the d-pad";
    if (const char* keep = std::getenv("SEXTET_PAD_SCREENSHOT")) {   // the picture, for a look
        EXPECT_TRUE(ScreenCapture::captureToFile(keep));
    }

    press(SDL_CONTROLLER_BUTTON_B);
    frames(2);
    EXPECT_EQ(h.sceneName(), "MainMenu") << "B is the back key";
}

TEST_F(PadGame, APadPulledOutMidHoldLetsGoAndOnePluggedInMidRunPlays) {
    ASSERT_TRUE(h.loadScene("MainMenu"));
    frames(2);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1);
    frames(2);
    ASSERT_TRUE(Input::getKey(Key::Down));
    SDL_JoystickClose(pad);
    pad = nullptr;
    SDL_JoystickDetachVirtual(index);
    index = -1;
    frames(2);
    EXPECT_EQ(Input::padCount(), 0);
    EXPECT_FALSE(Input::getKey(Key::Down));
    const int stopped = menu::MoveBoxGameMenu::indexGameBox;
    frames(40);
    EXPECT_EQ(menu::MoveBoxGameMenu::indexGameBox, stopped) << "no repeats from a pad that is gone";

    index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0);
    pad = SDL_JoystickOpen(index);
    frames(2);
    EXPECT_EQ(Input::padCount(), 1);
    press(SDL_CONTROLLER_BUTTON_A);
    frames(2);
    EXPECT_NE(h.sceneName(), "MainMenu") << "A plays the selected game";
}

}  // namespace
