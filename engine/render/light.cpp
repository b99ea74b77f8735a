/*
 * Holds the process-wide lighting, fog and quality settings with their starting values, and enters
 * each Light into the shared light list as it is constructed.
 */
#include "engine/render/light.hpp"

#include "engine/render/render_system.hpp"

namespace sextet {

Light::Light() { joinEnabledList(detail::lightList()); }

Color RenderSettings::ambientLight{0.42f, 0.43f, 0.5f, 1};
bool RenderSettings::fog = false;
FogMode RenderSettings::fogMode = FogMode::Linear;
Color RenderSettings::fogColor{0.5f, 0.5f, 0.55f, 1};
float RenderSettings::fogDensity = 0.01f;
float RenderSettings::fogStartDistance = 0.0f;
float RenderSettings::fogEndDistance = 300.0f;

// Repeats the initialisers above, so a changed default must be edited in both places.
// QualitySettings is left untouched.
void RenderSettings::reset() {
    ambientLight = {0.42f, 0.43f, 0.5f, 1};
    fog = false;
    fogMode = FogMode::Linear;
    fogColor = {0.5f, 0.5f, 0.55f, 1};
    fogDensity = 0.01f;
    fogStartDistance = 0.0f;
    fogEndDistance = 300.0f;
}

int QualitySettings::antiAliasing = 4;
AntiAliasingMethod QualitySettings::antiAliasingMethod = AntiAliasingMethod::Auto;
int QualitySettings::masterTextureLimit = 0;
AnisotropicFiltering QualitySettings::anisotropicFiltering = AnisotropicFiltering::Enable;

int QualitySettings::msaaSamples() {
    if (antiAliasing <= 0) return 0;
    // Tested before the ranges below, which would turn 1 into 2 samples. Other values round up: 3
    // gives 4, and anything above 4 gives 8.
    if (antiAliasing == 1) return 4;
    if (antiAliasing <= 2) return 2;
    if (antiAliasing <= 4) return 4;
    return 8;
}

}  // namespace sextet
