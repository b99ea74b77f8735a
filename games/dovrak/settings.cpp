/*
 * Ties the stored music, sound and tutorial switches to the toggles and to the music itself. Each
 * toggle handler writes 1 or 0 to the preference store, and the music one then has the
 * MusicPlayers found in the active scene apply the change at once. Opening the settings panel
 * hides the score panel, and closing it brings the scores back.
 */
#include "games/dovrak/settings.hpp"

#include "games/dovrak/stored_keys.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/selectable.hpp"
#include "shell/user.hpp"

namespace sextet::dovrak {

bool musicAllowed() { return User::Instance().volume && kMusicPref.get() == 1; }
bool soundAllowed() { return User::Instance().volume && kSoundPref.get() == 1; }

void MusicPlayer::start() { apply(); }

void MusicPlayer::apply() {
    AudioSource* s = source ? source.get() : getComponent<AudioSource>();
    if (!s) return;
    if (!musicAllowed()) {
        s->stop();
        return;
    }
    // Music that already plays is left alone, so a repeated apply does not restart the track.
    if (s->isPlaying()) return;
    s->clip = clip;
    s->loop = loop;
    s->volume = volume;
    s->play();
}

void SettingsController::OnMusicToggled(bool on) {
    kMusicPref.set(on ? 1 : 0);
    for (MusicPlayer* music : SceneManager::activeScene().findComponents<MusicPlayer>()) music->apply();
}
void SettingsController::OnTutorialToggled(bool on) { kTutorialPref.set(on ? 1 : 0); }
void SettingsController::OnSoundToggled(bool on) { kSoundPref.set(on ? 1 : 0); }

void ToggleInitialStateController::awake() {
    auto* toggle = getComponent<ui::Toggle>();
    if (!toggle) return;
    const PrefKey<int>& stored = pref ? *pref : isMusic ? kMusicPref : kSoundPref;
    // Restoring the stored position must not run the toggle's change handlers.
    toggle->setIsOnWithoutNotify(stored.get() == 1);
}

void SettingsButtonController::OpenSettings() {
    if (settingsPanel) settingsPanel->setActive(true);
    if (scorePanel) scorePanel->setActive(false);
}

void SettingsButtonController::CloseSettings() {
    if (settingsPanel) settingsPanel->setActive(false);
    if (scorePanel) scorePanel->setActive(true);
}

}  // namespace sextet::dovrak
