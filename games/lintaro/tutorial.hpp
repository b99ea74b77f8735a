#pragma once
// The first level's how-to-play panel.
#include "engine/core/core.hpp"

namespace sextet::lintaro {

class Tutorial final : public Component {
public:
    Ref<GameObject> tutorialPanel;
    void buttonClose();
    bool showing() const;

protected:
    void start() override;
};

}  // namespace sextet::lintaro
