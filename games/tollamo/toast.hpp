#pragma once
// A short line for the player ("No video right now") that shows for a moment and fades.
#include <string>

#include "engine/core/core.hpp"
#include "engine/ui/ui.hpp"
#include "games/common/scene_singleton.hpp"

namespace sextet::tollamo {

class Toast final : public SceneSingleton<Toast> {
public:
    static constexpr float kShowSeconds = 2.2f;
    static constexpr float kFadeSeconds = 0.4f;
    Ref<ui::Text> label;
    Ref<ui::CanvasGroup> group;

    void show(const std::string& text);

protected:
    void start() override;

private:
    Routine fade();
    RoutineHandle running_;
};

}  // namespace sextet::tollamo
