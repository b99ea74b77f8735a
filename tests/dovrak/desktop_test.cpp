// Playing with a mouse and a keyboard: the desktop split in the tutorial, prompt keys, the saw
// sound played once, the Music and Sound switches, the tutorial's end label, the New best mark.
#include "engine/audio/audio.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/ui.hpp"
#include "games/dovrak/player_script.hpp"
#include "games/dovrak/settings.hpp"
#include "tests/dovrak/dovrak_fixture.hpp"

namespace sextet::dovrak::test {
namespace {

// The accessors look their object up on each call and dereference it unchecked, so they need a
// booted game. In return they stay right when a test boots again inside a loop.
class DovrakDesktop : public DovrakTest {
protected:
    TutorialController& tutorial() { return *h().findComponent<TutorialController>(); }
    ui::Text& label() { return *h().find("Canvas/ScoreLabel")->getComponent<ui::Text>(); }
    // Returns two frames after the release, so callers check a state in which the key is already
    // up.
    void holdKey(Key k, double seconds) {
        h().keyDown(k);
        h().stepSeconds(seconds);
        h().keyUp(k);
        h().step(2);
    }
    // Counts the voices whose clip name contains "sawHum"; each comparison adds 0 or 1.
    int sawVoices() {
        int n = 0;
        for (const auto& v : Audio::voices()) n += v.clip.find("sawHum") != std::string::npos;
        return n;
    }
};

// Goes through the whole tutorial once for each way to split, with a new boot each time, since the
// run before has ended the tutorial.
TEST_F(DovrakDesktop, TheTutorialIsPlayedWithKeysAloneAndNamesTheDesktopSplit) {
    // One way to split. The callback hides whether it takes one key, two keys or a mouse button,
    // so the loop below can treat them alike.
    struct Split {
        const char* name;
        std::function<void(bool)> hold;   // true: press, false: release
    };
    const Split splits[] = {
        {"Space", [this](bool on) { on ? h().keyDown(Key::Space) : h().keyUp(Key::Space); }},
        {"both arrows",
         [this](bool on) {
             for (Key k : {Key::Left, Key::Right}) on ? h().keyDown(k) : h().keyUp(k);
         }},
        {"right mouse button",
         [](bool on) { on ? InputEvents::mouseButtonDown(1) : InputEvents::mouseButtonUp(1); }},
    };
    for (const Split& s : splits) {
        boot(true);
        h().step();
        // Two holds of 1.1 s, one for each side, bring the tutorial to its last level. An arrow
        // does for one and a letter key for the other, so both kinds of key are tried.
        holdKey(Key::Left, 1.1);
        holdKey(Key::D, 1.1);
        ASSERT_EQ(tutorial().currentLevel, TutorialController::Level::both) << s.name;
        EXPECT_EQ(label().text, "Hold Space, both arrows\nor the right mouse button to split") << s.name;
        s.hold(true);
        // The same 1.1 s hold finishes the last level; whether the tutorial still runs is checked
        // after the release.
        h().stepSeconds(1.1);
        s.hold(false);
        h().step(2);
        EXPECT_FALSE(TutorialController::isRunning) << s.name;
    }
}

TEST_F(DovrakDesktop, ReleasedKeysBringTheBlocksBackAsPromptlyAsALiftedFinger) {
    boot(false);
    removeGenerator();
    h().keyDown(Key::Left);
    h().stepSeconds(0.5);
    // Makes sure the key did steer, or the None after the release would prove nothing.
    ASSERT_EQ(input().MappedInput(), InputType::Left);
    h().keyUp(Key::Left);
    h().step(2);
    EXPECT_EQ(input().MappedInput(), InputType::None) << "no smoothed axis tail";
    h().stepSeconds(0.3);
    ASSERT_NE(player(), nullptr);
    // 0.3 s after the release both blocks must be within 0.05 of their places at -0.3 and 0.3.
    EXPECT_NEAR(player()->currentX.Left(), -0.3f, 0.05f);
    EXPECT_NEAR(player()->currentX.Right(), 0.3f, 0.05f);
}

TEST_F(DovrakDesktop, TheSawSoundsOnceAtItsVolumeNotForTheWholeContact) {
    boot(false);
    removeGenerator();
    h().keyDown(Key::Left);   // the left block grinds along the left wall
    // Stops as soon as a saw voice exists, so the count that follows is taken at the start of the
    // contact. The limit of 120 makes a missing sound fail the test instead of stepping on
    // forever.
    ASSERT_TRUE(h().stepUntil([&] { return sawVoices() > 0; }, 120)) << "no saw sound at the wall";
    EXPECT_EQ(sawVoices(), 1);
    for (const auto& v : Audio::voices())
        if (v.clip.find("sawHum") != std::string::npos) {
            // A voice that does not loop ends by itself, which the check after 1.5 s depends on,
            // as the key is still held then.
            EXPECT_FALSE(v.loop);
        }
    h().stepSeconds(1.5);   // longer than the clip, still against the wall
    EXPECT_EQ(sawVoices(), 0) << "the saw went on for the whole contact";
    h().keyUp(Key::Left);
}

TEST_F(DovrakDesktop, MusicAndSoundSwitchesSilenceTheirPart) {
    struct Case {
        int music, sound;
    };
    // All four combinations are tried, so a switch that also silenced the other part would be
    // caught.
    for (const Case c : {Case{1, 1}, Case{0, 1}, Case{1, 0}, Case{0, 0}}) {
        boot(false);
        Prefs::setInt("Music", c.music);   // before the first frame, where the music starts
        Prefs::setInt("Sound", c.sound);
        h().step(2);
        bool music = false;
        // Music is told from the effects by its loop flag, not by a clip name.
        for (const auto& v : Audio::voices()) music = music || v.loop;
        EXPECT_EQ(music, c.music == 1) << c.music << c.sound;
        killPlayer();
        // The voices are looked at as soon as gameOver turns true, while an explosion that was
        // started can still be heard.
        ASSERT_TRUE(h().stepUntil([&] { return manager().gameOver; }, 300));
        bool explosion = false;
        for (const auto& v : Audio::voices()) explosion = explosion || v.clip.find("explosion") != std::string::npos;
        EXPECT_EQ(explosion, c.sound == 1) << c.music << c.sound;
    }
}

// The looping voice is checked before the first tap, so the silence afterwards comes from the
// toggle. One frame is allowed for each change.
TEST_F(DovrakDesktop, TheMusicToggleTakesEffectAtOnce) {
    boot(false);
    killPlayer();
    h().stepSeconds(0.5);
    tapWidget("ButtonSettings");
    auto looping = [] {
        for (const auto& v : Audio::voices())
            if (v.loop) return true;
        return false;
    };
    ASSERT_TRUE(looping());
    tapWidget("ToggleMusic");
    h().step();
    EXPECT_FALSE(looping());
    tapWidget("ToggleMusic");
    h().step();
    EXPECT_TRUE(looping());
}

TEST_F(DovrakDesktop, EnterOrSpacePlaysAgainFromTheGameOverCard) {
    for (Key k : {Key::Return, Key::Space}) {
        boot(false);
        removeGenerator();
        killPlayer();
        // findAny also returns the panel while it is hidden, which lets this wait poll it before
        // it shows and the last check read it after it closes.
        ASSERT_TRUE(h().stepUntil([&] { return h().findAny("GameOverPanel")->activeSelf(); }, 300));
        h().key(k);
        h().step();
        // The player was killed above, so having one again means the key began a new run.
        EXPECT_NE(player(), nullptr) << "a fresh run with its blocks";
        EXPECT_FALSE(h().findAny("GameOverPanel")->activeSelf());
    }
}

TEST_F(DovrakDesktop, TheTutorialEndsOnTheScoreCarriedOver) {
    boot(true);
    // Set before the first frame. The label shows prompts during the tutorial, so "37" can appear
    // there once the last level is done.
    GameManager::score = 37;   // a run left with the back key, below the carry limit
    h().step();
    holdKey(Key::Left, 1.1);
    holdKey(Key::Right, 1.1);
    holdKey(Key::Space, 1.1);
    ASSERT_FALSE(TutorialController::isRunning);
    EXPECT_EQ(label().text, "37");
    // The score is a static member and outlives this test, so it is put back to 0 for the next
    // one.
    GameManager::score = 0;
}

TEST_F(DovrakDesktop, TheGameOverCardMarksANewBest) {
    struct Case {
        int storedBest;
        float score;
        bool mark;
    };
    // 12 beats a stored 0 and gets the mark, and 12 against 50 does not. The last case is a tie: 0
    // against 0 is no new best, so a first run without points goes unmarked.
    for (const Case c : {Case{0, 12, true}, Case{50, 12, false}, Case{0, 0, false}}) {
        boot(false);
        // The stored best and the score have to be in place before the death that brings up the
        // card.
        User::Instance().highScoreDovrak = c.storedBest;
        GameManager::score = c.score;
        removeGenerator();
        killPlayer();
        ASSERT_TRUE(h().stepUntil([&] { return h().findAny("GameOverPanel")->activeSelf(); }, 300));
        EXPECT_EQ(h().findAny("NewBest")->activeSelf(), c.mark) << c.storedBest << " " << c.score;
    }
}

}  // namespace
}  // namespace sextet::dovrak::test

