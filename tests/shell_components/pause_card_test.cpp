// The card a game comes back behind after the app was in the background.
#include <gtest/gtest.h>

#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "shell/components/pause_card.hpp"
#include "tests/shell_components/fixture.hpp"

namespace sextet::shell::test {
namespace {

// Something that plays in game time, as every game does.
struct Clock final : Component {
    float played = 0;

protected:
    void update() override { played += Time::deltaTime(); }
};

TEST_F(ComponentsTest, TheGameWaitsBehindTheCardUntilATapNotUntilTheAppReturns) {
    PauseCard* card = nullptr;
    Clock* clock = nullptr;
    scene([&] {
        clock = &GameObject::create("Game").addComponent<Clock>();
        card = &makePauseCard();
    });
    Time::setTimeScale(0.5f);   // the game's own slow motion, kept across the pause
    h->step(10);
    EXPECT_FALSE(card->card->activeSelf()) << "hidden while the game runs";

    h->engine().applicationPause(true);   // focus lost or minimised
    h->step();
    EXPECT_TRUE(card->showing());
    EXPECT_TRUE(card->card->activeInHierarchy());
    EXPECT_TRUE(AudioListener::pause());
    h->engine().applicationPause(false);  // back: still frozen, behind the card
    const float before = clock->played;
    h->step(30);
    EXPECT_EQ(clock->played, before);
    EXPECT_TRUE(card->card->activeInHierarchy());

    h->tap(ui::rectOf(*card->card).screenCenter());
    EXPECT_FALSE(card->showing());
    EXPECT_FALSE(card->card->activeSelf());
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_EQ(Time::timeScale(), 0.5f);
    h->step(6);
    EXPECT_GT(clock->played, before) << "plays on after the tap";

    h->engine().applicationPause(true);
    h->engine().applicationPause(true);   // twice: still one card, the game's scale remembered once
    card->Continue();
    EXPECT_EQ(Time::timeScale(), 0.5f);
    Time::setTimeScale(1);
}

// Something that acts on keys, as the games do; its update still runs while time stands still.
struct KeyListener final : Component {
    int heard = 0;

protected:
    void update() override {
        for (Key k : {Key::Space, Key::Return, Key::P, Key::Escape, Key::Left})
            if (Input::getKeyDown(k)) ++heard;
    }
};

TEST_F(ComponentsTest, AKeyContinuesAndNoKeyReachesTheGameBehindTheCard) {
    for (Key resume : {Key::Space, Key::Return, Key::P, Key::Escape}) {
        PauseCard* card = nullptr;
        KeyListener* game = nullptr;
        scene([&] {
            game = &GameObject::create("Game").addComponent<KeyListener>();
            card = &makePauseCard();
        });
        h->step();
        card->Pause();
        h->key(Key::Left);   // steering while paused goes nowhere
        EXPECT_TRUE(card->showing());
        h->key(resume);
        EXPECT_FALSE(card->showing()) << static_cast<int>(resume);
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_EQ(game->heard, 0) << "the game behind the card heard a key";
        h->key(Key::Space);
        EXPECT_EQ(game->heard, 1) << "keys reach the game again once it runs";
    }
}

TEST_F(ComponentsTest, LeavingTheSceneWhilePausedDoesNotFreezeTheNextOne) {
    scene([&] { makePauseCard(); });
    h->step();
    h->engine().applicationPause(true);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    SceneManager::registerScene("Next", [](Scene&) {});
    SceneManager::loadScene("Next");
    h->step(2);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(AudioListener::pause());
}

}  // namespace
}  // namespace sextet::shell::test
