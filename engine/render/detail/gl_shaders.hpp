#pragma once
// Shader sources of the GL backend, in the subset GLSL 3.30 and GLSL ES 3.00 share, and the
// uniforms each program's passes set; each is compiled after the platform's version and
// precision lines (gl_platform.hpp).
#include <array>

namespace sextet::detail::shaders {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kQuadVertex;
extern const char* const kQuadFragment;
extern const char* const kFullscreenVertex;
extern const char* const kBrightFragment;
extern const char* const kBlurFragment;
extern const char* const kPostFragment;
extern const char* const kBloomFragment;
extern const char* const kLayerFragment;

// Each program's uniforms as its sources name them; a program finds them once as it links.
inline constexpr auto kMeshUniforms = std::to_array<const char*>(
    {"uViewProj", "uCamPos", "uLightDir", "uLightColor", "uAmbient", "uFogMode", "uFogColor", "uFogParams", "uTex",
     "uTextured"});
inline constexpr auto kQuadUniforms = std::to_array<const char*>({"uMatrix", "uGlyphs", "uImage", "uOrigin"});
inline constexpr auto kBrightUniforms = std::to_array<const char*>({"uSource", "uTexel", "uThreshold"});
inline constexpr auto kBlurUniforms = std::to_array<const char*>({"uSource", "uStep"});
inline constexpr auto kPostUniforms = std::to_array<const char*>({"uScene", "uTexel"});
inline constexpr auto kBloomUniforms = std::to_array<const char*>({"uBloom", "uIntensity"});
inline constexpr auto kLayerUniforms = std::to_array<const char*>({"uLayer", "uCorner"});

}  // namespace sextet::detail::shaders
