#pragma once
// Small helpers over the platform's GL (gl_platform.hpp); only the GL backend includes this.
#include "engine/render/detail/gl_platform.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sextet::detail {

// A linked program, or 0 after logging the compiler's message.
GLuint buildProgram(const char* name, const char* vertexSource, const char* fragmentSource);

// A uniform's name given as a template argument, so a program can find it in its list as it
// compiles.
template <std::size_t N> struct UniformName {
    char text[N];
    consteval UniformName(const char (&name)[N]) {
        for (std::size_t i = 0; i < N; ++i) text[i] = name[i];
    }
};

// A linked program and the locations of the uniforms in `Names`, found once as it links: a
// lookup by name searches the driver's strings, and the passes set uniforms every frame.
// `at<"uName">()` is a name from the list, checked as it compiles.
template <const auto& Names> class Program {
public:
    // 0 (after logging the compiler's message) when it does not build.
    GLuint build(const char* name, const char* vertexSource, const char* fragmentSource) {
        id_ = buildProgram(name, vertexSource, fragmentSource);
        for (std::size_t i = 0; i < Names.size(); ++i) at_[i] = id_ ? glGetUniformLocation(id_, Names[i]) : -1;
        return id_;
    }
    GLuint id() const { return id_; }
    template <UniformName name> GLint at() const {
        constexpr std::size_t i = indexOf(name.text);
        static_assert(i < Names.size(), "not a uniform of this program");
        return at_[i];
    }

private:
    static constexpr std::size_t indexOf(std::string_view name) {
        std::size_t i = 0;
        while (i < Names.size() && std::string_view(Names[i]) != name) ++i;
        return i;
    }
    GLuint id_ = 0;
    std::array<GLint, Names.size()> at_{};
};

// Destination alpha stays opaque so the window never turns see-through.
inline void setBlend(bool additive) {
    if (additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// Gives the bound texture every level below level 0, each a 2x2 box filter of the one above,
// made on the CPU: a software rasteriser compiles a shader for glGenerateMipmap (tens of
// milliseconds on a scene's first frame) and then runs it over the whole texture anyway.
void uploadMipmaps(GLenum internalFormat, GLenum format, int channels, int width, int height,
                   const std::uint8_t* level0);

// Logs pending GL errors once per distinct place; true when there were none.
bool checkGl(const char* where);

// A framebuffer with one colour target and an optional depth buffer, multisampled or not.
struct RenderTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    bool colorIsTexture = false, ownsDepth = true;
    int width = 0, height = 0, samples = 0;

    // `sharedDepth`: another target's depth buffer to draw against (not owned).
    bool create(int w, int h, int samples, bool withDepth, bool textureColor, GLuint sharedDepth = 0);
    void destroy();
    bool valid() const { return fbo != 0; }
};

}  // namespace sextet::detail
