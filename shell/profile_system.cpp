#include "shell/profile_system.hpp"

#include "engine/core/engine.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/ui/ui.hpp"
#include "shell/user.hpp"
#include "shell/volume_level.hpp"

namespace sextet::shell {
namespace {

constexpr int kNoticeCanvasOrder = 950;   // above the pause card, below the services' overlays
const Color kNoticeBack{0.55f, 0.12f, 0.1f, 0.92f};

void showNotSavingNotice() {
    GameObject& canvas = ui::makeCanvas("NotSavingNotice", kNoticeCanvasOrder);
    // A strip along the top edge; taps pass through it to the game.
    GameObject& strip = ui::makePanel(canvas, "Strip", {{-0.05f, 0.96f}, {1.05f, 1.02f}}, kNoticeBack);
    if (auto* image = strip.getComponent<ui::Image>()) image->raycastTarget = false;
    ui::makeLabel(strip, "Text", "Sextet is open twice: nothing is saved here", 38, Color::white(), ui::kCenter,
                  {0, -10}, {1040, 60}, true);
}

class ProfileSystem final : public System {
public:
    void sceneWillLoad(const std::string&) override {
        User::loadOncePerDataFolder();
        applyVolumeLevel();
    }
    void sceneLoaded(Scene&) override {
        if (dataFolderInUseElsewhere()) showNotSavingNotice();
    }
};

}  // namespace

void installProfile() { Engine::get().system<ProfileSystem>(); }

}  // namespace sextet::shell
