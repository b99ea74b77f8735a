#pragma once
// Numora on the main menu: the board plays itself, a random move every two seconds, on the
// carousel's Numora box. Its builders (addNumoraMenuDemo, addMenuPreview) are declared in the
// game's public header, numora.hpp.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/math/pacing.hpp"

namespace sextet::numora {

class GameManager;

inline constexpr float kDemoMoveSeconds = 2;

// Plays the board's moves while it is the menu's demo (the board knows it is as it starts).
class MenuDemo final : public Component {
public:
    Ref<GameManager> board;
    float nextMove = 0;   // when the next tick falls due
    float timeMove = kDemoMoveSeconds;

protected:
    void start() override;
    void update() override;

private:
    Cadence ticks_;   // the moves, timeMove apart
};

}  // namespace sextet::numora
