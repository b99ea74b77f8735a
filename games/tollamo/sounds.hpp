#pragma once
// The purchase and click sounds, and the button that mutes every sound of the game.
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/core/core.hpp"
#include "engine/ui/ui.hpp"
#include "games/common/scene_singleton.hpp"

namespace sextet::tollamo {

class SoundsManager final : public SceneSingleton<SoundsManager> {
public:
    static constexpr int kPurchase = 0;
    static constexpr int kClick = 1;
    static constexpr int kLevelUp = 2;

    std::vector<Ref<AudioSource>> audioSources;   // 0 = purchase, 1 = click, 2 = level-up

    // Plays the sound as a one-shot, so overlapping plays stay independent.
    void play(int index);
    // The same through the scene's manager, when there is one.
    static void playSound(int index);
};

class AudioSettingsButton final : public Component {
public:
    Ref<ui::Image> img;
    Ref<ui::Text> txt;
    Color on = Color::white();    // the icon's look while sound plays
    Color off = Color::gray();
    std::string onStr = "Turn Off";
    std::string offStr = "Turn On";
    float audiolistenerVolume = 1;

    void clickMute();

protected:
    void start() override;
    void update() override;
};

}  // namespace sextet::tollamo
