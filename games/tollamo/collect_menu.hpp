#pragma once
// The idle collect dialog: shows what the balls earned while the player was away, and pays it
// once, or twice over after a rewarded video.
#include "engine/core/core.hpp"
#include "engine/ui/ui.hpp"
#include "games/common/scene_singleton.hpp"

namespace sextet::tollamo {

class CollectMenu final : public SceneSingleton<CollectMenu> {
public:
    Ref<ui::Text> pointsText;
    Ref<ui::Button> collectX2Button;

    void OnCollect();
    void OnCollect2X();
    void hide() { gameObject().setActive(false); }

protected:
    void start() override;
};

}  // namespace sextet::tollamo
