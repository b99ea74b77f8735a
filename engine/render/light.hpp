#pragma once
// Lighting, fog and quality switches. Scenes set RenderSettings while they are built; a scene
// load puts them back to the defaults first.
#include "engine/core/component.hpp"
#include "engine/math/math.hpp"

namespace sextet {

// A directional light shining along its object's forward axis. The first enabled one lights
// the scene; without any, a soft default light from the upper left front is used.
class Light : public Component {
public:
    Light();
    Color color = Color::white();
    float intensity = 1.0f;
};

enum class FogMode { Linear, Exponential };

struct RenderSettings {
    static Color ambientLight;
    static bool fog;
    static FogMode fogMode;
    static Color fogColor;
    static float fogDensity;        // Exponential
    static float fogStartDistance;  // Linear
    static float fogEndDistance;
    static void reset();
};

enum class AnisotropicFiltering { Disable, Enable, ForceEnable };

// How edges are smoothed: multisampling, or a post-process pass along edges. Auto picks
// multisampling on graphics hardware and leaves mesh edges hard on software rasterisers,
// where either way costs more than the rest of the frame.
enum class AntiAliasingMethod { Auto, Multisample, PostProcess };

struct QualitySettings {
    // 0 turns anti-aliasing off; 2, 4 or 8 ask for that many samples; 1 asks for the default
    // (4). The backend uses the nearest count the driver offers.
    static int antiAliasing;
    static AntiAliasingMethod antiAliasingMethod;
    // Textures are sampled from mip level `masterTextureLimit` (1 = half resolution, 2 = quarter).
    static int masterTextureLimit;
    static AnisotropicFiltering anisotropicFiltering;
    static int msaaSamples();   // what antiAliasing asks for, as a sample count (0 = none)
};

}  // namespace sextet
