#pragma once
// The idle collect dialog: shows what the balls earned while the player was away, and pays it
// once, or twice over after a rewarded video.
#include <string>

#include "engine/core/core.hpp"
#include "engine/ui/ui.hpp"
#include "games/common/scene_singleton.hpp"
#include "games/tollamo/rules/number.hpp"

namespace sextet::tollamo {

class CollectMenu final : public SceneSingleton<CollectMenu> {
public:
    Ref<ui::Text> pointsText;
    Ref<ui::Button> collectX2Button;
    // The plain Collect, which rests with the Collect button: shown resting with the time left.
    Ref<ui::Button> collectButton;
    Ref<ui::Text> collectLabel;
    std::string collectText = "Collect";
    Ref<ui::Text> awayLabel;   // how long the player was away
    Ref<ui::Text> rateLabel;   // what the balls earned a second meanwhile
    Ref<ui::Text> x2Label;    // the doubling button's label, which says why no video comes
    std::string x2Text;

    // The absence the dialog pays for: its length and the balls' earnings a second.
    void showAbsence(double seconds, const Number& perSecond);

    // Pays the idle pool and closes; while the Collect button rests it does nothing, and the
    // dialog stays open with its pool.
    void OnCollect();
    void OnCollect2X();
    void hide() { gameObject().setActive(false); }

protected:
    void start() override;
    void update() override;

private:
    void showRest();
    int shownRest_ = -1;   // the whole seconds of rest the label shows, 0 when ready
};

}  // namespace sextet::tollamo
