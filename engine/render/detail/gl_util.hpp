#pragma once
// Small helpers over OpenGL 3.3 core (through epoxy); only the GL backend includes this.
#include <epoxy/gl.h>

#include <cstdint>
#include <string>

namespace sextet::detail {

// A linked program, or 0 after logging the compiler's message.
GLuint buildProgram(const char* name, const char* vertexSource, const char* fragmentSource);

inline GLint uniform(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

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
