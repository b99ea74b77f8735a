// Every game of the build comes back from the background behind the "tap to continue" card.
#include <gtest/gtest.h>

#include "engine/core/time.hpp"
#include "shell/components/pause_card.hpp"
#include "tests/menu/menu_fixture.hpp"

namespace sextet::menu::test {
namespace {

using GamesPause = MenuFixture;

// Loads the registered games in turn through one harness, going back to the menu between them so
// that a game starts from the same place as the one before.
TEST_F(GamesPause, EveryGameWaitsBehindTheCardUntilATap) {
    int games = 0;
    for (int i = 0; i < gameCount(); ++i) {
        const GameEntry* game = registeredGame(i);
        ++games;
        SCOPED_TRACE(game->title);
        SceneManager::loadScene(game->scene);
        h.step(30);
        auto* card = h.findComponent<shell::PauseCard>();
        ASSERT_NE(card, nullptr) << "the game builds no pause card";
        // Leaves and returns with no frame in between; the card must still be up five frames
        // later, with game time stopped.
        h.engine().applicationPause(true);
        h.engine().applicationPause(false);
        h.step(5);
        EXPECT_TRUE(card->showing());
        EXPECT_EQ(Time::timeScale(), 0.0f);
        h.tap(ui::rectOf(*card->card).screenCenter());
        EXPECT_FALSE(card->showing());
        EXPECT_GT(Time::timeScale(), 0.0f);
        reopen();
    }
    // With no game registered the loop would check nothing and pass.
    EXPECT_GT(games, 0);
}

}  // namespace
}  // namespace sextet::menu::test
