#pragma once
// The frame rate on its own Text, refreshed every updateFrequency seconds of real time.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace sextet::ui {
class Text;
}

namespace sextet::shell {

class FpsDisplay final : public Component {
public:
    float updateFrequency = 1;   // real seconds between refreshes
    Ref<ui::Text> text;

    // "{0:0.} FPS": the whole number nearest the rate, halves away from zero.
    static std::string format(float framesPerSecond);

protected:
    void awake() override;
    void start() override;

private:
    Routine measure();
};

}  // namespace sextet::shell
