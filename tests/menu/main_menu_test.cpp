// The main menu as a player meets it: the carousel by drag, arrows, keys and wheel; play; the
// panels and cards; the back key; and the profile and services behind them.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/audio.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/video.hpp"
#include "engine/services/config.hpp"
#include "games/numora/game_manager.hpp"
#include "shell/volume_level.hpp"
#include "tests/menu/menu_fixture.hpp"

namespace sextet::menu::test {
namespace {

using MainMenu = MenuFixture;

TEST_F(MainMenu, DraggingPastTheTopClampsAndSelectsTheEmptyBox) {
    // The position is held to the end of the travel by the drag itself: with six games there are
    // seven boxes and it stops at 6 * 5 = 30. Without that clamp a release beyond the top would
    // snap to 0, as PositionChange does for 36, and throw the player back to the first box.
    dragBy(pastTheLastBox() / 2);
    dragBy(pastTheLastBox() / 2);
    EXPECT_EQ(carousel().position(), Vec3(0, carouselLength(gameCount() + 1), 0));
    // Selection and caption are given a few steps to follow the position before they are read.
    h.step(3);
    EXPECT_EQ(index(), gameCount());
    EXPECT_EQ(manager().nameGame->text, "");
    EXPECT_FALSE(shown("ButtonName"));
    // Five units more than the way up, so this drag meets the clamp at the other end too.
    dragBy(-pastTheLastBox() - 5);
    EXPECT_EQ(carousel().position(), Vec3(0, 0, 0));
    h.step(3);
    EXPECT_TRUE(shown("ButtonName"));
    EXPECT_EQ(manager().nameGame->text, "Brakka");
}

TEST_F(MainMenu, ReleaseSnapsToTheNearerBoxAndTheSelectedOneComesForward) {
    struct Case { float released, snapped; int index; };
    // The index is the snapped height divided by the spacing of 5: 7.6 is nearer to 10 and selects
    // box 2, while 7.4 falls back to 5 and box 1.
    for (auto c : {Case{7.6f, 10, 2}, Case{7.4f, 5, 1}, Case{13, 15, 3}, Case{2.4f, 0, 0}}) {
        // Each case starts where the last one snapped, so the drag is the difference: from 10 to
        // 7.4 it is -2.6.
        dragBy(c.released - carousel().position().y);
        EXPECT_NEAR(carousel().position().y, c.released, 0.05f) << "where the finger let go";
        settle();
        EXPECT_NEAR(carousel().position().y, c.snapped, 0.01f) << c.released;
        EXPECT_EQ(index(), c.index) << c.released;
        GameObject* selected = h.find("BoxGame_" + std::to_string(c.index));
        EXPECT_NEAR(selected->transform().position().z, 0.0f, 0.05f);
        // Any box that is not selected will do for comparison; box 0 serves, except when it is the
        // selected one itself.
        GameObject* other = h.find("BoxGame_" + std::to_string(c.index == 0 ? 1 : 0));
        EXPECT_NEAR(other->transform().position().z, 4.0f, 1e-4f) << "parked behind";
    }
}

TEST_F(MainMenu, PlayLogsTheEventOpensTheGameAndTheMenuReopensOnIt) {
    // The events are looked up in the file below, so PLAY has to wait until collection is switched
    // on.
    ASSERT_TRUE(h.stepUntil([] { return Analytics::instance().collectionEnabled(); }));
    dragTo(3);   // Dovrak
    ASSERT_EQ(manager().nameGame->text, "Dovrak");
    tapWidget("ButtonPlay_3");
    h.step();
    EXPECT_EQ(h.sceneName(), "Game_Dovrak");
    // Flushing puts the pending events into the file before it is opened for reading.
    Analytics::instance().flush();
    std::ifstream events(dataFolder() + "/analytics.jsonl");
    std::string all((std::istreambuf_iterator<char>(events)), {});
    EXPECT_NE(all.find("game_Dovrak"), std::string::npos);
    EXPECT_NE(all.find("start_Dovrak"), std::string::npos);

    // The choice is kept in a static index across scene loads. A fresh menu puts the carousel
    // straight at 3 * 5 = 15, without an animation to wait for, hence the exact comparison.
    reopen();
    EXPECT_EQ(carousel().position().y, 15.0f);
    EXPECT_EQ(manager().nameGame->text, "Dovrak");
}

TEST_F(MainMenu, AGameNotInTheBuildSaysSoOnScreenForAWhile) {
    // On the carousel, but its scene has not landed yet.
    ASSERT_TRUE(registerGame({.order = 0, .title = "Brakka", .scene = "Game_BrakkaNotBuilt"}));
    // Registering Brakka again replaced its entry, so order 0 was no conflict. The boxes and their
    // captions are made when the menu loads, and need a reload to show the change.
    reopen();
    EXPECT_EQ(h.findAny("ButtonPlay_0")->transform().find("Text")->gameObject().getComponent<ui::Text>()->text,
              "COMING SOON");
    EXPECT_FALSE(shown("ComingSoon"));
    tapWidget("ButtonPlay_0");
    h.step();
    // PLAY finds out that the scene is not registered before it tries to load it; the menu stays
    // and names the game instead.
    EXPECT_EQ(h.sceneName(), "MainMenu");
    ASSERT_TRUE(shown("ComingSoon"));
    EXPECT_EQ(manager().soonText->text, "Brakka is coming soon");
    h.stepSeconds(ManagerMainMenu::kSoonSeconds + 0.2);
    EXPECT_FALSE(shown("ComingSoon"));
    EXPECT_EQ(h.log().count(LogLevel::Error), 0) << "no attempt to load a missing scene";
}

// A game more than the six needs nothing of the menu but its registration.
TEST_F(MainMenu, ASeventhGameRegisteredBesideTheSixGetsItsBoxItsLineAndItsPlay) {
    // This is the default scene name for the title "Sorrel", so the entry below can leave its
    // scene out and still be playable.
    SceneManager::registerScene("Game_Sorrel", [](Scene&) { GameObject::create("SorrelRoot"); });
    ASSERT_TRUE(registerGame({.order = 6,
                              .title = "Sorrel",
                              .color = Color(0.2f, 0.9f, 0.6f, 1),
                              .bestScore = [] { return std::string("Best: 9"); }}));
    // Boxes are built from the registry at load, so a game registered while the menu is open
    // appears only after this.
    reopen();
    auto caption = [&](int box) {
        return h.findAny("BoxGame_" + std::to_string(box))->transform().find("Title")->gameObject().getComponent<TextMesh>()->text;
    };
    EXPECT_EQ(caption(6), "SORREL");
    EXPECT_EQ(caption(7), "MORE SOON") << "the last box moves one down";
    EXPECT_EQ(h.findAny("BoxGame_6")->getComponent<MeshRenderer>()->sharedMaterial()->color(), Color(0.2f, 0.9f, 0.6f, 1));
    // More than the whole travel, so the carousel stops at its end: seven games make eight boxes
    // and (8 - 1) * 5 = 35.
    dragBy(60);
    settle();
    EXPECT_EQ(carousel().position().y, 35.0f) << "the travel reaches the new last box";
    EXPECT_EQ(index(), 7);
    EXPECT_EQ(manager().nameGame->text, "");
    EXPECT_FALSE(shown("ArrowDown"));
    // One step back from the trailing box lands on the new game, with a box on either side of it,
    // which is why the down arrow shows again.
    h.key(Key::Up);
    settle();
    ASSERT_EQ(index(), 6);
    EXPECT_EQ(manager().nameGame->text, "Sorrel");
    EXPECT_EQ(manager().bestText->text, "Best: 9");
    EXPECT_TRUE(shown("ArrowDown"));
    h.key(Key::Return);
    EXPECT_EQ(h.sceneName(), "Game_Sorrel");
}

TEST_F(MainMenu, TheArrowsStepByOneBoxAndHideAtTheEnds) {
    EXPECT_FALSE(shown("ArrowUp")) << "nothing above the first box";
    ASSERT_TRUE(shown("ArrowDown"));
    // The arrows are meshes in the scene and not widgets, so they are tapped at their place on the
    // screen.
    h.tap(arrowOnScreen("ArrowDown"));
    settle();
    EXPECT_EQ(index(), 1);
    EXPECT_EQ(carousel().position().y, 5.0f);
    ASSERT_TRUE(shown("ArrowUp"));
    h.tap(arrowOnScreen("ArrowUp"));
    settle();
    EXPECT_EQ(index(), 0);
    dragBy(pastTheLastBox());
    settle();
    EXPECT_EQ(index(), gameCount());
    EXPECT_FALSE(shown("ArrowDown")) << "nothing below the last box";
    EXPECT_TRUE(shown("ArrowUp"));
}

TEST_F(MainMenu, ArrowKeysAndTheWheelStepAndEnterOrSpacePressPlay) {
    struct Step { const char* what; std::function<void(Harness&)> input; int index; };
    // The rows are one running sequence: each index is counted from where the row before it ended.
    // A negative scroll goes down the list and a positive one up. The last row presses Up twice
    // from box 1, and the second press must do nothing at box 0.
    const Step steps[] = {
        {"Down", [](Harness& x) { x.key(Key::Down); }, 1},
        {"wheel towards the player", [](Harness& x) { InputEvents::scroll(-1); x.step(); }, 2},
        {"Down again", [](Harness& x) { x.key(Key::Down); }, 3},
        {"wheel away", [](Harness& x) { InputEvents::scroll(1); x.step(); }, 2},
        {"Up", [](Harness& x) { x.key(Key::Up); }, 1},
        {"Up past the first box", [](Harness& x) { x.key(Key::Up); x.key(Key::Up); }, 0},
    };
    for (const Step& s : steps) {
        s.input(h);
        settle();
        EXPECT_EQ(index(), s.index) << s.what;
        // Boxes are 5 apart, so index 3 has to rest at 15.
        EXPECT_NEAR(carousel().position().y, 5.0f * static_cast<float>(s.index), 0.01f) << s.what;
    }
    for (Key play : {Key::Return, Key::Space}) {
        // The key before this one left the menu for the game, so each round opens it afresh and
        // chooses Dovrak again.
        reopen();
        dragTo(3);
        h.key(play);
        EXPECT_EQ(h.sceneName(), "Game_Dovrak") << static_cast<int>(play);
    }
}

TEST_F(MainMenu, TheSelectedGamesBestScoreStandsUnderItsTitle) {
    User& u = User::Instance();
    u.highScoreDovrak = 41;
    u.levelUnlock = 6;
    // The menu loads the profile from the file when it opens; values set only in memory would be
    // lost at the reopen.
    u.saveUser();
    reopen();
    dragTo(3);
    EXPECT_EQ(manager().bestText->text, "Best: 41");
    dragTo(5);
    // This game's line counts levels from 1 while levelUnlock counts from 0, so a stored 6 reads
    // as level 7.
    EXPECT_EQ(manager().bestText->text, "Level 7");
    dragTo(gameCount());
    EXPECT_EQ(manager().bestText->text, "") << "the last box is no game";
}

TEST_F(MainMenu, TheBackKeyClosesTheTopmostPanelFirstAndQuitsOnlyFromTheBareMenu) {
    tapWidget("ButtonSettings");
    tapWidget("ButtonGraphics");
    ASSERT_TRUE(shown("panelGraphics"));
    struct After { bool settings, graphics; };
    // Each Escape closes one layer: the first takes the graphics panel and leaves the settings
    // under it, the second takes the settings.
    for (After a : {After{true, false}, After{false, false}}) {
        h.key(Key::Escape);
        EXPECT_EQ(shown("panelSettings"), a.settings);
        EXPECT_EQ(shown("panelGraphics"), a.graphics);
    }
    EXPECT_FALSE(Application::quitRequested()) << "closing panels never quits";
    tapWidget("ButtonSettings");
    tapWidget("ButtonLinks");
    h.key(Key::Escape);
    EXPECT_FALSE(shown("panelLinks"));
    EXPECT_TRUE(shown("panelSettings"));
    // This Escape closes the settings that were left under the links panel. Only the one after it
    // meets the bare menu.
    h.key(Key::Escape);
    h.key(Key::Escape);   // the first press on the bare menu only arms the quit
    EXPECT_FALSE(Application::quitRequested());
    h.key(Key::Escape);
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(MainMenu, EscapeThatClosesTheLeaderboardDoesNotArmTheQuit) {
    h.step(3);   // signed in
    tapWidget("ButtonLiderboard");
    h.step();
    // The overlay has to be up before Escape is pressed, or the key would go to the bare menu and
    // arm the quit.
    ASSERT_TRUE(Leaderboard::instance().leaderboardVisible());
    h.key(Key::Escape);
    EXPECT_FALSE(Leaderboard::instance().leaderboardVisible());
    h.key(Key::Escape);   // within 0.3 s of the first: had that one armed the quit, this would quit
    EXPECT_FALSE(Application::quitRequested());
    // The Escape before this one was the first to reach the bare menu, so this is the second of
    // the pair and quits.
    h.key(Key::Escape);
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(MainMenu, TwoEscapeReleasesQuitOnlyWithinTheWindow) {
    struct Case { int framesBetween; bool quits; };
    for (auto c : {Case{24, false}, Case{12, true}}) {   // 0.4 s and 0.2 s at 60 frames per second
        // The request is state of the whole application and would carry over from one case to the
        // next.
        Application::clearQuitRequest();
        // 30 frames are 0.5 s, more than the 0.3 s window. In the slow case the second Escape
        // comes too late and arms again; without this pause the next case's first press would
        // complete that pair.
        h.step(30);   // let any earlier reset run out
        h.key(Key::Escape);
        // The gap is counted from press to press, and two of its frames pass in the key press
        // itself: 24 leaves 22 to step here, 12 leaves 10.
        h.step(c.framesBetween - 2);
        h.key(Key::Escape);
        EXPECT_EQ(Application::quitRequested(), c.quits) << c.framesBetween;
    }
}

// The second press has 0.3 s; the hint that says so stays long enough to read, and says to
// press twice quickly, so a player who read it and pressed once more is told again.
TEST_F(MainMenu, TheFirstEscapeOnTheBareMenuShowsTheQuitHintLongEnoughToRead) {
    // findAny also finds hidden objects, so this tells a missing hint from one that is merely not
    // shown yet.
    ASSERT_NE(h.findAny("QuitHint"), nullptr);
    EXPECT_FALSE(shown("QuitHint"));
    tapWidget("ButtonSettings");
    h.key(Key::Escape);
    EXPECT_FALSE(shown("panelSettings"));
    EXPECT_FALSE(shown("QuitHint")) << "an Escape that closes a panel arms nothing";
    h.step(30);
    h.key(Key::Escape);
    ASSERT_TRUE(shown("QuitHint"));
    auto* text = h.findAny("QuitHint")->transform().find("Text")->gameObject().getComponent<ui::Text>();
    EXPECT_EQ(text->text, "Press Escape twice quickly to quit");
    h.stepSeconds(1.0);   // past the double-press window, still reading
    EXPECT_TRUE(shown("QuitHint"));
    // The armed state has run out although the hint is still up: the two have separate times, and
    // the hint's is the longer.
    EXPECT_FALSE(manager()._IsEscape);
    h.key(Key::Escape);   // too late to quit: arms again and keeps the hint up
    EXPECT_FALSE(Application::quitRequested());
    // 1.0 s passed before the second press, so this is kQuitHintSeconds + 0.5 after the first one.
    // The hint would be gone by now if that press had not restarted its time.
    h.stepSeconds(ManagerMainMenu::kQuitHintSeconds - 0.5);
    EXPECT_TRUE(shown("QuitHint")) << "each first press restarts the hint";
    // 0.6 on top makes kQuitHintSeconds + 0.1 since the second press, just past the end of the
    // hint.
    h.stepSeconds(0.6);
    EXPECT_FALSE(shown("QuitHint"));
    EXPECT_FALSE(Application::quitRequested());
}

TEST_F(MainMenu, TheConsentCardOpenedFromTheSettingsTakesTheKeysAndTheBackKeyFirst) {
    // Both rounds move the slider to the personal end first. Return accepts that choice; Escape
    // closes the card and drops it, so the profile's answer stays false.
    for (Key back : {Key::Escape, Key::Return}) {
        tapWidget("ButtonSettings");
        tapWidget("ButtonPrivacy");
        ASSERT_TRUE(shown("panelPopup"));
        h.key(Key::Right);
        h.key(back);
        EXPECT_FALSE(shown("panelPopup")) << static_cast<int>(back);
        EXPECT_TRUE(shown("panelSettings")) << static_cast<int>(back) << ": the settings under the card stay";
        EXPECT_EQ(User::Instance().acceptPrivacy, back == Key::Return);
        // The Return that answers the card must not also press PLAY on the menu behind it.
        EXPECT_EQ(h.sceneName(), "MainMenu");
        // Closes the settings, so that the next round starts from the bare menu.
        tapWidget("ButtonExit");
    }
}

TEST_F(MainMenu, ButtonsThatHideThemselvesStillClickWithoutAWarning) {
    tapWidget("ButtonSettings");
    tapWidget("ButtonExit");   // hides the panel it stands on before its click plays
    tapWidget("ButtonSettings");
    tapWidget("ButtonPrivacy");
    tapWidget("ButtonAccept");
    EXPECT_FALSE(shown("panelPopup"));
    // A sound source on an inactive object does not play and logs this line. The buttons above
    // hide the panel or card they stand on, so their click has to sound some other way than from
    // the hidden button.
    EXPECT_FALSE(h.log().contains("cannot play while inactive"));
}

TEST_F(MainMenu, DragsThatStartOnAPanelLeaveTheCarouselAlone) {
    tapWidget("ButtonSettings");
    ASSERT_TRUE(shown("panelSettings"));
    // A drag of 12 that got through would snap to 10 and select box 2, so an index of 0 afterwards
    // shows that the panel kept it.
    dragBy(12, {540, 960});   // on the card
    dragBy(12, {60, 1700});   // on the backdrop around it
    settle();
    EXPECT_EQ(carousel().position().y, 0.0f);
    EXPECT_EQ(index(), 0);
    h.key(Key::Down);   // nor do the keys move it under a panel
    settle();
    EXPECT_EQ(index(), 0);
}

// The star button's own press ended before the overlay came up; the overlay's press must not
// be taken for a leftover of it, however soon it follows.
TEST_F(MainMenu, ADragThatStartsOnTheLeaderboardOverlayIsTheOverlaysAlone) {
    h.step(3);   // signed in
    // With 0 no frame at all runs between the button's release and the press on the overlay, the
    // tightest case for telling the two presses apart.
    for (int framesBefore : {1, 0}) {
        tapWidget("ButtonLiderboard");
        h.step(framesBefore);
        ASSERT_TRUE(Leaderboard::instance().leaderboardVisible());
        dragBy(12, {540, 960});
        EXPECT_FALSE(Leaderboard::instance().leaderboardVisible()) << framesBefore << ": a press and release close it";
        settle();
        EXPECT_EQ(carousel().position().y, 0.0f) << framesBefore;
        EXPECT_EQ(index(), 0) << framesBefore;
    }
    // With the overlay closed the same drag works again: 12 snaps to 10, which is box 2.
    dragBy(12);   // the next press is the menu's again
    settle();
    EXPECT_EQ(index(), 2);
}

// The buttons whose focus ring shows.
std::vector<std::string> ringsShown() {
    // A list and not a single name, so that two rings showing at once fail the comparison instead
    // of hiding behind the first.
    std::vector<std::string> on;
    // A ring is a child of its button, so the parent's name is reported. Checking the whole
    // hierarchy leaves out rings that are switched on inside a closed panel.
    for (auto& o : SceneManager::activeScene().objects())
        if (o->name() == "FocusRing" && o->activeInHierarchy()) on.push_back(o->transform().parent()->gameObject().name());
    return on;
}
using Rings = std::vector<std::string>;

// Star, PLAY and gear in a row, then every panel from the top, by keys alone.
TEST_F(MainMenu, EveryControlIsReachableByKeysWithAVisibleFocus) {
    h.step(3);   // signed in, for the leaderboard
    EXPECT_EQ(ringsShown(), Rings{}) << "no ring before the keys are used";
    // A step's keys are pressed one after the other, and only the state after the last of them is
    // checked.
    struct Step {
        std::vector<Key> keys;
        Rings ring;      // where the focus shows after them
        const char* panel;   // the topmost panel shown, or null for the bare menu
    };
    // One continuous walk, so a row cannot be moved or dropped without changing those after it.
    // Focus starts on PLAY with the gear on its right and the star on its left. Opening a panel
    // puts the focus on its first control; closing it returns the focus to the button that opened
    // it, as Escape does from the graphics panel to ButtonGraphics.
    const Step steps[] = {
        {{Key::Right}, {"ButtonSettings"}, nullptr},
        {{Key::Return}, {"ButtonVolume"}, "panelSettings"},
        {{Key::Return}, {"ButtonVolume"}, "panelSettings"},   // sound off
        {{Key::Down, Key::Return, Key::Return}, {"ButtonVolumeDown"}, "panelSettings"},   // the level: 80 %
        {{Key::Down, Key::Return}, {"ButtonVolumeUp"}, "panelSettings"},                  // 90 %
        {{Key::Down, Key::Return}, {"ButtonHigh"}, "panelGraphics"},
        {{Key::Down, Key::Return}, {"ButtonMedium"}, "panelGraphics"},
        {{Key::Escape}, {"ButtonGraphics"}, "panelSettings"},   // back where it was
        {{Key::Down, Key::Down, Key::Return}, {"LinkConsent"}, "panelLinks"},
        {{Key::Down, Key::Return}, {"LinkAurora"}, "panelLinks"},
        {{Key::Tab, Key::Tab, Key::Tab, Key::Tab, Key::Tab, Key::Tab, Key::Tab, Key::Tab}, {"ButtonLinksBack"}, "panelLinks"},
        {{Key::Return}, {"ButtonLinks"}, "panelSettings"},
        {{Key::Tab, Key::Return}, {"ButtonSettings"}, nullptr},   // Close, and the gear again
        {{Key::Left}, {"ButtonPlay_0"}, nullptr},
        {{Key::Left}, {"ButtonLiderboard"}, nullptr},
        {{Key::Left}, {"ButtonLiderboard"}, nullptr},   // the row ends there
    };
    for (const Step& step : steps) {
        for (Key k : step.keys) h.key(k);
        EXPECT_EQ(ringsShown(), step.ring) << step.ring.front();
        // With no panel named, the bare menu is asked for, which also catches a panel left open by
        // mistake.
        EXPECT_TRUE(step.panel ? shown(step.panel) : manager().bareMenu()) << step.ring.front();
    }
    // What the walk leaves behind: one Return on the volume button turned the sound off, and two
    // steps down and one up took the level from 100 to 80 to 90.
    EXPECT_FALSE(User::Instance().volume);
    EXPECT_EQ(manager().volumeText->text, "Volume Off");
    EXPECT_EQ(manager().volumeLevelText->text, "90%");
    EXPECT_EQ(User::Instance().graphicSettings, GraphicSettings::Medium);
    const auto& privacy = ServiceConfig::get().links.privacy;
    // Comparing the whole list proves that LinkAurora opened its address once and that no other
    // key press on the way opened a link.
    EXPECT_EQ(openedURLs(), std::vector<std::string>{privacy.at(1)});

    // The leaderboard card opens and closes by Enter, and that Enter presses nothing under it.
    h.key(Key::Return);
    h.step();
    ASSERT_TRUE(Leaderboard::instance().leaderboardVisible());
    // Down does nothing on the card, and Return closes it. Neither may reach the menu, where Down
    // would leave the star for PLAY and Return would open the card again.
    for (Key k : {Key::Down, Key::Return}) h.key(k);
    EXPECT_FALSE(Leaderboard::instance().leaderboardVisible());
    EXPECT_EQ(index(), 0) << "the arrows do not move the carousel under the card";
    EXPECT_EQ(h.sceneName(), "MainMenu");
    EXPECT_EQ(ringsShown(), Rings{"ButtonLiderboard"});

    // Down comes back to PLAY, which then steps the carousel; the ring follows the box's PLAY.
    h.key(Key::Down);
    EXPECT_EQ(ringsShown(), Rings{"ButtonPlay_0"});
    // On PLAY there is no control further down, so Down moves the carousel instead, and the ring
    // goes over to the PLAY of the new box.
    h.key(Key::Down);
    settle();
    EXPECT_EQ(index(), 1);
    EXPECT_EQ(ringsShown(), Rings{"ButtonPlay_1"});
    h.tap(kOnTheBoxes);
    EXPECT_EQ(ringsShown(), Rings{}) << "the pointer hides the ring";
}

// With the pointer the ring is hidden; a key in a panel first shows where the focus is, so a
// stray Enter does not press a button the player has not seen chosen.
TEST_F(MainMenu, APanelOpenedWithThePointerShowsItsFocusAtTheFirstKey) {
    tapWidget("ButtonSettings");
    EXPECT_EQ(ringsShown(), Rings{});
    // The settings came up by pointer, so this Return only makes the ring visible on ButtonVolume;
    // the sound is still on after it. The next Return is the one that presses.
    h.key(Key::Return);
    EXPECT_EQ(ringsShown(), Rings{"ButtonVolume"});
    EXPECT_TRUE(User::Instance().volume);
    h.key(Key::Return);
    EXPECT_FALSE(User::Instance().volume);
    tapWidget("ButtonGraphics");   // the pointer's button takes the focus
    // The graphics panel closes and the focus is back on ButtonGraphics, still without a ring. The
    // first Down therefore only shows it there, and the second moves on to ButtonPrivacy.
    h.key(Key::Escape);
    h.key(Key::Down);
    EXPECT_EQ(ringsShown(), Rings{"ButtonGraphics"});
    h.key(Key::Down);
    EXPECT_EQ(ringsShown(), Rings{"ButtonPrivacy"});
}

TEST_F(MainMenu, VolumeTakesItsDirectionFromTheLabelAndSavesEachTime) {
    ManagerMainMenu& m = manager();
    EXPECT_EQ(m.volumeText->text, "Volume On");
    tapWidget("ButtonSettings");
    tapWidget("ButtonVolume");
    EXPECT_EQ(m.volumeText->text, "Volume Off");
    EXPECT_FALSE(User::Instance().volume);
    // The fallback is the opposite of the expected value, so a field missing from the file fails
    // the check instead of passing by default.
    EXPECT_EQ(stored()->value("volume", true), false);
    tapWidget("ButtonVolume");
    EXPECT_EQ(m.volumeText->text, "Volume On");
    EXPECT_TRUE(User::Instance().volume);
    EXPECT_EQ(stored()->value("volume", false), true);
    // The label, not the field, decides: a label reading "Off" turns the sound on.
    m.volumeText->text = "Volume Off";
    // Label and field now disagree. Flipping the field would give false; going by the label
    // "Volume Off" gives true, so the two rules can be told apart.
    User::Instance().volume = true;
    tapWidget("ButtonVolume");
    EXPECT_TRUE(User::Instance().volume);
    EXPECT_EQ(m.volumeText->text, "Volume On");
}

// The level steps by ten between 0 and 100 %, is kept in the preference store and plays as
// the master volume; the profile's on/off stays as it was, in memory and in the file.
TEST_F(MainMenu, TheVolumeLevelStepsIsStoredAndPlaysWithoutTouchingOnOff) {
    ManagerMainMenu& m = manager();
    EXPECT_EQ(m.volumeLevelText->text, "100%");
    tapWidget("ButtonSettings");
    tapWidget("ButtonVolumeUp");
    EXPECT_EQ(m.volumeLevelText->text, "100%") << "no further than full";
    // Three steps of ten from 100 end at 70, which is a master volume of 0.7.
    for (int i = 0; i < 3; ++i) tapWidget("ButtonVolumeDown");
    EXPECT_EQ(m.volumeLevelText->text, "70%");
    EXPECT_EQ(Prefs::getInt(shell::kVolumeLevelKey, -1), 70);
    EXPECT_FLOAT_EQ(Audio::masterVolume(), 0.7f);
    EXPECT_TRUE(User::Instance().volume);
    tapWidget("ButtonVolume");   // off, and the level is kept for when it comes back on
    // Switching the sound on or off writes the profile, so the file must exist by now; the next
    // line reads from it.
    ASSERT_TRUE(stored());
    EXPECT_FALSE(stored()->contains(shell::kVolumeLevelKey)) << "the level is no part of the profile file";
    // Seven steps take 70 down to 0, and the last two must leave it there. The single step up
    // after them then gives 10; a level that had gone below zero would show less.
    for (int i = 0; i < 9; ++i) tapWidget("ButtonVolumeDown");
    EXPECT_EQ(m.volumeLevelText->text, "0%");
    tapWidget("ButtonVolumeUp");
    EXPECT_EQ(m.volumeLevelText->text, "10%");
    EXPECT_FALSE(User::Instance().volume);
    EXPECT_EQ(stored()->value("volume", true), false);
    EXPECT_EQ(m.volumeText->text, "Volume Off");

    // Every scene plays at the stored level, and the label shows it; an edited value is clamped.
    Audio::setMasterVolume(1.0f);
    reopen();
    // The master volume was put to 1.0 before the reopen, so 0.1 can only have come from the
    // stored level.
    EXPECT_FLOAT_EQ(Audio::masterVolume(), 0.1f);
    EXPECT_EQ(manager().volumeLevelText->text, "10%");
    // A stored number outside 0 to 100 is brought into range when the menu reads it, so 250 plays
    // and shows as 100.
    Prefs::setInt(shell::kVolumeLevelKey, 250);
    reopen();
    EXPECT_FLOAT_EQ(Audio::masterVolume(), 1.0f);
    EXPECT_EQ(manager().volumeLevelText->text, "100%");
    // The master volume is shared by the whole process; left changed, it would carry over to later
    // tests.
    Audio::resetForTests();
}

TEST_F(MainMenu, TheStartUpVolumeLabelAndTheProfileComeFromTheFile) {
    User& u = User::Instance();
    u.volume = false;
    u.highScoreDovrak = 12;
    // The file now holds volume off and 12. The values set after this are there to be overwritten;
    // u refers to the one shared profile, so it shows what the reload brings back.
    u.saveUser();
    u.volume = true;
    u.highScoreDovrak = 999;   // changed in memory, never saved: the menu's load undoes it
    reopen();
    EXPECT_EQ(manager().volumeText->text, "Volume Off");
    EXPECT_FALSE(u.volume);
    EXPECT_EQ(u.highScoreDovrak, 12);
}

TEST_F(MainMenu, GraphicsButtonsTappedSetSaveAndColourTheChoice) {
    tapWidget("ButtonSettings");
    tapWidget("ButtonGraphics");
    ASSERT_EQ(manager().buttonGraphics.size(), 3u);
    tapWidget("ButtonMedium");
    EXPECT_EQ(User::Instance().graphicSettings, GraphicSettings::Medium);
    // The file stores the choice as a number, with 1 for Medium. The fallback of -1 is no valid
    // choice, so a missing field cannot pass.
    EXPECT_EQ(stored()->value("graphicSettings", -1), 1);
    auto textColor = [&](const char* button) {
        return h.find(button)->transform().find("Text")->gameObject().getComponent<ui::Text>()->color;
    };
    EXPECT_EQ(textColor("ButtonMedium"), Color::yellow());
    // The choice that was left has to go back to cyan; colouring only the new one would leave two
    // buttons yellow.
    EXPECT_EQ(textColor("ButtonHigh"), Color(0, 1, 1, 1));
    EXPECT_EQ(textColor("ButtonLow"), Color(0, 1, 1, 1));

    // Any other control as the pressed one changes nothing.
    ui::EventSystem::setSelectedGameObject(h.find("ButtonBack"));
    // The method takes no argument: it finds the choice by asking the event system which object is
    // selected. ButtonBack is none of the three graphics buttons, so settings, file and colours
    // stay as they were.
    manager().GraphicButton();
    EXPECT_EQ(User::Instance().graphicSettings, GraphicSettings::Medium);
    EXPECT_EQ(stored()->value("graphicSettings", -1), 1);
    EXPECT_EQ(textColor("ButtonMedium"), Color::yellow());
}

TEST_F(MainMenu, MenuButtonsClickUnlessTheSoundIsOff) {
    for (bool volume : {true, false}) {
        User::Instance().volume = volume;
        // Saved because the reopen loads the profile, which would otherwise undo the value just
        // set.
        User::Instance().saveUser();
        reopen();
        tapWidget("ButtonSettings");
        auto* click = h.find("ButtonSettings")->getComponent<AudioSource>();
        ASSERT_NE(click, nullptr);
        // The click is heard from the button's own source, and is looked at right after the tap,
        // while it would still be playing.
        EXPECT_EQ(click->isPlaying(), volume) << "volume " << volume;
    }
}

TEST_F(MainMenu, SettingsLeadToThePolicyAndStudioLinksOfTheConfiguration) {
    tapWidget("ButtonSettings");
    tapWidget("ButtonLinks");
    ASSERT_TRUE(shown("panelLinks"));
    const auto& links = ServiceConfig::get().links;
    struct Case { const char* button; std::string url; };
    const Case cases[] = {{"LinkConsent", links.privacy.at(0)}, {"LinkAnalytics", links.privacy.at(5)},
                          {"LinkPrivacy", links.privacy.at(6)}, {"LinkSocial", links.social},
                          {"LinkRateUs", links.rateUs}};
    for (const Case& c : cases) {
        tapWidget(c.button);
        // Stops here when nothing was opened, because back() on an empty list is undefined.
        ASSERT_FALSE(openedURLs().empty()) << c.button;
        EXPECT_EQ(openedURLs().back(), c.url) << c.button;
    }
    tapWidget("ButtonLinksBack");
    EXPECT_FALSE(shown("panelLinks"));
}

TEST_F(MainMenu, ConsentSliderDecidesWhatTheNetworksAreTold) {
    ManagerMainMenu& m = manager();
    tapWidget("ButtonSettings");
    tapWidget("ButtonPrivacy");
    ASSERT_TRUE(shown("panelPopup"));
    EXPECT_EQ(m.sliderAccept->value(), 0.0f);
    m.sliderAccept->setValue(1);
    tapWidget("ButtonAccept");
    // The answer is written to the profile and passed on to all four networks by the one button.
    // Each takes it in its own form: a flag, a string with a separate flag, or a status.
    EXPECT_TRUE(User::Instance().acceptPrivacy);
    EXPECT_TRUE(AuroraNetwork::hasUserConsent());
    EXPECT_EQ(BorealNetwork::consent(), "1");
    EXPECT_TRUE(BorealNetwork::consentRequired());
    EXPECT_EQ(CobaltNetwork::consentStatus(), ConsentStatus::Accepted);
    EXPECT_TRUE(DoradoNetwork::userConsent());
    EXPECT_FALSE(shown("panelPopup"));
    // Opening the card again puts the slider where the stored answer is, so a player who only
    // looks and accepts does not change it.
    m.ButtonPopup();
    EXPECT_EQ(m.sliderAccept->value(), 1.0f);
    m.sliderAccept->setValue(0);
    tapWidget("ButtonAccept");
    EXPECT_FALSE(User::Instance().acceptPrivacy);
    // A refusal has to be passed on as well; otherwise the networks would go on using the earlier
    // consent.
    EXPECT_EQ(BorealNetwork::consent(), "0");
    EXPECT_FALSE(BorealNetwork::consentRequired());
    EXPECT_EQ(CobaltNetwork::consentStatus(), ConsentStatus::Denied);
}

TEST_F(MainMenu, OnlyTheSelectedBoxsPlayButtonIsLiveAndItsVideoPlaysInALoop) {
    auto live = [&](int i) { return h.find("ButtonPlay_" + std::to_string(i))->getComponent<ui::Button>()->interactable; };
    auto video = [&](int i) { return h.findAny("BoxGame_" + std::to_string(i))->transform().find("Video"); };
    auto playing = [&](int i) {
        Transform* v = video(i);
        // A box whose game draws its own preview has no Video child, so find() may give null, and
        // such a box counts as not playing.
        return v && v->gameObject().getComponent<VideoPlayer>()->isPlaying();
    };
    for (int target : {0, 1, 2}) {
        dragTo(target);
        for (int i = 0; i < 6; ++i) {
            // All six boxes are checked for each target: moving on has to switch the old box's
            // button off as well as the new one's on.
            EXPECT_EQ(live(i), i == target) << "box " << i << " at " << target;
            if (video(i)) {
                EXPECT_EQ(playing(i), i == target) << "box " << i << " at " << target;
            }
        }
    }
    for (int i = 0; i < 6; ++i)
        if (Transform* v = video(i)) {
            EXPECT_TRUE(v->gameObject().getComponent<VideoPlayer>()->isLooping) << i;
        }
}

TEST_F(MainMenu, AMissingSelectedBoxLogsEveryStepAndTheArrowsKeepTheirColour) {
    // Read without forking: material() would give the arrow a copy of its own to read.
    auto arrowColour = [&] { return h.find("ArrowDown/Image")->getComponent<MeshRenderer>()->sharedMaterial()->color(); };
    // Taken while the box still exists, to compare with after it is gone.
    const Color before = arrowColour();
    Object::destroy(h.find("BoxGame_0"));
    h.step(3);
    int lines = 0;
    // Each matching line adds one. The menu reports the missing box and carries on with the next
    // step, so three steps give at least three lines.
    for (const auto& l : h.log().lines()) lines += l.level == LogLevel::Error && l.text.find("no box object for index 0") != std::string::npos;
    EXPECT_GE(lines, 3) << "one line every physics step";
    EXPECT_EQ(arrowColour(), before);
}

TEST_F(MainMenu, LeaderboardStartsOncePerProcess) {
    // The flag is static and was set by the menu load that the fixture made. It belongs to the
    // process, not to the scene.
    EXPECT_TRUE(ManagerMainMenu::wasCheckLeaderboard);
    h.step(3);
    EXPECT_TRUE(Leaderboard::instance().isSignedIn());
    // The service is now as good as new, but the flag above still says that it was started, so the
    // reopened menu leaves it alone.
    Leaderboard::resetForTests();
    reopen();
    h.step(1);
    EXPECT_FALSE(Leaderboard::instance().isInitialized());   // not started a second time
}

TEST_F(MainMenu, BonusLabelShowsTheMultiplierAboveOne) {
    EXPECT_EQ(manager().bonusText->text, "");
    User::Instance().bonusPoint = 3;
    // The label is brought up to date while the menu runs, so a single step is enough and no
    // reload is needed.
    h.step();
    EXPECT_EQ(manager().bonusText->text, "Bonus Score: 3");
}

TEST_F(MainMenu, TheSelfPlayingNumoraBoardNeitherSavesNorPostsAndKeepsPlaying) {
    // Index 4 is Numora's place among the built-in games. Without it there is no board to watch,
    // so the test is skipped and not failed.
    if (!registeredGame(4)) GTEST_SKIP() << "Numora is not in this build";
    GameObject* demo = h.findAny("Preview");
    ASSERT_NE(demo, nullptr) << "Numora's box shows its board";
    auto* board = h.findComponent<numora::GameManager>();
    ASSERT_NE(board, nullptr);
    std::vector<int> moves;
    // Five rounds of 30 s are 150 s of play.
    for (int minute = 0; minute < 5; ++minute) {   // over two minutes of an idle menu, and more
        h.stepSeconds(30);
        // Moves and score are folded into one number, so a round that changed either shows as a
        // difference from the round before.
        moves.push_back(board->movesPlayed + 1000 * board->score);
    }
    for (std::size_t i = 1; i < moves.size(); ++i) EXPECT_NE(moves[i], moves[i - 1]) << "the board never stands still";
    EXPECT_EQ(User::Instance().highScoreNumoraX4, 0);
    EXPECT_EQ(User::Instance().highScoreNumoraX5, 0);
    // The profile's file was never created, so not even an unchanged profile was written by the
    // demo board.
    EXPECT_FALSE(fileExists(User::PATH_TO_SAVE())) << "nothing saved the profile";
    EXPECT_TRUE(Leaderboard::instance().entries(ServiceConfig::get().leaderboardId("Numora")).empty());
    reopen();
    EXPECT_EQ(manager().bestScoreLabel(4), "Best: 0");
}

// The consent card on the very first start.
class FirstStart : public MenuFixture {
protected:
    // The fixture normally starts with the consent question answered; this leaves it open, so the
    // menu comes up with the card.
    bool consentAnswered() const override { return false; }
};

TEST_F(FirstStart, TheConsentCardStaysUnderDragsAndOnceAnsweredNeverReturns) {
    ASSERT_TRUE(shown("panelPopup"));
    EXPECT_FALSE(shown("panelSettings"));
    dragBy(12, {540, 960});
    settle();
    EXPECT_TRUE(shown("panelPopup")) << "a drag on the card is no answer";
    EXPECT_EQ(index(), 0) << "and does not move the carousel behind it";

    struct Case { const char* answer; bool accept; };
    for (const Case c : {Case{"ButtonExitPopup", false}, Case{"ButtonAccept", true}}) {
        // This key marks the card as answered. Deleting it makes the next menu load a first start
        // again, once for each way to answer.
        Prefs::deleteKey("HasPlayed10");
        reopen();
        ASSERT_TRUE(shown("panelPopup")) << c.answer;
        manager().sliderAccept->setValue(c.accept ? 1.0f : 0.0f);
        tapWidget(c.answer);
        EXPECT_FALSE(shown("panelPopup")) << c.answer;
        Prefs::save();
        // Reading the preferences back from storage drops anything kept only in memory, so the
        // mark must really have been saved for the card to stay away.
        Prefs::reloadForTests();   // a later start
        MoveBoxGameMenu::indexGameBox = 0;
        reopen();
        EXPECT_FALSE(shown("panelPopup")) << c.answer << ": answered, so not shown again";
        EXPECT_EQ(User::Instance().acceptPrivacy, c.accept) << c.answer << ": the stored answer stays";
    }
}

TEST_F(FirstStart, TheConsentCardAnswersTheKeyboardAndLightsTheChoice) {
    struct Case { const char* what; std::vector<Key> choose; Key answer; bool personal; };
    // The slider starts at the generic end in every row. Left and Right go to a fixed end, while
    // Tab switches to the other one, so Tab twice is back at generic.
    const Case cases[] = {
        {"Enter alone accepts the generic default", {}, Key::Return, false},
        {"Right, then Space", {Key::Right}, Key::Space, true},
        {"Right and back Left", {Key::Right, Key::Left}, Key::Return, false},
        {"Tab toggles", {Key::Tab}, Key::Return, true},
        {"Tab twice", {Key::Tab, Key::Tab}, Key::Space, false},
    };
    for (const Case& c : cases) {
        Prefs::deleteKey("HasPlayed10");
        reopen();
        ASSERT_TRUE(shown("panelPopup")) << c.what;
        for (Key k : c.choose) h.key(k);
        EXPECT_EQ(manager().sliderAccept->value(), c.personal ? 1.0f : 0.0f) << c.what;
        const ui::Text& chosen = c.personal ? *manager().labelPersonal : *manager().labelGeneric;
        const ui::Text& other = c.personal ? *manager().labelGeneric : *manager().labelPersonal;
        // The lit label is told by its red channel alone, which is higher on the chosen end than
        // on the other.
        EXPECT_GT(chosen.color.r, other.color.r) << c.what << ": the chosen end is lit";
        h.key(c.answer);
        EXPECT_FALSE(shown("panelPopup")) << c.what;
        EXPECT_EQ(User::Instance().acceptPrivacy, c.personal) << c.what;
        EXPECT_EQ(DoradoNetwork::userConsent(), c.personal) << c.what;
        EXPECT_EQ(h.sceneName(), "MainMenu") << c.what << ": the answering key does not press PLAY";
        EXPECT_EQ(index(), 0) << c.what;
    }
}

// The menu counts frames over half-second periods, so its measured rate is always even: a
// device at 18 frames per second measures 18 and drops to Medium, one at 20 keeps High.
TEST(MainMenuFrameRate, SlowRateDropsGraphicsForThisProcessOnlyAndNoSaveStoresTheDrop) {
    struct Case { double fps; bool drops; };
    for (auto c : {Case{18, true}, Case{20.5, false}}) {
        sextet::test::HarnessOptions slow;
        // The harness advances this much time per frame, so 18 frames per second means steps of
        // 1/18 s: 9 frames in half a second, doubled to a measured 18.
        slow.frameTime = 1.0 / c.fps;
        Harness h(slow);
        MoveBoxGameMenu::indexGameBox = 0;
        registerMainMenuScene();
        // Marks the consent card as answered, so that it does not cover the menu.
        Prefs::setInt("HasPlayed10", 1);
        User::Instance().saveUser();   // a stored profile with High graphics
        ASSERT_TRUE(h.loadScene("MainMenu"));
        h.stepSeconds(1.0);
        // One second in, even the slow device is still at High: the drop does not follow from the
        // first moments of measuring. It has come by 2.5 s in all.
        EXPECT_EQ(User::Instance().graphicSettings, GraphicSettings::High);
        h.stepSeconds(1.5);
        EXPECT_EQ(User::Instance().graphicSettings, c.drops ? GraphicSettings::Medium : GraphicSettings::High) << c.fps;
        // A save from anywhere (here the volume button) keeps the stored choice.
        h.findComponent<ManagerMainMenu>()->ButtonVolume();
        auto rec = readRecordFile(User::PATH_TO_SAVE(), "SXUP");
        ASSERT_TRUE(rec);
        // 0 is High. The lowered setting lives only in memory, so a save made while it is in force
        // still writes what the player chose.
        EXPECT_EQ(rec->fields.value("graphicSettings", -1), 0) << c.fps;
        EXPECT_EQ(User::Instance().graphicSettings, c.drops ? GraphicSettings::Medium : GraphicSettings::High);
        // Loading brings back the stored High, also in the case where the rate had lowered it.
        User::Instance().loadUser();
        EXPECT_EQ(User::Instance().graphicSettings, GraphicSettings::High);
    }
}

TEST(MainMenuAnalytics, AFailedDependencyCheckLogsTheStatusAndLeavesCollectionOff) {
    Harness h;
    ServiceConfig config = ServiceConfig::get();
    config.analytics.dependencyStatus = "missing";
    // The answer comes without a delay, so the wait below is short.
    config.analytics.answerDelaySeconds = 0;
    ServiceConfig::setForTests(config);
    // Starts the service afresh, so that its check runs against the configuration just set and not
    // an earlier result.
    Analytics::resetForTests();
    registerMainMenuScene();
    ASSERT_TRUE(h.loadScene("MainMenu"));
    // Waits for the logged status, but gives up at a limit of 600, so a check that never answers
    // fails the test instead of hanging it.
    const bool logged = h.stepUntil([&] { return h.log().contains("Could not resolve all analytics dependencies: "); }, 600);
    EXPECT_TRUE(logged);
    EXPECT_FALSE(Analytics::instance().collectionEnabled());
    // Configuration and service are shared by the process, so both are put back for the tests that
    // follow.
    ServiceConfig::reload();
    Analytics::resetForTests();
}

}  // namespace
}  // namespace sextet::menu::test
