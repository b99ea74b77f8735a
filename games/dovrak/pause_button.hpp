#pragma once
// The pause control of a run: a button in the corner (and P on a keyboard) that freezes the
// game behind the shell's tap-to-continue card. Hidden once the run is over.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace sextet::shell {
class PauseCard;
}

namespace sextet::dovrak {

class GameManager;

class PauseButton final : public Component {
public:
    Ref<GameManager> gameManager;
    Ref<shell::PauseCard> pauseCard;
    Ref<GameObject> button;

    void Pause();

protected:
    void update() override;
};

}  // namespace sextet::dovrak
