/*
 * Runs the options menu and its keyboard control. The menu is a row of named entries: one opens
 * the game mode panel, the others open pages, and loading the game scene waits until a mode has
 * been chosen. Each settings method updates its label, stores the value and applies it to the
 * running game, and awake passes the stored values through the same methods so that all three
 * agree from the start. The key handler reads which layer is open each frame and turns key presses
 * into calls on the menu.
 */
#include "games/vindrel/bl_menu_manager.hpp"

#include "engine/audio/audio.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "games/vindrel/bl_game_manager.hpp"
#include "games/vindrel/bl_key_focus.hpp"
#include "games/vindrel/bl_player_controller.hpp"
#include "games/vindrel/fader.hpp"
#include "games/vindrel/key_masters.hpp"

namespace sextet::vindrel {

void bl_MenuManager::awake() {
    if (!MenuNames.empty() && MenuNameText)
        MenuNameText->text = MenuNames[static_cast<std::size_t>(std::clamp(CurrentMenu, 0, static_cast<int>(MenuNames.size()) - 1))];
    ChangeQuality(KeyMasters::readLowQuality(true));
    ChangeAudio(KeyMasters::readSoundOn());
    ChangeHoldFlip(KeyMasters::readHoldFlip());
    const float volume = KeyMasters::readVolume();
    // Filling the slider must not fire its change handler; the volume is applied once by the call
    // below.
    if (VolumeSlider) VolumeSlider->setValueWithoutNotify(volume);
    Volume(volume);
    if (NonSelectGMText) faderOf(NonSelectGMText->gameObject()).SetAlpha(0);
    Time::setTimeScale(1.0f);
    for (auto& go : PlayServiceGO)
        if (go) go->setActive(true);
}

// Steps around the row in a circle: with 4 entries, going back from 0 gives (0 + 4 - 1) % 4 = 3.
// The count is held to at least 1, so an empty name list cannot cause a division by zero.
void bl_MenuManager::ChangeMenu(bool forward) {
    stopRoutine(nameRoutine_);
    const int n = std::max(1, static_cast<int>(MenuNames.size()));
    CurrentMenu = forward ? (CurrentMenu + 1) % n : (CurrentMenu + n - 1) % n;
    if (ButtonSelectAnim) ButtonSelectAnim->play("change", 0, 0);
    // The delayed name needs an active object to run its routine; on an inactive one the name is
    // set at once.
    if (gameObject().activeInHierarchy()) nameRoutine_ = startRoutine(nameLater(CurrentMenu));
    else if (MenuNameText && CurrentMenu < static_cast<int>(MenuNames.size()))
        MenuNameText->text = MenuNames[static_cast<std::size_t>(CurrentMenu)];
}

Routine bl_MenuManager::nameLater(int index) {
    // Real time, so the name still changes while the game is paused at time scale 0.
    co_await WaitSecondsRealtime{0.25f};
    if (MenuNameText && index < static_cast<int>(MenuNames.size())) MenuNameText->text = MenuNames[static_cast<std::size_t>(index)];
}

// Pages are looked up by the row's own index, so Menus has to follow the order of MenuNames.
void bl_MenuManager::LoadOption() {
    if (CurrentMenu == static_cast<int>(MenuStates::PLAY)) {
        if (GameModeUI) GameModeUI->setActive(true);
        return;
    }
    ActiveMenu(CurrentMenu);
}

// Closes every page before opening one, so at most one is open. An id outside the list, such as
// the -1 used by CloseTopPanel and the Backspace key, just closes them all.
void bl_MenuManager::ActiveMenu(int id) {
    for (auto& m : Menus)
        if (m) m->setActive(false);
    if (id >= 0 && id < static_cast<int>(Menus.size()) && Menus[static_cast<std::size_t>(id)])
        Menus[static_cast<std::size_t>(id)]->setActive(true);
}

// The chosen button is marked by being disabled; the others are enabled again first so that only
// one carries the mark.
void bl_MenuManager::SelectGameModeButton(ui::Button& button) {
    for (auto& b : GameModesButtons)
        if (b) b->interactable = true;
    button.interactable = false;
}

// The choice is stored at once because the game manager reads it from the prefs when the scene
// loads.
void bl_MenuManager::SelectGameMode(int id) {
    KeyMasters::GameMode.set(id);
    GMSelect = true;
}

// Closes one layer per call, the mode panel before the pages. False means nothing was open, and
// bl_UIManager::backKey then closes the options menu itself.
bool bl_MenuManager::CloseTopPanel() {
    if (GameModeUI && GameModeUI->activeSelf()) {
        CloseSelectGM();
        return true;
    }
    for (const auto& p : Menus)
        if (p && p->activeSelf()) {
            ActiveMenu(-1);
            return true;
        }
    return false;
}

void bl_MenuManager::CloseSelectGM() {
    if (GameModeUI) GameModeUI->setActive(false);
}

void bl_MenuManager::LoadScene() {
    if (!GMSelect) {
        if (NonSelectGMText) {
            bl_Fader& f = faderOf(NonSelectGMText->gameObject());
            // Back to invisible first, so each further press without a mode fades the hint in
            // again.
            f.SetAlpha(0);
            f.FadeTo(1, 0.5f);
        }
        return;
    }
    if (LoadAnimator) LoadAnimator->gameObject().setActive(true);
    if (gameObject().activeInHierarchy()) startRoutine(loadLater());
    else SceneManager::loadScene(kScene);
}

Routine bl_MenuManager::loadLater() {
    if (LoadAnimator) {
        LoadAnimator->play("Load", 0, 0);
        // Lets the loading animation play through once, in real time so that a pause cannot hold
        // it.
        co_await WaitSecondsRealtime{LoadAnimator->currentStateLength()};
    }
    Prefs::save();
    Log::debug("Vindrel: the options menu loads \"", kScene, "\" in mode ", KeyMasters::GameMode.get());
    SceneManager::loadScene(kScene);
}

void bl_MenuManager::ChangeQuality(bool low) {
    low_ = low;
    if (QualityText) QualityText->text = low ? "LOW" : "GOOD";
    KeyMasters::Quality.set(low ? 1 : 0);
    // Applied at once too, so the change shows behind the menu.
    if (auto* gm = bl_GameManager::instance()) gm->ChangeQualityGame(low);
}

void bl_MenuManager::ChangeAudio(bool on) {
    audio_ = on;
    if (AudioText) AudioText->text = on ? "ENABLE" : "DISABLE";
    // Stored before it is applied: ApplySound and soundVolume both read this key back. With a game
    // manager present the music is also stopped or started, otherwise only the volume changes.
    KeyMasters::Sound.set(on ? 1 : 0);
    if (auto* gm = bl_GameManager::instance()) gm->ApplySound();
    else AudioListener::setVolume(soundVolume());
}

void bl_MenuManager::Volume(float v) {
    KeyMasters::Volume.set(v);
    AudioListener::setVolume(soundVolume());
}

void bl_MenuManager::ChangeHoldFlip(bool on) {
    holdFlip_ = on;
    if (HoldFlipText) HoldFlipText->text = on ? "ON" : "OFF";
    KeyMasters::HoldFlip.set(on ? 1 : 0);
    if (auto* player = bl_PlayerController::instance()) player->HoldRepeatFlip = on;
}

void bl_MenuManager::Quit() { SceneManager::loadScene("MainMenu"); }

}  // namespace sextet::vindrel

