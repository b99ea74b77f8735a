#include <gtest/gtest.h>

#include <regex>
#include <span>
#include <string>
#include <vector>

#include "engine/render/detail/gl_shaders.hpp"

namespace sextet::detail::shaders {
namespace {

// A uniform the backend finds by a name its program's sources do not declare is found nowhere:
// GL ignores what is set at location -1, so the pass quietly draws with the uniform left at zero.
struct ProgramCase {
    const char* program;
    std::span<const char* const> uniforms;
    std::vector<const char*> sources;
};

TEST(ShaderUniforms, EveryUniformAProgramLooksUpIsDeclaredInItsSources) {
    const ProgramCase cases[] = {
        {"mesh", kMeshUniforms, {kMeshVertex, kMeshFragment}},
        {"quad", kQuadUniforms, {kQuadVertex, kQuadFragment}},
        {"bright", kBrightUniforms, {kFullscreenVertex, kBrightFragment}},
        {"blur", kBlurUniforms, {kFullscreenVertex, kBlurFragment}},
        {"post", kPostUniforms, {kFullscreenVertex, kPostFragment}},
        {"bloom", kBloomUniforms, {kFullscreenVertex, kBloomFragment}},
        {"layer", kLayerUniforms, {kFullscreenVertex, kLayerFragment}},
    };
    for (const ProgramCase& c : cases) {
        for (const char* name : c.uniforms) {
            const std::regex declared(std::string(R"(uniform\s+\w+\s+)") + name + R"(\s*;)");
            bool found = false;
            for (const char* source : c.sources) found = found || std::regex_search(source, declared);
            EXPECT_TRUE(found) << c.program << " looks up " << name;
        }
    }
}

}  // namespace
}  // namespace sextet::detail::shaders
