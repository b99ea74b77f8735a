#pragma once
// Image effects on a camera's object. Each is a component (its enabled flag switches it) with
// an intensity; the GL backend applies the strongest enabled bloom to the final picture.
#include "engine/core/component.hpp"

namespace sextet {

class CameraEffect : public Component {
public:
    float intensity = 1.0f;
};

// Bright parts of the picture bleed light around them.
class Bloom : public CameraEffect {
public:
    float threshold = 0.75f;   // brightness (0..1) where blooming starts
    float radius = 1.0f;       // blur spread, 1 = default
    virtual int blurPasses() const { return 2; }
};

// A cheaper bloom for slow devices: one blur pass.
class MobileBloom : public Bloom {
public:
    int blurPasses() const override { return 1; }
};

}  // namespace sextet