namespace sextet::dovrak::test {
namespace {

class DovrakPause : public DovrakTest {
protected:
    // Asks a button inside the card, not the card object itself, whether it is active together
    // with all its parents.
    bool cardShowing() { return h().findAny("PauseCard")->getComponentInChildren<ui::Button>(true)->gameObject().activeInHierarchy(); }
};

TEST_F(DovrakPause, TheButtonAndPFreezeTheRunBehindTheCardUntilATap) {
    struct Case {
        const char* name;
        std::function<void()> pause;
    };
    const Case cases[] = {{"button", [this] { tapWidget("ButtonPause"); }}, {"P key", [this] { h().key(Key::P); }}};
    for (const Case& c : cases) {
        boot(false);
        h().stepSeconds(0.5);
        // Kept from before the pause, because a tap on the button is also a press on the screen
        // and must not change the steering.
        const InputType before = input().MappedInput();
        c.pause();
        EXPECT_TRUE(cardShowing()) << c.name;
        EXPECT_EQ(Time::timeScale(), 0.0f) << c.name;
        EXPECT_EQ(input().MappedInput(), before) << c.name << ": the press on the button steered";
        const double frozen = Time::time();
        h().step(30);   // frames, not game seconds: the game's clock stands still
        EXPECT_NEAR(Time::time(), frozen, 1e-6) << c.name;
        tapWidget("ButtonContinue");
        EXPECT_FALSE(cardShowing()) << c.name;
        EXPECT_EQ(Time::timeScale(), 1.0f) << c.name;
    }
}

TEST_F(DovrakPause, NoPauseButtonOnceTheRunIsOver) {
    boot(false);
    h().step();
    // Seen active first, so its absence later is due to the end of the run.
    EXPECT_TRUE(h().findAny("ButtonPause")->activeSelf());
    killPlayer();
    ASSERT_TRUE(h().stepUntil([&] { return manager().gameOver; }, 300));
    h().step();
    EXPECT_FALSE(h().findAny("ButtonPause")->activeSelf());
    h().key(Key::P);
    // A pause would have set the scale to 0, as the test above shows for the same key press.
    EXPECT_EQ(Time::timeScale(), 1.0f) << "P does nothing on the game-over card";
}

}  // namespace
}  // namespace sextet::dovrak::test
