// The options menu: the mode choice through taps and keys, reaching the Free mode through the
// scene load; quality, audio and volume; bad stored values shown as the defaults in force.
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/rect_transform.hpp"
#include "games/vindrel/menu_manager.hpp"
#include "tests/vindrel/vindrel_fixture.hpp"

namespace sextet::vindrel::test {
namespace {

MenuManager& menu() { return *MenuManager::instance(); }

TEST_F(VindrelTest, TapsOnTheOptionsMenuReachTheFreeMode) {
    boot(GameMode::PickUp);
    EXPECT_EQ(screen().ModeText->text, "MODE: COLLECT");
    tapWidget("ButtonOptions");
    ASSERT_TRUE(h().findAny("OptionsMenu")->activeSelf());
    EXPECT_EQ(menu().MenuNameText->text, "PLAY");
    tapWidget("ButtonSelect");
    ASSERT_TRUE(h().findAny("GameModeUI")->activeSelf());
    tapWidget("ButtonGo");   // no mode chosen yet: the warning, no load
    h().step(30);
    EXPECT_EQ(h().sceneName(), "Game_Vindrel");
    EXPECT_GT(menu().NonSelectGMText->color.a, 0.5f);
    tapWidget("ButtonFree");
    EXPECT_FALSE(menu().GameModesButtons[1]->interactable);
    EXPECT_TRUE(menu().GameModesButtons[0]->interactable);
    tapWidget("ButtonGo");
    ASSERT_TRUE(h().stepUntil([&] { return h().sceneName() == "Vindrel"; }, 120));
    h().step();
    EXPECT_EQ(gm().m_GameMode, GameMode::Free);
    EXPECT_EQ(screen().ModeText->text, "MODE: ENDLESS");
    startQuiet();
    h().stepSeconds(1.5);
    EXPECT_GT(gm().progressiveScore, 0);
}

TEST_F(VindrelTest, TheKeyboardReachesTheModesToo) {
    // Booting in Free means that arriving in PickUp proves the choice took effect.
    boot(GameMode::Free);
    h().key(Key::Tab);
    ASSERT_TRUE(h().findAny("OptionsMenu")->activeSelf());
    h().key(Key::Return);   // PLAY
    ASSERT_TRUE(h().findAny("GameModeUI")->activeSelf());
    h().key(Key::Left);     // COLLECT
    h().key(Key::Return);
    ASSERT_TRUE(h().stepUntil([&] { return h().sceneName() == "Vindrel"; }, 120));
    h().step();
    EXPECT_EQ(gm().m_GameMode, GameMode::PickUp);
    // Space over the closed menu starts the run; with the menu open it does not.
    h().key(Key::Tab);
    h().key(Key::Space);
    // isGameOver is also true before the first run, so true here means that Space started nothing.
    EXPECT_TRUE(gm().isGameOver);
    h().key(Key::Tab);
    h().key(Key::Space);
    EXPECT_FALSE(gm().isGameOver);
}

TEST_F(VindrelTest, TheMenuRowWrapsBothWays) {
    boot();
    // The row has five entries, 0 to 4. One step back from 0 lands on 4 (QUIT); two steps forward
    // from there go 4, 0, 1 (OPTIONS). The two forward calls come without a frame between them and
    // must both count.
    menu().ChangeMenu(false);
    h().stepSeconds(0.3);
    EXPECT_EQ(menu().CurrentMenu, 4);
    EXPECT_EQ(menu().MenuNameText->text, "QUIT");
    menu().ChangeMenu(true);
    menu().ChangeMenu(true);
    h().stepSeconds(0.3);
    EXPECT_EQ(menu().MenuNameText->text, "OPTIONS");
    menu().LoadOption();
    EXPECT_TRUE(h().findAny("OptionsPanel")->activeSelf());
}

TEST_F(VindrelTest, SettingsAreStoredAndShown) {
    boot();
    EXPECT_EQ(menu().QualityText->text, "LOW");
    EXPECT_EQ(menu().AudioText->text, "ENABLE");
    menu().ChangeQuality(false);
    EXPECT_EQ(menu().QualityText->text, "GOOD");
    EXPECT_EQ(stored::Quality.get(), 0);
    EXPECT_FALSE(gm().LowSettings);
    menu().ChangeAudio(false);
    EXPECT_EQ(menu().AudioText->text, "DISABLE");
    EXPECT_EQ(stored::Sound.get(), 0);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
    menu().Volume(0.4f);
    EXPECT_FLOAT_EQ(stored::Volume.get(), 0.4f);
}

TEST_F(VindrelTest, TheHoldRepeatIsAnOptionOffByDefaultAndKept) {
    boot();
    EXPECT_FALSE(player().HoldRepeatFlip);
    tapWidget("ButtonOptions");
    menu().ChangeMenu(true);
    tapWidget("ButtonSelect");
    ASSERT_TRUE(h().findAny("OptionsPanel")->activeSelf());
    EXPECT_EQ(menu().HoldFlipText->text, "OFF");
    tapWidget("ButtonHoldFlip");
    EXPECT_EQ(menu().HoldFlipText->text, "ON");
    EXPECT_EQ(stored::HoldFlip.get(), 1);
    EXPECT_TRUE(player().HoldRepeatFlip);
    Prefs::save();
    harness_->loadScene("Game_Vindrel");   // a new visit reads it back
    h().step();
    EXPECT_TRUE(player().HoldRepeatFlip);
    tapWidget("ButtonOptions");
    EXPECT_EQ(menu().HoldFlipText->text, "ON");
}

Transform* ringOf(Transform& t) {
    for (Transform* child : t.children()) {
        if (child->gameObject().name() == "FocusRing") return child;
        if (Transform* inside = ringOf(*child)) return inside;
    }
    return nullptr;
}

// The ring of `panel` shows around `control` (and so around nothing else).
::testing::AssertionResult ringAround(sextet::test::Harness& h, const char* panel, const char* control) {
    Transform* ring = ringOf(h.findAny(panel)->transform());
    if (!ring || !ring->gameObject().activeInHierarchy()) return ::testing::AssertionFailure() << "no ring on " << panel;
    const Rect r = ui::rectOf(ring->gameObject()).screenRect();
    const Rect c = ui::rectOf(*h.findAny(control)).screenRect();
    if (r.xMin() < c.xMin() && r.yMin() < c.yMin() && r.xMax() > c.xMax() && r.yMax() > c.yMax())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the ring of " << panel << " is not around " << control;
}

// Every control of the options page answers keys, with the ring on the one in focus.
TEST_F(VindrelTest, TheOptionsPageFromTheKeyboard) {
    boot();
    for (Key k : {Key::Tab, Key::Right, Key::Return}) h().key(k);   // OPTIONS
    ASSERT_TRUE(h().findAny("OptionsPanel")->activeSelf());
    EXPECT_EQ(menu().QualityText->text, "LOW");   // the Return that opened it pressed nothing
    EXPECT_TRUE(ringAround(h(), "OptionsPanel", "ButtonQuality"));
    h().key(Key::Return);
    EXPECT_EQ(menu().QualityText->text, "GOOD");
    EXPECT_FALSE(gm().LowSettings);
    h().key(Key::Down);
    EXPECT_TRUE(ringAround(h(), "OptionsPanel", "ButtonAudio"));
    h().key(Key::Space);
    EXPECT_EQ(menu().AudioText->text, "DISABLE");
    EXPECT_EQ(stored::Sound.get(), 0);
    h().key(Key::Return);
    EXPECT_EQ(menu().AudioText->text, "ENABLE");
    h().key(Key::Down);
    h().key(Key::Return);
    EXPECT_EQ(menu().HoldFlipText->text, "ON");
    h().key(Key::Down);
    EXPECT_TRUE(ringAround(h(), "OptionsPanel", "VolumeSlider"));
    h().key(Key::Left);
    h().key(Key::Left);
    EXPECT_NEAR(stored::Volume.get(), 0.8f, 1e-5f);
    EXPECT_NEAR(menu().VolumeSlider->value(), 0.8f, 1e-5f);
    h().key(Key::Down);
    EXPECT_TRUE(ringAround(h(), "OptionsPanel", "ButtonBack"));
    h().key(Key::Return);
    EXPECT_FALSE(h().findAny("OptionsPanel")->activeSelf());
    // The quit question starts on NO; YES is a Left away.
    for (Key k : {Key::Left, Key::Left, Key::Return}) h().key(k);
    ASSERT_TRUE(h().findAny("QuitPanel")->activeSelf());
    EXPECT_TRUE(ringAround(h(), "QuitPanel", "ButtonQuitNo"));
    h().key(Key::Left);
    h().key(Key::Return);
    EXPECT_EQ(h().sceneName(), "MainMenu");
}

// The pause window answers keys too, and says what is in force: the stored volume, the
// quality, a slider that cannot move while the sound is disabled; a touch hides the ring.
TEST_F(VindrelTest, ThePauseWindowShowsTheSettingsAndAnswersKeys) {
    boot(GameMode::PickUp, [] { stored::Volume.set(0.3f); });
    startQuiet();
    h().key(Key::Tab);
    ASSERT_TRUE(gm().isPause);
    auto* slider = screen().PauseVolume.get();
    ASSERT_NE(slider, nullptr);
    EXPECT_FLOAT_EQ(slider->value(), 0.3f);
    EXPECT_EQ(screen().QualityLabel->text, "QUALITY: LOW");
    EXPECT_TRUE(ringAround(h(), "PauseWindow", "ButtonResume"));
    h().key(Key::Down);
    h().key(Key::Return);
    EXPECT_EQ(screen().QualityLabel->text, "QUALITY: GOOD");
    EXPECT_FALSE(gm().LowSettings);
    h().key(Key::Down);
    h().key(Key::Down);
    EXPECT_TRUE(ringAround(h(), "PauseWindow", "PauseVolume"));
    h().key(Key::Right);
    EXPECT_NEAR(stored::Volume.get(), 0.4f, 1e-5f);
    EXPECT_NEAR(AudioListener::volume(), 0.4f, 1e-5f);
    h().tap(at(100, 1800));   // a touch: the ring goes
    EXPECT_FALSE(ringOf(h().findAny("PauseWindow")->transform())->gameObject().activeSelf());
    for (Key k : {Key::Down, Key::Return}) h().key(k);   // round to RESUME
    EXPECT_FALSE(gm().isPause);

    // With the sound disabled the slider shows the stored volume and cannot be moved.
    stored::Sound.set(0);
    gm().ApplySound();
    tapWidget("ButtonPause");
    EXPECT_FALSE(slider->interactable);
    EXPECT_EQ(screen().VolumeCaption->text, "VOLUME: SOUND IS DISABLED IN OPTIONS");
    const Rect r = ui::rectOf(slider->gameObject()).screenRect();
    h().drag({r.xMin() + 4, r.center().y}, {r.xMax() - 4, r.center().y});
    EXPECT_NEAR(stored::Volume.get(), 0.4f, 1e-5f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
    for (int i = 0; i < 3; ++i) h().key(Key::Down);   // the slider is skipped: round in three
    EXPECT_TRUE(ringAround(h(), "PauseWindow", "ButtonResume"));
}

// What the screens say matches the mode and the keys: the endless run has no gems, and
// every flip key is named where the keys are.
TEST_F(VindrelTest, TheTextsSayWhatTheModeAndTheKeysDo) {
    struct Case {
        GameMode mode;
        bool gems;
    };
    for (const Case& c : {Case{GameMode::PickUp, true}, Case{GameMode::Free, false}}) {
        boot(c.mode);
        const std::string& instruction = screen().InstructionText->text;
        EXPECT_EQ(instruction.find("GEMS") != std::string::npos, c.gems) << instruction;
        EXPECT_NE(instruction.find("DODGE THE BLOCKS"), std::string::npos);
    }
    const ui::Text* info = h().findAny("InfoPanel")->transform().find("Body")->gameObject().getComponent<ui::Text>();
    for (const std::string& text : {screen().FlipText->text, info->text})
        for (const char* key : {"UP", "DOWN", "SPACE"})
            EXPECT_NE(text.find(key), std::string::npos) << key << " in: " << text;
}

TEST_F(VindrelTest, BadStoredSettingsShowTheDefaultsInForce) {
    boot(GameMode::PickUp, [] {
        stored::Quality.set(7);
        Prefs::setString("KT-VR-Volume", "loud");
        stored::Sound.set(-3);
    });
    EXPECT_EQ(menu().QualityText->text, "LOW");
    EXPECT_EQ(menu().AudioText->text, "ENABLE");
    EXPECT_FLOAT_EQ(menu().VolumeSlider->value(), 1.0f);
    for (const char* key : {"KT-VR-Quality", "KT-VR-Volume", "KT-RV-Sound"}) {
        int lines = 0;
        for (const LogLine& l : h().log().lines())
            if (l.text.find(key) != std::string::npos) ++lines;
        EXPECT_EQ(lines, 1) << key;
    }
}

TEST_F(VindrelTest, QuitFromTheMenu) {
    boot();
    // Entry 4 is QUIT, so the options button opens the menu on the page with the confirmation.
    menu().ActiveMenu(4);
    tapWidget("ButtonOptions");
    tapWidget("ButtonQuitYes");
    h().step();
    EXPECT_EQ(h().sceneName(), "MainMenu");
}


// The back key closes the topmost layer of the options menu, one per press, and leaves the
// game only once the bare screen shows.
TEST_F(VindrelTest, TheBackKeyClosesTheOpenMenuLayerBeforeLeaving) {
    struct Case {
        const char* name;
        std::vector<Key> open;
        std::vector<const char*> closedInTurn;   // the layer each Escape should close
    };
    const Case cases[] = {
        {"menu row", {Key::Tab}, {"OptionsMenu"}},
        {"mode choice", {Key::Tab, Key::Return}, {"GameModeUI", "OptionsMenu"}},
        {"options page", {Key::Tab, Key::Right, Key::Return}, {"OptionsPanel", "OptionsMenu"}},
    };
    for (const auto& c : cases) {
        // The framework calls SetUp once per test, so each row calls it again to start from a
        // fresh fixture.
        SetUp();
        boot();
        for (Key k : c.open) h().key(k);
        // Layers are listed topmost first: the mode choice lies over the row and has to close
        // before it.
        for (const char* layer : c.closedInTurn) {
            // Without this check a layer that never opened would count as closed by the key.
            ASSERT_TRUE(h().findAny(layer)->activeSelf()) << c.name << ": " << layer;
            h().key(Key::Escape);
            EXPECT_EQ(h().sceneName(), "Game_Vindrel") << c.name << ": " << layer;
            EXPECT_FALSE(h().findAny(layer)->activeSelf()) << c.name << ": " << layer;
        }
        h().key(Key::Escape);
        EXPECT_EQ(h().sceneName(), "MainMenu") << c.name;
    }
}

TEST_F(VindrelTest, TheBackKeyResumesAPausedRunBeforeLeaving) {
    boot();
    startQuiet();
    h().key(Key::Tab);
    // During a run Tab pauses instead of opening the options menu, so the first Escape has a pause
    // to end and the second finds the bare screen.
    ASSERT_TRUE(gm().isPause);
    h().key(Key::Escape);
    EXPECT_EQ(h().sceneName(), "Game_Vindrel");
    EXPECT_FALSE(gm().isPause);
    EXPECT_FALSE(h().findAny("PauseWindow")->activeSelf());
    h().key(Key::Escape);
    EXPECT_EQ(h().sceneName(), "MainMenu");
}

}  // namespace
}  // namespace sextet::vindrel::test
