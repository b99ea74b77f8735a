/*
 * Assembles ready-to-use widgets by creating or extending a scene object, adding the shell
 * component that gives it behaviour, and wiring the two together. The returned references point
 * into the scene, which owns the objects, so callers may adjust them but must not delete them.
 */
#include "shell/components/builders.hpp"

#include "engine/audio/audio.hpp"
#include "engine/services/config.hpp"
#include "engine/ui/ui.hpp"

namespace sextet::shell {
namespace {
constexpr float kFpsFontSize = 36;
constexpr Vec2 kFpsMargin{24, -24};
constexpr Vec2 kFpsSize{240, 56};
}  // namespace

// Listeners hold checked references: a component removed on its own must not be called.

ButtonLiderboard& makeLeaderboardButton(GameObject& parent, const std::string& name, const std::string& gameTitle,
                                        const std::string& label) {
    ui::Button& button = ui::makeButton(parent, name, label);
    auto& lider = button.gameObject().addComponent<ButtonLiderboard>();
    // The id is looked up once, while building; a later change to the configuration doesn't reach
    // this button.
    lider.liderboardID = ServiceConfig::get().leaderboardId(gameTitle);
    button.onClick.addListener([ref = Ref<ButtonLiderboard>(lider)] {
        if (ref) ref->ButtonLiderBoard();
    });
    return lider;
}

FpsDisplay& makeFpsDisplay(GameObject& parent, const std::string& name) {
    ui::Text& label = ui::makeText(parent, name, "", kFpsFontSize);
    label.align = TextAlign::Left;
    label.shadow = true;
    // Measured from the top-left corner with y growing upwards, so the negative y margin moves the
    // label down into view.
    ui::place(label.gameObject(), ui::kTopLeft, kFpsMargin, kFpsSize);
    return label.gameObject().addComponent<FpsDisplay>();
}

GameObject& makeSafeAreaPanel(GameObject& parent, const std::string& name) {
    GameObject& go = GameObject::create(name, &parent.transform());
    ui::rectOf(go).stretch();
    go.addComponent<SafeArea>();
    return go;
}

ButtonSoundController& addClickSound(ui::Button& button) {
    GameObject& go = button.gameObject();
    AudioSource* source = go.getComponent<AudioSource>();
    // An existing source and clip are kept, so a button can be given its own sound beforehand; the
    // standard click only fills what is absent.
    if (!source) source = &go.addComponent<AudioSource>();
    if (!source->clip) source->clip = AudioClip::click();
    auto& sound = go.addComponent<ButtonSoundController>();
    button.onClick.addListener([ref = Ref<ButtonSoundController>(sound)] {
        if (ref) ref->PlaySound();
    });
    return sound;
}

}  // namespace sextet::shell
