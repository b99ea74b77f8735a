// Whole runs through the scene: from the menu's play to the results screen and a retry, in
// both modes, by taps and by keys.
#include "engine/input/input.hpp"
#include "engine/services/leaderboard.hpp"
#include "shell/menu/manager_main_menu.hpp"
#include "shell/menu/menu.hpp"
#include "shell/menu/move_box_game_menu.hpp"
#include "tests/vindrel/vindrel_fixture.hpp"

namespace sextet::vindrel::test {
namespace {

using namespace events;

// The parameter is the mode a run is played in, so the body below is run once for each.
class VindrelRun : public VindrelTest, public ::testing::WithParamInterface<GameMode> {};

TEST_P(VindrelRun, FromPlayToGameOverAndARetry) {
    menu::registerMainMenuScene();
    harness_ = std::make_unique<sextet::test::Harness>();
    stored::GameMode.set(static_cast<int>(GetParam()));
    ASSERT_TRUE(h().loadScene("MainMenu"));
    h().step();
    menu::MoveBoxGameMenu::indexGameBox = menu::indexOfGame("Vindrel");
    h().findComponent<menu::ManagerMainMenu>()->buttonPlay();
    h().step(2);
    ASSERT_EQ(h().sceneName(), "Game_Vindrel");
    EXPECT_EQ(gm().m_GameMode, GetParam());
    ASSERT_TRUE(h().findAny("StartPrompt")->activeSelf());

    tapWidget("TapToStart");
    EXPECT_FALSE(gm().isGameOver);
    // Hands off: the obstacles come, and sooner or later one takes the box.
    ASSERT_TRUE(h().stepUntil([&] { return gm().isGameOver; }, 60 * 120));
    EXPECT_FALSE(box().gameObject().activeSelf());
    ASSERT_TRUE(waitForResults());
    const std::string scoreText = screen().GameOverScoreText->text;
    EXPECT_EQ(scoreText, "SCORE: " + std::to_string(gm().GetCacheScore()));
    EXPECT_EQ(User::Instance().countGameVindrel, 1);
    if (GetParam() == GameMode::Free) { EXPECT_GT(gm().GetCacheScore(), 0); }

    h().stepSeconds(0.5);   // the card pops in
    tapWidget("ButtonRetry");   // the next run starts at once
    EXPECT_FALSE(gm().isGameOver);
    EXPECT_FALSE(screen().Results->activeSelf());
    EXPECT_EQ(gm().PlayTimes, 2);
    waitForControl();
    EXPECT_TRUE(box().gameObject().activeSelf());
}

// The lambda gives the runs readable names; GoogleTest accepts only letters, digits and
// underscores there.
INSTANTIATE_TEST_SUITE_P(BothModes, VindrelRun, ::testing::Values(GameMode::PickUp, GameMode::Free),
                         [](const auto& info) { return info.param == GameMode::Free ? "Free" : "PickUp"; });

TEST_F(VindrelTest, AKeyboardRun) {
    boot();
    h().key(Key::Space);
    EXPECT_FALSE(gm().isGameOver);
    waitForControl();
    h().keyDown(Key::Left);
    h().step(10);
    h().keyUp(Key::Left);
    EXPECT_LT(box().position().x, 0);
    killBox();
    ASSERT_TRUE(waitForResults());
    h().key(Key::Return);
    EXPECT_FALSE(gm().isGameOver);
    EXPECT_EQ(gm().PlayTimes, 2);
}

// From a crash to the next block: the card within 0.8 s, RETRY (a tap, Space or Return)
// starts the run at once, the box answers half a second later and the first block reaches
// it 3 s after the start (it took 1.5 s, 1.1 s of ignored presses, a further tap, 1.5 s and
// 9.5 s).
TEST_F(VindrelTest, ARetryIsQuick) {
    struct Case {
        const char* how;
        std::function<void()> retry;
    };
    const Case cases[] = {{"tap", [this] { tapWidget("ButtonRetry"); }},
                          {"space", [this] { h().key(Key::Space); }},
                          {"return", [this] { h().key(Key::Return); }}};
    for (const Case& c : cases) {
        boot();
        startRun();
        killBox();
        const float died = Time::time();
        ASSERT_TRUE(waitForResults());
        EXPECT_LE(Time::time() - died, 0.8f + 0.02f) << c.how;
        h().stepSeconds(0.35);   // the card pops in
        c.retry();
        ASSERT_FALSE(gm().isGameOver) << c.how;
        const float started = Time::time();
        waitForControl();
        EXPECT_LE(Time::time() - started, 0.55f) << c.how;
        const bool arrived = h().stepUntil([&] {
            for (auto& r : om().PoolArray)
                if (r->gameObject().activeSelf() && r->transform().position().z <= box().position().z + 1.25f) return true;
            return false;
        }, 60 * 12);
        ASSERT_TRUE(arrived) << c.how;
        EXPECT_NEAR(Time::time() - started, 3.0f, 0.2f) << c.how;
    }
}

TEST_F(VindrelTest, ANewRunClearsTheTunnel) {
    boot();
    startRun();
    // A holder has to be in the tunnel first, or the check at the end would pass without proving
    // anything.
    ASSERT_TRUE(h().stepUntil([&] {
        for (auto& r : om().PoolArray)
            if (r->gameObject().activeSelf()) return true;
        return false;
    }, 600));
    killBox();
    // With the spawner off, the new run cannot bring holders of its own, so one still active would
    // be left over from the old run.
    om().StartObstacles = false;
    gm().StartGame();
    for (auto& r : om().PoolArray) EXPECT_FALSE(r->gameObject().activeSelf());
}

TEST_F(VindrelTest, TheResultsScreenCarriesTheBestIntoTheProfile) {
    boot(GameMode::PickUp, [] { stored::BestScore.set(40); });
    // Already on the first frame the stored best raises the profile's and is reported.
    EXPECT_EQ(User::Instance().highScoreVindrel, 40);
    EXPECT_EQ(screen().BestScoreText->text, "BEST SCORE: 40");
    EXPECT_EQ(screen().LastScoreText->text, "LAST SCORE: 0");
    startQuiet();
    for (int i = 0; i < 3; ++i) takeItem();
    EXPECT_EQ(screen().ScoreText->text, "3");
    gm().GameOver();
    ASSERT_TRUE(waitForResults());
    EXPECT_EQ(screen().GameOverScoreText->text, "SCORE: 3");
    EXPECT_EQ(screen().BestScoreText->text, "BEST SCORE: 40");
}

// The start prompt shows the mode's best, and a run that beats it has its moment on the
// results card; the next run that does not, has none.
TEST_F(VindrelTest, TheBestOnThePromptAndANewBestOnTheCard) {
    struct Case {
        GameMode mode;
        const char* best;
    };
    for (const Case& c : {Case{GameMode::PickUp, "BEST: 2"}, Case{GameMode::Free, "BEST: 900"}}) {
        boot(c.mode, [] {
            stored::BestScore.set(2);
            stored::BestScoreProgressive.set(900);
        });
        EXPECT_TRUE(screen().PromptBestText->gameObject().activeInHierarchy());
        EXPECT_EQ(screen().PromptBestText->text, c.best);
    }
    boot(GameMode::PickUp, [] { stored::BestScore.set(2); });
    struct Run {
        int items;
        bool record;
    };
    startQuiet();
    for (const Run& r : {Run{3, true}, Run{1, false}}) {
        waitForControl();
        for (int i = 0; i < r.items; ++i) takeItem();
        gm().GameOver();
        ASSERT_TRUE(waitForResults());
        EXPECT_EQ(screen().NewBest->activeInHierarchy(), r.record) << r.items;
        EXPECT_EQ(screen().BestScoreText->text, "BEST SCORE: 3");
        EXPECT_EQ(screen().PromptBestText->text, "BEST: 3");
        h().stepSeconds(0.35);   // the card pops in
        tapWidget("ButtonRetry");   // the next run
        EXPECT_FALSE(screen().NewBest->activeInHierarchy());
    }
}

TEST_F(VindrelTest, TheGameCountIsSavedOnlyBelowItsLimit) {
    boot(GameMode::PickUp, [] {
        User::Instance().countGameVindrel = 9;
        // The 9 is saved as well as set, so that loadUser at the end has a stored value to bring
        // back.
        User::Instance().saveUser();
    });
    startQuiet();
    gm().GameOver();
    ASSERT_TRUE(waitForResults());
    EXPECT_EQ(User::Instance().countGameVindrel, 10);
    User::Instance().loadUser();
    EXPECT_EQ(User::Instance().countGameVindrel, 9);   // the tenth is counted in memory only
}

}  // namespace
}  // namespace sextet::vindrel::test
