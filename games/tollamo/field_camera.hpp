#pragma once
// Keeps the whole field in view: the orthographic size grows on screens narrower than 9:16.
#include "engine/core/core.hpp"

namespace sextet::tollamo {

class FieldCamera final : public Component {
public:
    float halfHeight = 7.4f;   // world units shown above and below the centre, at least
    float halfWidth = 4.2f;    // world units shown left and right of the centre, at least

protected:
    void awake() override { fit(); }
    void lateUpdate() override { fit(); }

private:
    void fit();
};

}  // namespace sextet::tollamo