#include "engine/input/input.hpp"

namespace sextet::vindrel {

bool bl_MenuKeys::anyPanelOpen(const bl_MenuManager& m) const {
    for (const auto& p : m.Menus)
        if (p && p->activeSelf()) return true;
    return false;
}

// Tab opens the overlay from the start prompt and closes it from any depth, while Backspace steps
// back one layer. The mode panel is asked before the pages, so it gets the keys whenever it is
// open.
void bl_MenuKeys::update() {
    if (!overlay) return;
    // Tab counts as keyboard use at any time, the other keys only while the overlay is open.
    for (Key k : {Key::Tab, Key::Left, Key::Right, Key::Return, Key::Backspace})
        if (Input::getKeyDown(k) && (overlay->activeSelf() || k == Key::Tab)) bl_KeyFocus::setKeyboardInUse(true);
    if (!overlay->activeSelf()) {
        // Only while waiting for a run: the prompt still fades out as a run begins.
        const auto* gm = bl_GameManager::instance();
        if (Input::getKeyDown(Key::Tab) && startPrompt && startPrompt->activeInHierarchy() && (!gm || gm->isGameOver))
            overlay->setActive(true);
        return;
    }
    auto* m = bl_MenuManager::instance();
    if (!m) return;
    if (Input::getKeyDown(Key::Tab)) {
        overlay->setActive(false);
        return;
    }
    if (m->GameModeUI && m->GameModeUI->activeSelf()) onModes(*m);
    else if (anyPanelOpen(*m)) {
        // The page's own focus takes the arrows and Return; Backspace leaves it.
        if (Input::getKeyDown(Key::Backspace)) m->ActiveMenu(-1);
    } else {
        onMenuRow(*m);
    }
}

void bl_MenuKeys::onMenuRow(bl_MenuManager& m) {
    if (Input::getKeyDown(Key::Left)) m.ChangeMenu(false);
    if (Input::getKeyDown(Key::Right)) m.ChangeMenu(true);
    if (Input::getKeyDown(Key::Return)) m.LoadOption();
    if (Input::getKeyDown(Key::Backspace)) overlay->setActive(false);
}

// Left and Right each pick a fixed mode instead of stepping, and Left wins if both are pressed.
// The button index is the mode's value less one. Return is read after the choice, so both keys in
// one frame select and load.
void bl_MenuKeys::onModes(bl_MenuManager& m) {
    const bool left = Input::getKeyDown(Key::Left), right = Input::getKeyDown(Key::Right);
    if (left || right) {
        modeChoice = left ? static_cast<int>(GameMode::PickUp) : static_cast<int>(GameMode::Free);
        const auto index = static_cast<std::size_t>(modeChoice - 1);
        if (index < m.GameModesButtons.size() && m.GameModesButtons[index]) m.SelectGameModeButton(*m.GameModesButtons[index]);
        m.SelectGameMode(modeChoice);
    }
    if (Input::getKeyDown(Key::Return)) m.LoadScene();
    if (Input::getKeyDown(Key::Backspace)) m.CloseSelectGM();
}

}  // namespace sextet::vindrel
