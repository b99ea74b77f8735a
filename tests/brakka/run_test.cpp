// The game flow of "Game_Brakka": menu state, a run from PLAY to game over with its banking,
// best score and leaderboard post, the back key, the second chance, the upgrade panel, the
// keyboard controls and the bloom by graphics quality.
#include "engine/core/time.hpp"
#include "engine/render/effects.hpp"
#include "engine/services/leaderboard.hpp"
#include "engine/storage/storage.hpp"
#include "engine/ui/ui.hpp"
#include "games/brakka/rules/progress.hpp"
#include "tests/brakka/brakka_fixture.hpp"

namespace sextet::brakka::test {
namespace {

using GameFlow = BrakkaTest;

// A null reference counts as not shown, and so does an object whose parent is switched off, since
// activeInHierarchy looks at the whole chain.
bool shown(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }
bool shown(const Ref<ui::Text>& t) { return t && t->gameObject().activeInHierarchy(); }
// Returned by reference, so a later call sees posts made in between.
const std::vector<ScoreReport>& posts() { return Leaderboard::instance().reports(); }

TEST_F(GameFlow, TheSceneOpensInTheMenuState) {
    SavedProgress::Instance().overallScore = 12345;
    SavedProgress::Instance().saveUser();
    SavedProgress::Instance().overallScore = 0;   // the scene reads the file when it is created
    boot();
    GameManager& m = manager();
    // The menu and a finished run share this one flag; PLAY is what clears it.
    EXPECT_TRUE(GameManager::isGameOver);
    EXPECT_TRUE(shown(m.gameOver));
    EXPECT_TRUE(shown(m.playButton));
    EXPECT_TRUE(shown(m.buttonShop));
    EXPECT_TRUE(shown(m.buttonUpgrade));
    EXPECT_FALSE(shown(m.panelUpgrade));
    EXPECT_FALSE(shown(m.highScoreText));
    EXPECT_FALSE(shown(m.lastScoreText));
    // The bank in memory was set to 0 above, so this text can come only from the file.
    EXPECT_EQ(m.scoreText->text, "12.34K");
    EXPECT_EQ(player(), nullptr) << "no turret before PLAY";
    EXPECT_EQ(count(tags::Box), 0);
}

TEST_F(GameFlow, ANewPlayersUpgradeButtonsAreRedAndLabelled) {
    boot();
    GameManager& m = manager();
    // Red marks a price the bank cannot pay. A new player has 0 points against prices of 8 and 16.
    const Color red = Color32(255, 0, 0);
    EXPECT_EQ(m.buttonSpeedUpGO->colors.normalColor, red);
    EXPECT_EQ(m.buttonPowerUpGO->colors.highlightedColor, red);
    EXPECT_EQ(m.levelSpeed->text, "Shooting\n Speed\n Level 1\n8");
    EXPECT_EQ(m.levelPower->text, "Shooting\n Damage\n Level 1\n16");
    // Enough points turn them to their own colours; the other members stay as copied.
    SavedProgress::Instance().overallScore = 20;
    // 20 points cover either price alone, though not both together. The bank is changed behind the
    // manager's back here, so the buttons need this call to be coloured again.
    m.Refresh();
    EXPECT_EQ(m.buttonSpeedUpGO->colors.normalColor, Color(Color32(0, 255, 255)));
    EXPECT_EQ(m.buttonSpeedUpGO->colors.highlightedColor, Color(Color32(0, 149, 145)));
    EXPECT_EQ(m.buttonPowerUpGO->colors.normalColor, Color(Color32(255, 255, 0)));
    EXPECT_EQ(m.buttonPowerUpGO->colors.highlightedColor, Color(Color32(149, 149, 0)));
    EXPECT_EQ(m.buttonPowerUpGO->colors.pressedColor, m.cbpower.pressedColor);
}

TEST_F(GameFlow, FromPlayToGameOverAndBackToTheMenu) {
    // A best of 1 lets a run of 2 or more count as a new best. A tie would not move it, and "New
    // best!" below would be missing.
    User::Instance().highScoreBrakka = 1;
    boot();
    tapWidget("playButton");
    EXPECT_FALSE(GameManager::isGameOver);
    EXPECT_FALSE(shown(manager().gameOver));
    ASSERT_NE(player(), nullptr);
    EXPECT_EQ(count(tags::EmptyBox), 1);
    // Nobody steers: the turret clears its own column, the others reach its guard line.
    ASSERT_TRUE(h().stepUntil([] { return GameManager::isGameOver; }, 60 * 60));
    // Kept in a local as the one figure the bank, the best score, the texts and the post are all
    // compared with.
    const std::int64_t run = GameManager::scoreUp;
    EXPECT_GT(run, 0);
    h().step(2);
    EXPECT_EQ(player(), nullptr) << "the turret breaks at game over";
    EXPECT_EQ(ballCount(), 0);
    // The bank started at 0, so after one run it equals that run's score.
    EXPECT_EQ(SavedProgress::Instance().overallScore, run);
    EXPECT_EQ(User::Instance().highScoreBrakka, run);
    GameManager& m = manager();
    // First the moment: the points banked and the new best, over the field.
    EXPECT_TRUE(shown(m.gameOverMoment));
    EXPECT_FALSE(shown(m.gameOver));
    EXPECT_EQ(m.momentPoints->text, std::string("+").append(formatNumber(run)).append(" banked"));
    EXPECT_TRUE(shown(m.momentBest));
    EXPECT_EQ(m.momentBest->text, "New best!");
    // The moment gives way to the menu by itself after momentSeconds, with no input.
    h().stepSeconds(m.momentSeconds);
    EXPECT_FALSE(shown(m.gameOverMoment));
    EXPECT_TRUE(shown(m.gameOver));
    EXPECT_TRUE(shown(m.highScoreText));
    EXPECT_EQ(m.highScoreText->text, "Hight Score \n" + formatNumber(run));
    EXPECT_EQ(m.lastScoreText->text, "Last Score \n" + formatNumber(run));
    EXPECT_EQ(m.scoreText->text, formatNumber(run));
    ASSERT_EQ(posts().size(), 1u);
    EXPECT_EQ(posts()[0].score, run);
    // canAdd is the latch for the end-of-run steps. It is false once they have run, which keeps
    // the 30 steps below from banking or posting again while isGameOver stays true.
    EXPECT_FALSE(GameManager::canAdd);
    h().step(30);
    EXPECT_EQ(posts().size(), 1u) << "the end-of-run steps run once";

    h().key(Key::Escape);
    EXPECT_EQ(h().sceneName(), "MainMenu");
    // Saves may still be under way when the scene changes, so the file is read back only after
    // they have landed.
    waitForSaves();
    // The menu reads the progress file again: the bank is what the file kept.
    SavedProgress::Instance().overallScore = -1;
    h().loadScene("MainMenu");
    EXPECT_EQ(SavedProgress::Instance().overallScore, run);
    // The best score is kept in the user's own record, apart from the bank, so it is loaded
    // separately.
    User::Instance().loadUser();
    EXPECT_EQ(User::Instance().highScoreBrakka, run);
}

TEST_F(GameFlow, TheBestScoreMovesOnlyWhenBeaten) {
    struct Case {
        std::int64_t best, run, after;
    };
    // An equal score leaves the best as it was, 11 beats 10, and 3 leaves 50 alone. The run's
    // points are banked in each case, beaten or not.
    const Case cases[] = {{10, 10, 10}, {10, 11, 11}, {50, 3, 50}};
    for (const auto& c : cases) {
        // SetUp is called by hand to give each case a fresh start. Without it the bank would add
        // up over the cases, and the check against c.run would fail from the second one on.
        SetUp();
        User::Instance().highScoreBrakka = c.best;
        boot();
        play();
        GameManager::scoreUp = c.run;
        // Setting the flag ends the run directly, with the score set above, so the case does not
        // depend on what the boxes do.
        GameManager::isGameOver = true;
        h().step(2);
        EXPECT_EQ(User::Instance().highScoreBrakka, c.after) << c.best << " vs " << c.run;
        EXPECT_EQ(SavedProgress::Instance().overallScore, c.run);
    }
}

TEST_F(GameFlow, LeavingARunWithTheBackKeyBanksNothingUntilTheNextVisit) {
    boot();
    play();
    GameManager::scoreUp = 77;
    h().step();
    h().key(Key::Escape);
    EXPECT_EQ(h().sceneName(), "Game_Brakka") << "the run asks first";
    h().key(Key::Escape);
    EXPECT_EQ(h().sceneName(), "MainMenu");
    EXPECT_EQ(SavedProgress::Instance().overallScore, 0);
    EXPECT_TRUE(posts().empty());
    // Leaving skipped the end-of-run steps, so the latch is still open. That is why the next visit
    // runs them once.
    EXPECT_TRUE(GameManager::canAdd);
    // The next visit's first frame runs the end-of-run steps with a run score of 0.
    boot();
    ASSERT_EQ(posts().size(), 1u);
    // The 77 points of the abandoned run are gone by now; a post of 77 would mean the score
    // outlived the scene.
    EXPECT_EQ(posts()[0].score, 0);
    EXPECT_EQ(SavedProgress::Instance().overallScore, 0);
    EXPECT_TRUE(shown(manager().highScoreText));
    EXPECT_TRUE(shown(manager().lastScoreText));
}

TEST_F(GameFlow, ASecondChanceGoesOnFromTheScoreAndBanksItAgain) {
    boot();
    play();
    GameManager::scoreUp = 40;
    GameManager::isGameOver = true;
    h().step(2);
    EXPECT_EQ(SavedProgress::Instance().overallScore, 40);
    // Read before the second chance, to show that the row count goes on by one instead of starting
    // again from zero.
    const std::int32_t rows = SpawnBox::countOfSpawnedLines;
    manager().SecondChanceButton();
    h().step(2);
    EXPECT_FALSE(GameManager::isGameOver);
    EXPECT_NE(player(), nullptr) << "a freshly set-up field";
    EXPECT_EQ(SpawnBox::countOfSpawnedLines, rows + 1);
    EXPECT_EQ(GameManager::scoreUp, 40);
    GameManager::scoreUp += 5;
    GameManager::isGameOver = true;
    h().step(2);
    // The score goes on from 40 to 45 and is banked whole a second time: 40 + 45 = 85. Banking
    // just the 5 new points would give 45.
    EXPECT_EQ(SavedProgress::Instance().overallScore, 85);
    ASSERT_EQ(posts().size(), 2u);
    EXPECT_EQ(posts()[1].score, 45);
}

TEST_F(GameFlow, TheUpgradePanelBuysLevels) {
    SavedProgress::Instance().overallScore = 50;
    // Booting the scene reads the bank from the file, so points set in memory alone would be lost.
    SavedProgress::Instance().saveUser();
    boot();
    tapWidget("buttonUpgrade");
    GameManager& m = manager();
    EXPECT_TRUE(shown(m.panelUpgrade));
    EXPECT_FALSE(shown(m.buttonShop));
    EXPECT_FALSE(shown(m.buttonUpgrade));
    EXPECT_EQ(m.allScore->text, "50");
    // 50 - 8 - 16 leaves 26. The second damage level costs 84, so the third tap must change
    // neither the level nor the bank.
    tapWidget("buttonSpeedUpGO");   // 8
    tapWidget("buttonPowerUpGO");   // 16
    tapWidget("buttonPowerUpGO");   // 84 is too dear now
    EXPECT_EQ(SavedProgress::Instance().speedLevel, 2);
    EXPECT_EQ(SavedProgress::Instance().powerLevel, 2);
    EXPECT_EQ(SavedProgress::Instance().overallScore, 26);
    EXPECT_EQ(m.levelSpeed->text, "Shooting\n Speed\n Level 2\n42");
    EXPECT_EQ(m.levelPower->text, "Shooting\n Damage\n Level 2\n84");
    EXPECT_EQ(m.allScore->text, "26");
    tapWidget("ExitUpgradeButton");
    EXPECT_FALSE(shown(m.panelUpgrade));
    EXPECT_TRUE(shown(m.buttonShop));
    waitForSaves();
    // A separate object, so the figures checked come from the file and not from the shared
    // instance in memory.
    SavedProgress reread;
    reread.loadUser();
    EXPECT_EQ(reread.overallScore, 26);
    EXPECT_EQ(reread.speedLevel, 2);
}

// The big figure over the menu is the bank, and it follows every purchase at once.
TEST_F(GameFlow, TheBankFigureFollowsEveryPurchase) {
    SavedProgress::Instance().overallScore = 1000;
    SavedProgress::Instance().saveUser();
    boot();
    GameManager& m = manager();
    EXPECT_EQ(m.scoreText->text, "1.00K");
    tapWidget("buttonUpgrade");
    tapWidget("buttonPowerUpGO");   // 16
    EXPECT_EQ(m.scoreText->text, "984");
    // The focus still lies on the speed card although the damage button was tapped just before:
    // 984 - 8 = 976.
    h().key(Key::Space);            // the keys buy too: speed, 8
    EXPECT_EQ(m.scoreText->text, "976");
    tapWidget("ExitUpgradeButton");
    // One more frame with the panel closed, to catch a menu update that would put an old figure
    // back.
    h().step();
    EXPECT_EQ(m.scoreText->text, "976");
}

// In the upgrade panel the arrows (and A/D) only move the focus; Return and Space buy the
// focused card.
TEST_F(GameFlow, UpgradeKeysMoveAFocusAndOnlyReturnOrSpaceBuy) {
    struct Case {
        std::vector<Key> keys;
        std::int64_t speed, power;
    };
    // 100 points pay for both first levels, 8 + 16, so a level that stays at 1 was not bought for
    // want of a key and not for want of points. The first case moves the focus five times and buys
    // nothing.
    const Case cases[] = {
        {{Key::Right, Key::Left, Key::D, Key::A, Key::Right}, 1, 1},
        {{Key::Return}, 2, 1},
        {{Key::Right, Key::Space}, 1, 2},
        {{Key::D, Key::Return, Key::Left, Key::Return}, 2, 2},
    };
    for (const auto& c : cases) {
        SetUp();
        SavedProgress::Instance().overallScore = 100;
        SavedProgress::Instance().saveUser();
        boot();
        h().key(Key::W);
        ASSERT_TRUE(shown(manager().panelUpgrade));
        for (Key k : c.keys) h().key(k);
        EXPECT_EQ(SavedProgress::Instance().speedLevel, c.speed) << c.keys.size();
        EXPECT_EQ(SavedProgress::Instance().powerLevel, c.power) << c.keys.size();
        EXPECT_TRUE(shown(manager().upgradeFocus)) << "the keys show where they point";
    }
}

// "<" and the back key ask before a run in play is left; the game stands still meanwhile.
TEST_F(GameFlow, LeavingARunAsksFirst) {
    enum class Ask { Key, Button };
    enum class Answer { Escape, Return, LeaveButton, Space, StayButton };
    struct Case {
        Ask ask;
        Answer answer;
        bool leaves;
    };
    const Case cases[] = {{Ask::Key, Answer::Escape, true},       {Ask::Button, Answer::Return, true},
                          {Ask::Key, Answer::LeaveButton, true},  {Ask::Button, Answer::Space, false},
                          {Ask::Key, Answer::StayButton, false}};
    for (const auto& c : cases) {
        SetUp();
        boot();
        play();
        quietRun();
        GameManager::scoreUp = 55;
        if (c.ask == Ask::Key) h().key(Key::Escape);
        else tapWidget("ExitButton");
        GameManager& m = manager();
        ASSERT_EQ(h().sceneName(), "Game_Brakka");
        ASSERT_TRUE(shown(m.leaveConfirm));
        // Game time is read while the question is open; ten more steps must not move it.
        const float t = Time::time();
        h().step(10);
        EXPECT_EQ(Time::time(), t) << "frozen while it asks";
        switch (c.answer) {
            case Answer::Escape: h().key(Key::Escape); break;
            case Answer::Return: h().key(Key::Return); break;
            case Answer::LeaveButton: tapWidget("LeaveButton"); break;
            case Answer::Space: h().key(Key::Space); break;
            case Answer::StayButton: tapWidget("StayButton"); break;
        }
        EXPECT_EQ(h().sceneName(), c.leaves ? "MainMenu" : "Game_Brakka") << static_cast<int>(c.answer);
        // The time scale outlives the scene, so it has to be back at 1 on both ways out. Left
        // frozen, it would stop the main menu as well.
        EXPECT_EQ(Time::timeScale(), 1.0f) << "time runs again";
        if (c.leaves) {
            EXPECT_EQ(SavedProgress::Instance().overallScore, 0) << "its points are lost";
            // The manager belonged to the scene just left, so m must not be touched after this
            // point.
            continue;
        }
        EXPECT_FALSE(shown(m.leaveConfirm));
        EXPECT_FALSE(GameManager::isGameOver);
        EXPECT_EQ(GameManager::scoreUp, 55);
        // The clock moves again only with a further step, so one is taken before comparing with t.
        h().step();
        EXPECT_GT(Time::time(), t);
    }
}

// With no run in play there are no points to lose, so a single press is enough.
TEST_F(GameFlow, TheMenuLeavesWithoutAsking) {
    boot();
    tapWidget("ExitButton");
    EXPECT_EQ(h().sceneName(), "MainMenu");
}

TEST_F(GameFlow, TheKeyboardAloneDrivesTheMenu) {
    SavedProgress::Instance().overallScore = 10;
    SavedProgress::Instance().saveUser();
    boot();
    GameManager& m = manager();
    h().key(Key::W);
    EXPECT_TRUE(shown(m.panelUpgrade));
    // Space depends on the panel: open, it buys the focused speed level, 8 of the 10 points;
    // closed, as further down, it starts the run.
    h().key(Key::Space);
    EXPECT_EQ(SavedProgress::Instance().speedLevel, 2);
    h().key(Key::S);
    EXPECT_FALSE(shown(m.panelUpgrade));
    h().key(Key::Space);
    EXPECT_FALSE(GameManager::isGameOver);
    ASSERT_NE(player(), nullptr);
    const float x = player()->transform().position().x;
    h().keyDown(Key::Right);
    h().step(20);
    h().keyUp(Key::Right);
    // The turret is read after one more step, once the key is up. Holding Right for 20 steps must
    // have carried it more than one unit.
    h().step();
    EXPECT_GT(player()->transform().position().x, x + 1);
}

// The back key closes an open panel first and leaves only from the bare screen (a run in play
// asks once).
TEST_F(GameFlow, TheBackKeyLeavesFromEveryState) {
    // State 0 is the bare menu, 1 a run in play and 2 the open upgrade panel. States 1 and 2 use
    // up one Escape before the shared last one, which must leave in all three.
    for (int state = 0; state < 3; ++state) {
        SetUp();
        boot();
        if (state == 1) play();
        if (state == 2) {
            h().key(Key::W);
            ASSERT_TRUE(shown(manager().panelUpgrade));
            h().key(Key::Escape);
            EXPECT_EQ(h().sceneName(), "Game_Brakka") << "the first Escape only closes the panel";
            EXPECT_FALSE(shown(manager().panelUpgrade));
            EXPECT_TRUE(shown(manager().buttonUpgrade));
            EXPECT_TRUE(shown(manager().buttonShop));
        }
        if (state == 1) {
            h().key(Key::Escape);
            EXPECT_EQ(h().sceneName(), "Game_Brakka") << "a run in play asks first";
        }
        h().key(Key::Escape);
        EXPECT_EQ(h().sceneName(), "MainMenu") << state;
    }
}

TEST_F(GameFlow, BloomFollowsTheGraphicsQuality) {
    struct Case {
        GraphicSettings quality;
        bool standard, mobile;
    };
    const Case cases[] = {{GraphicSettings::High, true, false},
                          {GraphicSettings::Medium, false, true},
                          {GraphicSettings::Low, false, false}};
    for (const auto& c : cases) {
        SetUp();
        User::Instance().graphicSettings = c.quality;
        // The quality is saved as well as set, so that it still holds if the user's record is read
        // again while booting.
        User::Instance().saveUser();
        boot();
        GameObject* cam = GameObject::find("Main Camera");
        ASSERT_NE(cam, nullptr);
        bool standard = false, mobile = false;
        // The argument true takes in inactive objects too. MobileBloom is a kind of Bloom, so one
        // search finds both, and the cast picks which of the two flags is assigned.
        for (Bloom* b : cam->getComponentsInChildren<Bloom>(true))
            (dynamic_cast<MobileBloom*>(b) ? mobile : standard) = b->enabled();
        EXPECT_EQ(standard, c.standard) << static_cast<int>(c.quality);
        EXPECT_EQ(mobile, c.mobile) << static_cast<int>(c.quality);
    }
}

}  // namespace
}  // namespace sextet::brakka::test
