// A run from the player's side: points per obstacle, the game-over panel and the stored best,
// leaving with the back key, and what plays and shows with the sound off.
#include <string>

#include "engine/audio/audio.hpp"
#include "engine/physics3d/physics3d.hpp"
#include "engine/render/animator.hpp"
#include "engine/render/particles.hpp"
#include "engine/services/leaderboard.hpp"
#include "games/dovrak/labels.hpp"
#include "games/dovrak/rules/obstacle.hpp"
#include "games/dovrak/player_script.hpp"
#include "games/dovrak/speed_controllers.hpp"
#include "tests/dovrak/dovrak_fixture.hpp"

namespace sextet::dovrak::test {
namespace {

class DovrakRun : public DovrakTest {
protected:
    // The lookup is not checked for null, so this is for use during play; once the game-over panel
    // shows, the label can no longer be found. Panel texts go through findAny because the panel
    // starts inactive.
    ui::Text& scoreLabel() { return *h().find("Canvas/ScoreLabel")->getComponent<ui::Text>(); }
    ui::Text& panelText(const std::string& name) {
        return *h().findAny(name)->getComponent<ui::Text>();
    }
    // A voice carries the name of its clip, so names are compared and not the clip references.
    bool sounding(const ClipRef& clip) {
        for (const auto& v : Audio::voices())
            if (v.clip == clip->name()) return true;
        return false;
    }
};

TEST_F(DovrakRun, EveryObstacleKindScoresTheBonusOnce) {
    boot();
    removeGenerator();
    removePlayer();
    User::Instance().bonusPoint = 2;
    struct Case {
        int id;
        const char* name;
    };
    const Case cases[] = {{kSpikeLeft, "left"}, {kSpikeRight, "right"}, {kSpikeBoth, "both (two halves)"},
                          {kSpikeCenter, "centre"}, {kBlocks, "blocks (two halves)"}};
    for (const auto& c : cases) {
        // Scores add up across the cases, so each one looks at its own difference; five kinds at 2
        // points make the 10 on the label below.
        const float before = GameManager::score;
        dropObstacle(c.id, 0.0f);
        h().stepSeconds(2.5);
        EXPECT_FLOAT_EQ(GameManager::score - before, 2.0f) << c.name;
    }
    EXPECT_EQ(scoreLabel().text, "10");
    // The best is stored while points come in: no game over has happened here.
    EXPECT_EQ(Prefs::getInt("highscore", 0), 10);
}

TEST_F(DovrakRun, GameOverShowsTheExactScoreAndStoresTheTruncatedBest) {
    boot();
    removeGenerator();
    // Two halves at 0.5 bring this to 12.5, a score whose label (12) and exact panel text (12.5)
    // differ.
    GameManager::score = 11.5f;
    dropObstacle(kSpikeBoth, 0.0f);   // passes the blocks resting in the middle: two halves
    h().stepSeconds(1.5);
    ASSERT_FLOAT_EQ(GameManager::score, 12.5f);
    EXPECT_EQ(scoreLabel().text, "12");
    EXPECT_EQ(Prefs::getInt("highscore", 0), 12);

    h().stepSeconds(3.0);   // the speed has risen by now
    // About 4.5 s at one seventh per second lift the speed from 5.5 to roughly 6.1. Without that
    // rise the reset checked below would prove nothing.
    ASSERT_GT(SpeedController::Speed, 5.6f);
    killPlayer();
    GameObject* panel = h().findAny("GameOverPanel");
    EXPECT_FALSE(panel->activeSelf()) << "the panel waits for the next frame";
    EXPECT_FLOAT_EQ(SpeedController::Speed, kStartSpeed);
    EXPECT_EQ(h().find("Player/LeftBlock"), nullptr);
    EXPECT_EQ(h().find("Player/RightBlock"), nullptr);
    EXPECT_EQ(h().find("Player/Connector"), nullptr);
    EXPECT_NE(h().find("Explosion"), nullptr);
    EXPECT_TRUE(h().find("CameraRig/Main Camera")->getComponent<Animator>()->isInState("GameOver"));

    h().step();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(panelText("CurrentScore").text, "Score:\n12.5");
    EXPECT_EQ(panelText("BestScore").text, "Best Score:\n12");
    EXPECT_FALSE(h().find("Canvas/ScoreLabel")) << "the score label makes way for the panel";
    // The score is already cleared, while the panel keeps the text it took from it.
    EXPECT_EQ(GameManager::score, 0.0f);

    User& user = User::Instance();
    EXPECT_EQ(user.highScoreDovrak, 12);
    EXPECT_EQ(user.countGameDovrak, 1);
    // Zeroed in memory first, so the values found after loadUser can only come from storage.
    user.highScoreDovrak = 0;
    user.countGameDovrak = 0;
    user.loadUser();   // both were saved
    EXPECT_EQ(user.highScoreDovrak, 12);
    EXPECT_EQ(user.countGameDovrak, 1);
    ASSERT_FALSE(Leaderboard::instance().reports().empty());
    EXPECT_EQ(Leaderboard::instance().reports().back().score, 12);

    // The speed stays put while the panel shows.
    h().stepSeconds(2.0);
    EXPECT_FLOAT_EQ(SpeedController::Speed, kStartSpeed);

    // The spike that hit still sits on the scoring line; the replay must not count it.
    tapWidget("ButtonPlay");
    h().step();
    EXPECT_EQ(h().sceneName(), "Game_Dovrak");
    EXPECT_EQ(GameManager::score, 0.0f);
    EXPECT_FALSE(manager().gameOver);
    EXPECT_NE(h().find("Player/LeftBlock"), nullptr);
}

TEST_F(DovrakRun, EverythingStopsAtTheEnd) {
    boot();
    killPlayer();   // before the generator's first drop
    EXPECT_TRUE(generator().isGameOver);
    h().stepSeconds(5.0);
    // The test's own spike never touches this counter, as dropObstacle makes its copy directly.
    // What is really out is counted in the loop below.
    EXPECT_EQ(generator().spikesGenerated, 1) << "the generator drops nothing more";
    int moving = 0, stopped = 0;
    for (auto& o : SceneManager::activeScene().objects()) {
        auto* fall = o->getComponent<SpikeSpeedController>();
        // Inactive copies are skipped, since an obstacle waiting in a pool is not on screen.
        if (!fall || !o->activeInHierarchy()) continue;
        auto* body = o->getComponent<Rigidbody>();
        (fall->isMoving ? moving : stopped) += 1;
        EXPECT_EQ(body->velocity(), Vec3(0));
    }
    EXPECT_EQ(moving, 0);
    EXPECT_EQ(stopped, 1) << "only the spike that hit is out";
}

TEST_F(DovrakRun, GameCountIsSavedOnlyBelowTen) {
    struct Case {
        int storedCount;
        int countInFileAfter;
    };
    // The new count is written only while it is below ten: 8 becomes 9 and is saved, but 9 becomes
    // 10 in memory and the file keeps 9.
    const Case cases[] = {{0, 1}, {8, 9}, {9, 9}, {12, 12}};
    for (const auto& c : cases) {
        boot();
        User& user = User::Instance();
        user.countGameDovrak = c.storedCount;
        user.highScoreDovrak = 1000;   // no new best, so only the counter could save
        user.saveUser();
        revisit();   // the player manager reads the profile
        removeGenerator();
        killPlayer();
        h().step();
        EXPECT_EQ(user.countGameDovrak, c.storedCount + 1);
        // Loading overwrites the count in memory, so it must come after the check on the raised
        // value.
        user.loadUser();
        EXPECT_EQ(user.countGameDovrak, c.countInFileAfter) << "from " << c.storedCount;
        harness_.reset();
    }
}

TEST_F(DovrakRun, BackKeyCarriesASmallScoreIntoTheNextVisit) {
    struct Case {
        float leftAt;
        bool startPanel;
        float scoreAfter;
    };
    // Scores of 30 and 100 are picked up again without the start panel; 130 is dropped, and the
    // visit opens with the panel and a score of 0.
    const Case cases[] = {{30, false, 30}, {100, false, 100}, {130, true, 0}};
    for (const auto& c : cases) {
        boot();
        removeGenerator();
        GameManager::score = c.leftAt;
        // Well above the start speed, so that the reset checked for the fresh run can be seen.
        SpeedController::Speed = 9.0f;
        h().key(Key::Escape);
        EXPECT_EQ(h().sceneName(), "MainMenu");
        revisit();
        EXPECT_EQ(h().findAny("StartPanel")->activeSelf(), c.startPanel) << c.leftAt;
        EXPECT_FLOAT_EQ(GameManager::score, c.scoreAfter) << c.leftAt;
        EXPECT_FALSE(h().findAny("GameOverPanel")->activeSelf());
        if (c.startPanel) {
            EXPECT_FLOAT_EQ(SpeedController::Speed, kStartSpeed) << "a fresh run starts slow";
        }
        harness_.reset();
        // SetUp runs once per test, not per case, and boot leaves the score alone, so the next
        // case would otherwise inherit it.
        GameManager::score = 0;
    }
}

TEST_F(DovrakRun, SoundOffStillShowsSparksAndTheExplosion) {
    for (bool volume : {true, false}) {
        boot();
        removeGenerator();
        // Set after boot and before the touch, so the grinding starts with the setting already in
        // place.
        User::Instance().volume = volume;
        h().press({100, 300});   // both blocks to the left: the left one grinds the wall
        h().stepSeconds(0.5);
        // Looked at before killPlayer, because the block and its script are gone once the run
        // ends.
        auto* script = h().find("Player/LeftBlock")->getComponent<PlayerScript>();
        EXPECT_TRUE(script->isPlaying) << "volume " << volume;
        EXPECT_TRUE(script->sparksTop->isPlaying());
        // The script counts as playing and the sparks run in both rounds; only the voice depends
        // on the setting.
        EXPECT_EQ(sounding(AudioClip::sawHum(110.0f, 1.0f)), volume);

        // The finger is still down, which keeps the blocks side by side; only split blocks would
        // let the centre spike pass.
        killPlayer();
        h().step();
        EXPECT_NE(h().find("Explosion"), nullptr) << "volume " << volume;
        EXPECT_EQ(sounding(AudioClip::explosion()), volume);
        h().release({100, 300});
        harness_.reset();
    }
}

}  // namespace
}  // namespace sextet::dovrak::test
