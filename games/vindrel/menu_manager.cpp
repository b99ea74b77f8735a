/*
 * Drives the options menu: stepping through the menu names, opening pages, changing settings and
 * loading the game scene. Each setting method updates its label, stores the value and applies it
 * to the running game when there is one, and awake() passes the stored values through these same
 * methods. Playing takes two steps: SelectGameMode() stores a mode and sets GMSelect, and only
 * then does LoadScene() go ahead.
 */
#include "games/vindrel/menu_manager.hpp"

#include "engine/audio/audio.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "games/vindrel/fader.hpp"
#include "games/vindrel/game_manager.hpp"
#include "games/vindrel/keyboard.hpp"
#include "games/vindrel/player_controller.hpp"
#include "games/vindrel/stored_keys.hpp"

namespace sextet::vindrel {

void MenuManager::awake() {
    if (!MenuNames.empty() && MenuNameText)
        MenuNameText->text = MenuNames[static_cast<std::size_t>(std::clamp(CurrentMenu, 0, static_cast<int>(MenuNames.size()) - 1))];
    ChangeQuality(stored::readLowQuality(true));
    ChangeAudio(stored::readSoundOn());
    ChangeHoldFlip(stored::readHoldFlip());
    const float volume = stored::readVolume();
    // Set without notifying, so placing the slider does not call back into the menu; Volume()
    // follows explicitly.
    if (VolumeSlider) VolumeSlider->setValueWithoutNotify(volume);
    Volume(volume);
    if (NonSelectGMText) faderOf(NonSelectGMText->gameObject()).SetAlpha(0);
    Time::setTimeScale(1.0f);
    for (auto& go : PlayServiceGO)
        if (go) go->setActive(true);
}

void MenuManager::ChangeMenu(bool forward) {
    // Cancels a name still waiting to appear, so quick steps end on the latest menu's name.
    stopRoutine(nameRoutine_);
    const int n = std::max(1, static_cast<int>(MenuNames.size()));
    // Wraps at both ends: with 4 names, back from 0 gives (0 + 4 - 1) % 4 = 3. An empty list
    // counts as one, which avoids a division by zero.
    CurrentMenu = forward ? (CurrentMenu + 1) % n : (CurrentMenu + n - 1) % n;
    if (ButtonSelectAnim) ButtonSelectAnim->play("change", 0, 0);
    // The delayed name needs an active object to run its routine; otherwise the text changes at
    // once.
    if (gameObject().activeInHierarchy()) nameRoutine_ = startRoutine(nameLater(CurrentMenu));
    else if (MenuNameText && CurrentMenu < static_cast<int>(MenuNames.size()))
        MenuNameText->text = MenuNames[static_cast<std::size_t>(CurrentMenu)];
}

Routine MenuManager::nameLater(int index) {
    co_await WaitSecondsRealtime{0.25f};
    if (MenuNameText && index < static_cast<int>(MenuNames.size())) MenuNameText->text = MenuNames[static_cast<std::size_t>(index)];
}

void MenuManager::LoadOption() {
    if (CurrentMenu == static_cast<int>(MenuStates::PLAY)) {
        if (GameModeUI) GameModeUI->setActive(true);
        return;
    }
    ActiveMenu(CurrentMenu);
}

// Closes every page before opening one, so at most one is open. An id outside the list, such as
// -1, just closes them.
void MenuManager::ActiveMenu(int id) {
    for (auto& m : Menus)
        if (m) m->setActive(false);
    if (id >= 0 && id < static_cast<int>(Menus.size()) && Menus[static_cast<std::size_t>(id)])
        Menus[static_cast<std::size_t>(id)]->setActive(true);
}

void MenuManager::SelectGameModeButton(ui::Button& button) {
    for (auto& b : GameModesButtons)
        if (b) b->interactable = true;
    // The chosen button is the one that cannot be pressed; the others are enabled again first.
    button.interactable = false;
}

void MenuManager::SelectGameMode(int id) {
    stored::GameMode.set(id);
    GMSelect = true;
}

bool MenuManager::CloseTopPanel() {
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

void MenuManager::CloseSelectGM() {
    if (GameModeUI) GameModeUI->setActive(false);
}

void MenuManager::LoadScene() {
    if (!GMSelect) {
        if (NonSelectGMText) {
            Fader& f = faderOf(NonSelectGMText->gameObject());
            // Back to 0 first, so the notice fades in afresh on each attempt.
            f.SetAlpha(0);
            f.FadeTo(1, 0.5f);
        }
        return;
    }
    if (LoadAnimator) LoadAnimator->gameObject().setActive(true);
    if (gameObject().activeInHierarchy()) startRoutine(loadLater());
    else SceneManager::loadScene(kScene);
}

Routine MenuManager::loadLater() {
    if (LoadAnimator) {
        LoadAnimator->play("Load", 0, 0);
        // Waits for the length of the load animation in real seconds, whatever the time scale.
        co_await WaitSecondsRealtime{LoadAnimator->currentStateLength()};
    }
    // Saves the chosen mode and settings before this scene is left.
    Prefs::save();
    Log::debug("Vindrel: the options menu loads \"", kScene, "\" in mode ", stored::GameMode.get());
    SceneManager::loadScene(kScene);
}

void MenuManager::ChangeQuality(bool low) {
    low_ = low;
    if (QualityText) QualityText->text = low ? "LOW" : "GOOD";
    stored::Quality.set(low ? 1 : 0);
    // Applied at once too, so the change shows behind the menu.
    if (auto* gm = GameManager::instance()) gm->ChangeQualityGame(low);
}

void MenuManager::ChangeAudio(bool on) {
    audio_ = on;
    if (AudioText) AudioText->text = on ? "ENABLE" : "DISABLE";
    stored::Sound.set(on ? 1 : 0);
    // Comes after the store, because ApplySound() and soundVolume() read the setting back.
    if (auto* gm = GameManager::instance()) gm->ApplySound();
    else AudioListener::setVolume(soundVolume());
}

void MenuManager::Volume(float v) {
    // Stored first because soundVolume() reads it back. With the sound disabled the listener stays
    // at 0, but the new volume is kept for later.
    stored::Volume.set(v);
    AudioListener::setVolume(soundVolume());
}

void MenuManager::ChangeHoldFlip(bool on) {
    holdFlip_ = on;
    if (HoldFlipText) HoldFlipText->text = on ? "ON" : "OFF";
    stored::HoldFlip.set(on ? 1 : 0);
    // A player already in the scene gets the change at once.
    if (auto* player = PlayerController::instance()) player->HoldRepeatFlip = on;
}

void MenuManager::Quit() { SceneManager::loadScene("MainMenu"); }

}  // namespace sextet::vindrel
