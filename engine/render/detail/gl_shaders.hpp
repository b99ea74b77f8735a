/*
 * Declares the shader texts that gl_shaders.cpp defines; without extern, a const pointer at
 * namespace scope would be private to each source file.
 */
#pragma once
// GLSL 3.30 sources of the GL backend.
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

}  // namespace sextet::detail::shaders
