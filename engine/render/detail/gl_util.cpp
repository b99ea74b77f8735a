/*
 * Builds shader programs, fills mipmap chains on the CPU, reports GL errors and manages offscreen
 * framebuffers. A program is made by compiling two sources and linking them; a failure at either
 * step is logged, what was made so far is deleted and 0 comes back. A render target is made in one
 * call that first frees its previous objects, and one flag each for colour and depth tells the
 * later release what to delete. These functions change the current texture, framebuffer and unpack
 * bindings without restoring them, so callers bind what they need afterwards.
 */
#include "engine/render/detail/gl_util.hpp"

#include <algorithm>
#include <set>
#include <vector>

#include "engine/core/log.hpp"

namespace sextet::detail {
namespace {

GLuint compile(const char* name, GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    // The preamble goes in as a string of its own ahead of the source, because a version line must
    // precede other GLSL. The null length array makes GL read both as null-terminated.
    const char* parts[2] = {gl_platform::kShaderPreamble, src};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed byte, so the log is still a valid empty string when the driver
        // reports no message.
        std::vector<char> log(static_cast<std::size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        Log::error("shader ", name, (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)"),
                   " does not compile: ", log.data());
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

void uploadMipmaps(GLenum internalFormat, GLenum format, int channels, int width, int height,
                   const std::uint8_t* level0) {
    // Static, so the buffers keep their capacity between calls; this also ties the function to one
    // thread at a time.
    static std::vector<std::uint8_t> levels[2];   // alternate: each level is read to make the next
    const std::uint8_t* src = level0;
    int sw = width, sh = height;
    // Rows are tightly packed. With the default alignment of 4, a one-channel row 2 texels wide
    // would be read as if padded to 4 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Runs until both sides are 1: 8x2 gives 4x1, 2x1 and 1x1. A 1x1 texture gets no further
    // level.
    for (int level = 1; sw > 1 || sh > 1; ++level) {
        const int dw = std::max(1, sw / 2), dh = std::max(1, sh / 2);
        auto& dst = levels[level % 2];
        dst.resize(static_cast<std::size_t>(dw) * static_cast<std::size_t>(dh) * static_cast<std::size_t>(channels));
        auto at = [&](int x, int y, int c) {
            return static_cast<int>(src[(static_cast<std::size_t>(y) * static_cast<std::size_t>(sw) + static_cast<std::size_t>(x)) *
                                            static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)]);
        };
        for (int y = 0; y < dh; ++y) {
            // The clamp matters once one side has reached 1: with sh = 1 both rows are row 0, so
            // the filter averages along the other axis alone.
            const int y0 = std::min(2 * y, sh - 1), y1 = std::min(2 * y + 1, sh - 1);
            for (int x = 0; x < dw; ++x) {
                const int x0 = std::min(2 * x, sw - 1), x1 = std::min(2 * x + 1, sw - 1);
                for (int c = 0; c < channels; ++c) {
                    const int sum = at(x0, y0, c) + at(x1, y0, c) + at(x0, y1, c) + at(x1, y1, c);
                    // Adding 2 before the division rounds to nearest: a sum of 7 gives 9 / 4 = 2,
                    // where plain division would give 1.
                    dst[(static_cast<std::size_t>(y) * static_cast<std::size_t>(dw) + static_cast<std::size_t>(x)) *
                            static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] =
                        static_cast<std::uint8_t>((sum + 2) / 4);
                }
            }
        }
        glTexImage2D(GL_TEXTURE_2D, level, static_cast<GLint>(internalFormat), dw, dh, 0, format, GL_UNSIGNED_BYTE,
                     dst.data());
        src = dst.data();
        sw = dw;
        sh = dh;
    }
}

GLuint buildProgram(const char* name, const char* vsSrc, const char* fsSrc) {
    GLuint vs = compile(name, GL_VERTEX_SHADER, vsSrc);
    GLuint fs = compile(name, GL_FRAGMENT_SHADER, fsSrc);
    // Both stages are compiled before this test, so one run logs the errors of both; the stage
    // that did compile is freed here.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are merely flagged for deletion and go away with the program, so no handles
    // need keeping.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Log::error("shader ", name, " does not link: ", log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

bool checkGl(const char* where) {
    static std::set<std::string> reported;
    // Where reading the error flags waits for the GPU (a browser's GPU process), they are read
    // only now and then; the flags keep an error until then, named by the place that reads it.
    static unsigned calls = 0;
    // With an interval of 60, calls 1 to 59 return true without looking and the 60th reads the
    // flags. True here therefore means no error was seen, not that none is pending.
    if (gl_platform::kErrorCheckInterval > 1 && ++calls % gl_platform::kErrorCheckInterval != 0) return true;
    bool clean = true;
    // GL may hold several error flags, and each read clears one, so the loop drains them.
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
        clean = false;
        // The page tells the player about a lost context; the frames stop there.
        if (e == gl_platform::kContextLost) return false;
        if (reported.insert(where).second) Log::error("OpenGL error 0x", std::hex, e, std::dec, " in ", where);
    }
    return clean;
}

bool RenderTarget::create(int w, int h, int s, bool withDepth, bool textureColor, GLuint sharedDepth) {
    // Must come before the fields below are overwritten: it relies on the old colorIsTexture and
    // ownsDepth to release the old objects correctly.
    destroy();
    ownsDepth = sharedDepth == 0;
    width = w;
    height = h;
    samples = s;
    // A multisampled target gets a renderbuffer even if a texture was asked for: textureColor with
    // s = 4 leaves this false.
    colorIsTexture = textureColor && s == 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    if (colorIsTexture) {
        glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D, color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The texture has level 0 alone, and the default minifying filter expects mipmaps, which
        // would leave it incomplete for sampling.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    } else {
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    }
    // A shared buffer takes precedence over withDepth. Its sample count has to match the colour
    // target's, or the framebuffer is incomplete and create returns false.
    if (sharedDepth) {
        depth = sharedDepth;
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    } else if (withDepth) {
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_DEPTH24_STENCIL8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) destroy();
    return complete;
}

void RenderTarget::destroy() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (color) {
        if (colorIsTexture) glDeleteTextures(1, &color);
        else glDeleteRenderbuffers(1, &color);
    }
    // A borrowed depth buffer is left to its owner. Zeroing the handles afterwards makes a second
    // call do nothing.
    if (depth && ownsDepth) glDeleteRenderbuffers(1, &depth);
    fbo = color = depth = 0;
}

}  // namespace sextet::detail
