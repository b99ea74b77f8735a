#pragma once
// Hides its object a while after it is shown, fading its widgets out first if asked.
#include "engine/core/component.hpp"

namespace sextet::vindrel {

class DeactivateInTime final : public Component {
public:
    float Time = 1;
    bool FadeImage = false;

protected:
    void onEnable() override;

private:
    Routine hide();
};

}  // namespace sextet::vindrel
