#pragma once
// Music, and the settings panel: its toggles remember their positions in the preference store.
#include <string>

#include "engine/audio/audio.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "games/common/pref_key.hpp"

namespace sextet::dovrak {

// The profile's volume is the master switch; "Music" and "Sound" each silence their part.
bool musicAllowed();
bool soundAllowed();

class MusicPlayer final : public Component {
public:
    ClipRef clip;
    bool loop = true;
    float volume = 0.03f;
    Ref<AudioSource> source;

    // Starts or stops the music to match the switches (the settings toggle calls it at once).
    void apply();

protected:
    void start() override;
};

class SettingsController final : public Component {
public:
    void OnMusicToggled(bool on);
    void OnTutorialToggled(bool on);
    void OnSoundToggled(bool on);
};

// Puts the toggle on its object in the stored position when created.
class ToggleInitialStateController final : public Component {
public:
    bool isMusic = false;                   // "Music", else "Sound"
    const PrefKey<int>* pref = nullptr;     // another stored switch (the tutorial's); overrides isMusic

protected:
    void awake() override;
};

class SettingsButtonController final : public Component {
public:
    Ref<GameObject> settingsPanel;
    Ref<GameObject> scorePanel;

    void OpenSettings();
    void CloseSettings();   // the panel's way back to the scores
};

}  // namespace sextet::dovrak
