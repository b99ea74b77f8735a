#pragma once
// The running bonus and the ones waiting behind it, under the score: an icon each and a bar
// that shrinks with its time left. The running one (the first in the countdown order) is bright,
// the waiting ones dimmed, in that order from the left.
#include <array>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/graphic.hpp"

namespace sextet::brakka {

class BonusHud final : public Component {
public:
    struct Slot {
        Ref<GameObject> root;
        Ref<ui::Image> bar, icon;
    };
    // Double shot, quad damage, slow, speed: the order their timers count down in.
    std::array<Slot, 4> slots;
    float spacing = 320;   // canvas units from one shown slot to the next

protected:
    void update() override;
};

}  // namespace sextet::brakka
