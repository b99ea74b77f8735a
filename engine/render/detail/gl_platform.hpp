#pragma once
// What differs between the GL of the desktop (OpenGL 3.3 core through epoxy) and of the web
// (OpenGL ES 3.0, which browsers give as WebGL 2): the headers, the version check and the
// first lines of every shader. The shaders themselves are written once, in the common subset.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#include <emscripten.h>
#else
#include <epoxy/gl.h>
#endif

#include <cstring>
#include <string>

namespace sextet::detail::gl_platform {

#ifdef __EMSCRIPTEN__
inline constexpr const char* kApiName = "OpenGL ES 3.0";
// Fragment shaders have no default float precision in GLSL ES.
inline constexpr const char* kShaderPreamble = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
inline bool versionSufficient() { return true; }   // a context at all is WebGL 2
// A multisampled picture is resolved where it is before it moves onto the window: ES 3.0 blits
// from multisampled buffers only to the same rectangle and format.
inline constexpr bool kResolveInPlace = true;
// The browser took the context back (WebGL's CONTEXT_LOST_WEBGL); the page says so.
inline constexpr GLenum kContextLost = 0x9242;
// Reading WebGL's error flags is a round trip to the GPU process: once in so many checks.
inline constexpr unsigned kErrorCheckInterval = 120;
// The browser names its renderer "WebKit WebGL"; the real one (a software rasteriser such as
// SwiftShader, or a GPU) comes from the debug extension where the browser offers it.
inline std::string rendererName() {
    char name[256] = {};
    EM_ASM({
        var gl = GLctx;
        var e = gl.getExtension('WEBGL_debug_renderer_info');
        stringToUTF8(String(e ? gl.getParameter(e.UNMASKED_RENDERER_WEBGL) : gl.getParameter(gl.RENDERER)), $0, $1);
    }, name, static_cast<int>(sizeof name));
    return name;
}
inline int version() { return 30; }
#else
inline constexpr const char* kApiName = "OpenGL 3.3";
inline constexpr const char* kShaderPreamble = "#version 330 core\n";
inline bool versionSufficient() { return epoxy_gl_version() >= 33; }
inline int version() { return epoxy_gl_version(); }
inline constexpr bool kResolveInPlace = false;
inline constexpr GLenum kContextLost = GL_NO_ERROR;   // never: the context is not a robust one
inline constexpr unsigned kErrorCheckInterval = 1;   // every check
inline std::string rendererName() { return reinterpret_cast<const char*>(glGetString(GL_RENDERER)); }
#endif

inline bool hasExtension(const char* name) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const char* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (e && std::strcmp(e, name) == 0) return true;
    }
    return false;
}

}  // namespace sextet::detail::gl_platform
