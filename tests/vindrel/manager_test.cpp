// The run manager: stored settings and their bad values, items and levels, the timed score of
// the Free mode, the stored best and last scores, the back key.
#include <filesystem>

#include "engine/audio/audio.hpp"
#include "engine/input/input.hpp"
#include "engine/render/draw2d.hpp"
#include "engine/render/light.hpp"
#include "engine/services/share.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "games/vindrel/menu_manager.hpp"
#include "tests/vindrel/vindrel_fixture.hpp"

namespace sextet::vindrel::test {
namespace {

using namespace events;

// A missing value is not a bad one: the defaults apply without a warning, while the bad values of
// the next test each leave a line in the log.
TEST_F(VindrelTest, AnEmptyStoreGivesTheDefaults) {
    boot(GameMode::PickUp, [] { Prefs::deleteAll(); });
    EXPECT_EQ(gm().m_GameMode, GameMode::PickUp);
    EXPECT_TRUE(gm().LowSettings);
    EXPECT_EQ(QualitySettings::masterTextureLimit, 2);
    EXPECT_FALSE(RenderSettings::fog);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_TRUE(stored::readSoundOn());
    EXPECT_TRUE(gm().isGameOver);
    EXPECT_EQ(h().log().count(LogLevel::Warning), 0);
}

TEST_F(VindrelTest, BadStoredValuesFallBackWithOneLineEach) {
    struct Case {
        const char* what;
        std::function<void()> store;
        const char* key;
    };
    // The cases cover two kinds of bad value: a number outside its range, and a value stored under
    // the right key with the wrong type, such as text for the mode or an int for the volume.
    const Case cases[] = {
        {"mode 0", [] { stored::GameMode.set(0); }, "KT-VR-GameMode"},
        {"mode 9", [] { stored::GameMode.set(9); }, "KT-VR-GameMode"},
        {"mode as text", [] { Prefs::setString("KT-VR-GameMode", "Free"); }, "KT-VR-GameMode"},
        {"volume 3", [] { stored::Volume.set(3.0f); }, "KT-VR-Volume"},
        {"volume as int", [] { Prefs::setInt("KT-VR-Volume", 1); }, "KT-VR-Volume"},
        {"quality 5", [] { stored::Quality.set(5); }, "KT-VR-Quality"},
        {"sound 4", [] { stored::Sound.set(4); }, "KT-RV-Sound"},
    };
    for (const Case& c : cases) {
        boot(GameMode::PickUp, c.store);
        EXPECT_EQ(gm().m_GameMode, GameMode::PickUp) << c.what;
        // Counted by key, so a reader that reports the same bad value twice fails. Several cases
        // share a key, so the count also relies on each boot starting with a fresh log.
        int lines = 0;
        for (const LogLine& l : h().log().lines())
            if (l.text.find(c.key) != std::string::npos) ++lines;
        EXPECT_EQ(lines, 1) << c.what;
        startQuiet();   // the run plays
        takeItem();
        EXPECT_EQ(gm().point(), 1) << c.what;
    }
}

TEST_F(VindrelTest, StoredSoundOffSilencesTheRun) {
    boot(GameMode::PickUp, [] { stored::Sound.set(0); });
    startQuiet();
    takeItem();
    h().step();
    // The streamed part is evaluated only when the check fails, that is when there is a voice, so
    // front() is not called on an empty list.
    EXPECT_TRUE(Audio::voices().empty()) << Audio::voices().front().clip;
}

// With "SOUND: DISABLE" stored, nothing sounds in a visit: not the level chime at the run
// start or a level-up, not after the options or the pause window was opened first, not
// when the pause window's volume is touched.
TEST_F(VindrelTest, ADisabledSoundSilencesEverythingWhicheverScreenOpensFirst) {
    struct Case {
        const char* what;
        std::function<void()> first;
    };
    const Case cases[] = {
        {"the game screen", [] {}},
        {"the options first", [this] { tapWidget("ButtonOptions"); tapWidget("ButtonCloseOptions"); }},
        {"the pause window first", [this] {
             // The pause button needs a run, so this case starts one and ends it again before the
             // shared steps below start their own.
             startQuiet();
             tapWidget("ButtonPause");
             screen().SetVolume(0.8f);
             tapWidget("ButtonResume");
             gm().GameOver();
         }},
    };
    for (const Case& c : cases) {
        boot(GameMode::PickUp, [] {
            stored::Sound.set(0);
            // A volume above zero, so that the silence can come only from the sound setting.
            stored::Volume.set(0.3f);
        });
        // Checks the listener's volume and the voices separately: a clip playing at volume 0 is
        // still a failure, and is reported by name.
        auto silent = [&](const char* when) {
            EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f) << c.what << ", " << when;
            for (const auto& v : Audio::voices()) ADD_FAILURE() << c.what << ", " << when << ": " << v.clip;
        };
        silent("opened");
        c.first();
        om().StartObstacles = false;
        gm().StartGame();
        h().stepSeconds(1.2);   // the level's voice line comes 1 s after the start
        silent("run start");
        // A level is left when the points exceed PointsNeeded, not when they reach it, hence <=: a
        // threshold of 5 takes 6 items.
        for (int i = 0; i <= gm().Levels[0].PointsNeeded; ++i) takeItem();
        h().stepSeconds(1.2);
        silent("level-up");
    }
    // Enabled again from the options: the stored volume and the music come back.
    MenuManager::instance()->ChangeAudio(true);
    // Compared with what is stored by now and not with 0.3, because the last case has called
    // SetVolume(0.8f).
    EXPECT_FLOAT_EQ(AudioListener::volume(), stored::readVolume());
    EXPECT_FALSE(Audio::voices().empty());
}

TEST_F(VindrelTest, BadStoredScoresReadAsZero) {
    boot(GameMode::PickUp, [] {
        stored::BestScore.set(-5);
        stored::LastScore.set(2000000000);
    });
    startQuiet();
    takeItem();
    takeItem();
    gm().GameOver();
    EXPECT_EQ(stored::BestScore.get(), 2);   // -5 was no best score to keep
    EXPECT_TRUE(h().log().contains("KT-RV-BestScore"));
}

// With a bonus of 3 the five messages carry 3, 6, 9, 12 and 15, while the best score is stored as
// the plain count of items, 5.
TEST_F(VindrelTest, BonusPointMultipliesThePointMessagesNotTheStoredBest) {
    boot(GameMode::PickUp, [] {
        User::Instance().bonusPoint = 3;
        User::Instance().saveUser();
    });
    startQuiet();
    // Created after the run has started, so that it holds the messages of the five items alone.
    Heard<OnPoint> points;
    for (int i = 0; i < 5; ++i) takeItem();
    ASSERT_EQ(points.count(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(points.messages[static_cast<std::size_t>(i)].Point, (i + 1) * 3);
    gm().GameOver();
    EXPECT_EQ(stored::BestScore.get(), 5);
}

// A game over stores the score of the run before it as the last score. After 4 there is none to
// store, after 7 it is 4, and after 2 it is 7. The best score goes 4, 7, 7, which makes two
// records.
TEST_F(VindrelTest, RunsOfFourSevenAndTwoStoreTheLastScoreOneRunLate) {
    boot();
    Heard<OnNewHighScore> records;
    const int runs[] = {4, 7, 2};
    for (int i = 0; i < 3; ++i) {
        startQuiet();
        for (int k = 0; k < runs[i]; ++k) takeItem();
        gm().GameOver();
        if (i == 0) { EXPECT_FALSE(stored::LastScore.exists()) << "the first run stores no last score"; }
        h().step();
    }
    EXPECT_EQ(stored::LastScore.get(), 7);
    EXPECT_EQ(stored::BestScore.get(), 7);
    EXPECT_EQ(records.count(), 2);
    EXPECT_EQ(gm().PlayTimes, 3);
}

TEST_F(VindrelTest, LevelThresholdsAndTheBar) {
    boot(GameMode::PickUp, [] {});
    // Three levels with small thresholds, set before the run starts, so the bar can be worked out
    // by hand. A level spans PointsNeeded + 1 minus the points it began at: 6 - 0 = 6, then 13 - 6
    // = 7, then 15 - 13 = 2.
    gm().Levels.resize(3);
    gm().Levels[0].PointsNeeded = 5;
    gm().Levels[1].PointsNeeded = 12;
    gm().Levels[1].Name = "SECOND";
    gm().Levels[2].PointsNeeded = 14;
    startQuiet();
    // The first level asks for 6 items (it is left at 6 > 5): the bar is never full before.
    EXPECT_EQ(gm().NextScoreByLevel, 6);
    for (int i = 0; i < 5; ++i) takeItem();
    EXPECT_EQ(gm().CurrentLevel(), 1);
    EXPECT_FLOAT_EQ(gm().FilledScoreImg->fillAmount, 0.83f);   // 5 of 6, in whole percent
    takeItem();   // the sixth: a new level, and the bar starts it empty
    EXPECT_EQ(gm().CurrentLevel(), 2);
    EXPECT_EQ(gm().NextScoreByLevel, 7);
    EXPECT_FLOAT_EQ(gm().FilledScoreImg->fillAmount, 0.0f);
    // The count and the bar are right at once, but the label is read after a frame has passed.
    h().step();
    EXPECT_EQ(gm().LevelText->text, "SECOND");
    takeItem();
    EXPECT_FLOAT_EQ(gm().FilledScoreImg->fillAmount, 0.14f);   // 1 of 7
    for (int i = 0; i < 5; ++i) takeItem();
    // 6 of 7 is 0.857, and the percentage is cut off, not rounded, so 0.85 and not 0.86.
    EXPECT_FLOAT_EQ(gm().FilledScoreImg->fillAmount, 0.85f);
    takeItem();   // 13 > 12: the last level, 2 items to its threshold
    EXPECT_EQ(gm().CurrentLevel(), 3);
    EXPECT_FLOAT_EQ(gm().FilledScoreImg->fillAmount, 0.0f);
    takeItem();
    EXPECT_FLOAT_EQ(gm().FilledScoreImg->fillAmount, 0.5f);
    // 14 items are taken by now, so these make 33. That is 20 into a level of 2, and the bar stays
    // at 1 instead of running past it.
    for (int i = 0; i < 19; ++i) takeItem();   // past the last entry: no level-up, items still count
    EXPECT_EQ(gm().CurrentLevel(), 3);
    EXPECT_EQ(gm().point(), 33);
    EXPECT_FLOAT_EQ(gm().FilledScoreImg->fillAmount, 1.0f);
}

TEST_F(VindrelTest, ALevelUpSlowsTimeAndRaisesTheObstacleLevel) {
    boot();
    startQuiet();
    const int needed = gm().Levels[0].PointsNeeded;
    for (int i = 0; i <= needed; ++i) takeItem();
    EXPECT_EQ(gm().CurrentLevel(), 2);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f);
    // CurrentLevel counts from 1 and Levels from 0, so level 2 is described by Levels[1].
    EXPECT_EQ(gm().currentObstacleLevel, gm().Levels[1].ObstaclesLevel);
}

TEST_F(VindrelTest, FreeModeTimedScore) {
    boot(GameMode::Free);
    om().StartObstacles = false;
    gm().StartGame();
    const float started = Time::time();
    // Each entry holds the seconds since the start and the points gained in that frame.
    std::vector<std::pair<float, int>> steps;
    int last = 0;
    // The window closes before 2.25 s, when a sixth gain would be due.
    while (Time::time() < started + 2.2f) {
        h().step();
        if (gm().progressiveScore != last) {
            steps.emplace_back(Time::time() - started, gm().progressiveScore - last);
            last = gm().progressiveScore;
        }
    }
    // Stops the test here if there are too few gains, as steps[0] is read next.
    ASSERT_GE(steps.size(), 4u);
    EXPECT_NEAR(steps[0].first, 1.0f, 0.02f);
    // The tolerance is a little more than one frame of 1/60 s, since a gain can only show at the
    // end of a frame.
    for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_NEAR(steps[i].first - steps[i - 1].first, 0.25f, 0.02f);
    for (const auto& [t, points] : steps) {
        EXPECT_GE(points, 3) << t;
        EXPECT_LE(points, 7) << t;
    }
    EXPECT_EQ(steps.size(), 5u);   // at 1.0, 1.25, 1.5, 1.75 and 2.0 s
}

TEST_F(VindrelTest, FreeModeLevelsRiseWithTheTimedScore) {
    boot(GameMode::Free);
    // Gains of 3 to 7 points pass 10 after two to four of them (7 + 7 = 14, or 3 + 3 + 3 + 3 =
    // 12), so between 1.25 and 1.75 s. The 300 frames allowed are about five seconds.
    gm().Levels[0].ProgressiveNeeded = 10;
    om().StartObstacles = false;
    gm().StartGame();
    ASSERT_TRUE(h().stepUntil([&] { return gm().CurrentLevel() == 2; }, 300));
    EXPECT_GT(gm().progressiveScore, 10);
    gm().GameOver();
    // The Free mode keeps its best score under a key of its own, so the best score of the item
    // mode must stay unset.
    EXPECT_EQ(stored::BestScoreProgressive.get(), gm().progressiveScore);
    EXPECT_FALSE(stored::BestScore.exists());
}

// Scores are stored by GameOver, and the back key leaves for the menu without it. The three items
// would otherwise have made a first best score.
TEST_F(VindrelTest, TheBackKeyLeavesWithoutStoringScores) {
    boot();
    startQuiet();
    for (int i = 0; i < 3; ++i) takeItem();
    h().key(Key::Escape);
    EXPECT_EQ(h().sceneName(), "MainMenu");
    EXPECT_FALSE(stored::BestScore.exists());
    EXPECT_FALSE(stored::LastScore.exists());
}

TEST_F(VindrelTest, ASecondGameOverIsIgnored) {
    boot();
    startQuiet();
    takeItem();
    Heard<OnFailGame> failed;
    gm().GameOver();
    gm().GameOver();
    EXPECT_EQ(failed.count(), 1);
    takeItem();   // after the run: the count moves, nothing else happens
    // CacheScore keeps the score the run ended with, so the item taken afterwards does not change
    // it.
    EXPECT_EQ(gm().CacheScore, 1);
}

TEST_F(VindrelTest, ShareWritesTheScreenshotAndSaysWhere) {
    boot();
    startQuiet();
    gm().GameOver();
    gm().ShareScreenshot();
    // The picture is not there when ShareScreenshot returns; the frames that follow write the file
    // and make the offer.
    h().step(2);
    const std::string path = persistentDataPath() + "/MyRecordImage.png";
    EXPECT_EQ(gm().path, path);
    EXPECT_TRUE(fileExists(path));
    ASSERT_TRUE(ShareSheet::instance().lastOffer());
    EXPECT_EQ(ShareSheet::instance().lastOffer()->headline, "Head Line");
    EXPECT_NE(gm().shareMessage.find("Screenshot saved to " + path), std::string::npos);
}

// The note under the results card's buttons: the folder on a line of its own, shrunk to
// fit however long it is, inside the card.
TEST_F(VindrelTest, TheShareNoteStaysInsideTheCard) {
    boot();
    // A folder name of 90 letters makes a path far longer than usual, so the note has to shrink to
    // fit its label.
    const std::string deep = h().dataDir() + "/" + std::string(90, 'd') + "/sextet";
    std::filesystem::create_directories(deep);
    setDataFolderOverride(deep);
    startQuiet();
    killBox();
    ASSERT_TRUE(waitForResults());
    h().stepSeconds(0.5);
    tapWidget("ButtonShare");
    h().step(3);
    // Put back before the first check, because a failed ASSERT leaves the test at once and the
    // override would stay in force for the tests after it.
    setDataFolderOverride(h().dataDir());
    ui::Text& note = *screen().ShareText;
    ASSERT_NE(note.text.find("Screenshot saved to\n" + deep), std::string::npos) << note.text;
    const Rect card = ui::rectOf(h().findAny("Results")->transform().find("Card")->gameObject()).screenRect();
    const Rect box = ui::rectOf(note.gameObject()).screenRect();
    EXPECT_GE(box.yMin(), card.yMin());
    EXPECT_LE(box.xMax(), card.xMax());
    // Its longest line, at the size it is drawn, fits the label's width.
    const std::string path = note.text.substr(note.text.find('\n') + 1);
    EXPECT_LE(Font::measure(path, note.drawnFontSize(), note.bold).x, box.width);
}

TEST_F(VindrelTest, AShareWithNoWritableFolderSaysSoAndTheScreenStays) {
    boot();
    startQuiet();
    gm().GameOver();
    // No folder can be created under /proc, not even by root, so writing the file is bound to
    // fail.
    setDataFolderOverride("/proc/vindrel-no-such-folder");
    gm().ShareScreenshot();
    h().step(2);
    setDataFolderOverride(h().dataDir());
    EXPECT_EQ(gm().shareMessage, "Could not save the screenshot");
    EXPECT_TRUE(h().log().contains("screenshot could not be written"));
    EXPECT_FALSE(ShareSheet::instance().lastOffer());
}

// The two waits stand on either side of the six seconds: still in progress at 5.9 s, finished at
// 6.1 s with a picture held in cacheScreenShot.
TEST_F(VindrelTest, TheScreenshotWaitsSixSeconds) {
    boot();
    gm().TakeScreenShot();
    EXPECT_TRUE(gm().takeInProgress);
    gm().ShareScreenshot();   // ignored while a capture runs
    EXPECT_FALSE(ShareSheet::instance().lastOffer());
    h().stepSeconds(5.9);
    EXPECT_TRUE(gm().takeInProgress);
    h().stepSeconds(0.2);
    EXPECT_FALSE(gm().takeInProgress);
    EXPECT_FALSE(gm().cacheScreenShot.empty());
}

}  // namespace
}  // namespace sextet::vindrel::test

namespace sextet::vindrel::test {
namespace {

TEST_F(VindrelTest, TheWallsScrollWithTheLevelSpeed) {
    boot();
    startQuiet();
    // Lets some time pass first, so that the expected offset is well away from zero.
    h().step(30);
    const float expected = -(Time::time() * static_cast<float>(gm().GetLevelSpeed()));
    h().step();   // the offset is written during the frame, from its start time
    for (const auto& m : gm().LevelMats) EXPECT_NEAR(m->mainTextureOffset.y, expected, 0.05f);
    // The loop above would pass on an empty list, so the number of materials is checked as well.
    EXPECT_EQ(gm().LevelMats.size(), 2u);
}

}  // namespace
}  // namespace sextet::vindrel::test
