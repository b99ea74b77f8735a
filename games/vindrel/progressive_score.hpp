#pragma once
// The Free mode's live score.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/graphic.hpp"

namespace sextet::vindrel {

// The Free mode's live score: the run's timed score, rewritten only when it changes.
class ProgressiveScore final : public Component {
public:
    Ref<ui::Text> label;

protected:
    void update() override;

private:
    int shown_ = -1;
};

}  // namespace sextet::vindrel
