/*
 * Holds the GLSL sources as strings without a #version line, so a preamble such as kShaderPreamble
 * has to come before them when they are compiled. The mesh and quad sources come as pairs, where
 * each input of the fragment stage must match a vertex output in name, type and flat qualifier.
 * The remaining fragment sources run over a triangle made from vertex numbers alone. For bloom,
 * the bright pass feeds the blur, whose result is added over the window. Uniforms are looked up by
 * name from the C++ side, so renaming one here means changing its at<"..."> call too.
 */
#include "engine/render/detail/gl_shaders.hpp"

namespace sextet::detail::shaders {

// Instanced meshes: the model matrix and the material values travel per instance, so every
// object sharing a mesh and a texture is one draw call whatever its colours. The soft
// half-Lambert diffuse and the highlight are computed per vertex (per-pixel lighting doubled
// the cost of a screen full of objects on a software rasteriser, and looks the same on the
// games' simple shapes); the rim stays per pixel.
const char* const kMeshVertex = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iRim;
layout(location = 9) in vec4 iEmission;
layout(location = 10) in vec4 iTexST;
layout(location = 11) in vec4 iParams;
uniform mat4 uViewProj;
uniform vec3 uCamPos;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uFogMode;
uniform vec3 uFogParams;
out vec2 vUV;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vDiffuse;
out vec3 vSpecular;
out float vFog;
flat out vec4 vColor;
flat out vec4 vRim;
flat out vec4 vEmission;
flat out vec4 vParams;
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec4 w = m * vec4(aPos, 1.0);
    vec3 c0 = m[0].xyz, c1 = m[1].xyz, c2 = m[2].xyz;
    vec3 n = normalize(c0 * (aNormal.x / max(dot(c0, c0), 1e-12)) + c1 * (aNormal.y / max(dot(c1, c1), 1e-12))
            + c2 * (aNormal.z / max(dot(c2, c2), 1e-12)));
    float ndl = dot(n, -uLightDir);
    float diffuse = clamp(ndl * 0.5 + 0.5, 0.0, 1.0);
    vec3 v = normalize(uCamPos - w.xyz);
    float gloss = iParams.y;
    float highlight = pow(max(dot(n, normalize(v - uLightDir)), 0.0), mix(8.0, 96.0, gloss)) * gloss * step(0.0, ndl);
    bool unlit = iParams.z > 0.5;
    vDiffuse = unlit ? vec3(1.0) : uAmbient + uLightColor * (diffuse * diffuse);
    vSpecular = unlit ? vec3(0.0) : uLightColor * (highlight * 0.6);
    float d = length(w.xyz - uCamPos);
    vFog = uFogMode == 0 ? 1.0 : uFogMode == 1 ? clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 1e-4), 0.0, 1.0)
                                               : exp(-uFogParams.z * d);
    vUV = aUV * iTexST.zw + iTexST.xy;
    vWorld = w.xyz;
    vNormal = n;
    vColor = iColor;
    vRim = iRim;
    vEmission = iEmission;
    vParams = iParams;
    gl_Position = uViewProj * w;
}
)";

// The light worked out per vertex scales the texture and colour, while highlight and emission are
// added afterwards and so keep their own tint. An unlit object arrives with diffuse 1 and no
// highlight and skips the rim here, but still gets emission and fog. The exp2 of a scaled log2 is
// a power: at nv 0.5 with rim power 3 the rim is 0.125 of its strength. The 1e-4 floor keeps log2
// defined where the surface faces the camera squarely. Fog comes last, with vFog 1 meaning clear
// and 0 meaning fog colour only, and leaves alpha alone.
const char* const kMeshFragment = R"(in vec2 vUV;
in vec3 vWorld;
in vec3 vNormal;
in vec3 vDiffuse;
in vec3 vSpecular;
in float vFog;
flat in vec4 vColor;
flat in vec4 vRim;
flat in vec4 vEmission;
flat in vec4 vParams;   // rim power, glossiness, unlit, -
uniform sampler2D uTex;
uniform bool uTextured;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec4 base = vColor;
    if (uTextured) base *= texture(uTex, vUV);
    vec3 col = base.rgb * vDiffuse + vSpecular + vEmission.rgb;
    if (vParams.z < 0.5 && vRim.a > 0.0) {
        // Per pixel: across long stretched faces (tunnel walls) the rim is far from linear.
        float nv = abs(dot(normalize(vNormal), normalize(uCamPos - vWorld)));
        col += vRim.rgb * (vRim.a * exp2(log2(max(1.0 - nv, 1e-4)) * vParams.x));
    }
    fragColor = vec4(mix(uFogColor, col, vFog), base.a);
}
)";

// Quads: sprites, glyphs, particles, video previews and every screen widget. Shapes are
// distance fields, so rounded corners and discs stay smooth at any size.
const char* const kQuadVertex = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec2 aHalf;
layout(location = 4) in vec4 aParams;
layout(location = 5) in vec4 aColor;
layout(location = 6) in vec4 aClip;
uniform mat4 uMatrix;
out vec2 vUV;
out vec2 vLocal;
flat out vec2 vHalf;
flat out vec4 vParams;
out vec4 vColor;
flat out vec4 vClip;
void main() {
    vUV = aUV;
    vLocal = aLocal;
    vHalf = aHalf;
    vParams = aParams;
    vColor = aColor;
    vClip = aClip;
    gl_Position = uMatrix * vec4(aPos, 1.0);
}
)";

// roundedBox is negative inside and zero on the edge: with half size (50, 20) and radius 8, the
// centre gives -20 and the point (50, 0) gives 0. A ring of width 4 remaps this so that d from -4
// to 0 is covered, which keeps the ring inside the outline. Clip rectangles are in screen pixels,
// hence uOrigin; keepGroup passes minus its corner, so pixel 0.5 of a texture starting at 300 is
// tested as 300.5. A clip with no width means no clipping. The colour leaves here not multiplied
// by alpha, so the blending has to do that.
const char* const kQuadFragment = R"(in vec2 vUV;
in vec2 vLocal;
flat in vec2 vHalf;
flat in vec4 vParams;   // corner radius, mode, ring width, feather
in vec4 vColor;
flat in vec4 vClip;
uniform sampler2D uGlyphs;
uniform sampler2D uImage;
uniform vec2 uOrigin;   // the picture's corner in the window (letterboxing)
out vec4 fragColor;

float roundedBox(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + vec2(r);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

vec3 preview(vec2 p, float t, float seed, vec3 tint) {
    float s = seed * 1.618;
    float bands = 0.5 + 0.5 * sin(p.x * 3.0 + p.y * 2.0 + t * 1.7 + s);
    vec2 c = vec2(sin(t * 0.7 + s), cos(t * 0.9 + s * 0.5)) * 0.5;
    float rings = 0.5 + 0.5 * sin(length(p - c) * 14.0 - t * 5.0);
    vec3 col = mix(tint * 0.3, tint, bands);
    col += vec3(0.3) * smoothstep(0.75, 1.0, rings);
    return col * (1.0 - 0.25 * dot(p, p));
}

void main() {
    vec2 f = gl_FragCoord.xy - uOrigin;
    if (vClip.z > vClip.x && (f.x < vClip.x || f.x > vClip.z || f.y < vClip.y || f.y > vClip.w)) discard;
    int mode = int(vParams.y + 0.5);
    vec4 c = vColor;
    if (mode == 1) {
        c.a *= texture(uGlyphs, vUV).r;
    } else if (mode == 5) {
        float d = length(vLocal) / max(vHalf.x, 1e-6);
        c.a *= 1.0 - smoothstep(0.35, 1.0, d);
    } else {
        float d = roundedBox(vLocal, vHalf, vParams.x);
        if (vParams.z > 0.0) d = abs(d + vParams.z * 0.5) - vParams.z * 0.5;
        float aa = max(fwidth(d), 1e-6) * 0.75;
        float feather = vParams.w;
        float cover;
        if (mode == 4) {
            cover = 1.0 - smoothstep(0.0, max(feather, 1e-6), d);
            cover *= cover;
        } else {
            cover = 1.0 - smoothstep(-aa - feather * 0.5, aa + feather * 0.5, d);
        }
        if (mode == 2) c *= texture(uImage, vUV);
        if (mode == 3) c.rgb = preview(vLocal / max(vHalf, vec2(1e-6)), vUV.x, vUV.y, c.rgb);
        c.a *= cover;
    }
    if (c.a <= 0.002) discard;
    fragColor = c;
}
)";

// Vertices 0, 1 and 2 land on (-1, -1), (3, -1) and (-1, 3), one triangle whose long side passes
// through the corner (1, 1), so it covers the whole viewport without a diagonal seam. vUV runs to
// 2 at the far vertices, but clipping leaves exactly 0 to 1 across the viewport. No attributes are
// read, so callers bind a vertex array with nothing in it, which the core profile still requires,
// and draw three vertices. The viewport set beforehand decides which pixels are filled.
const char* const kFullscreenVertex = R"(out vec2 vUV;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vUV = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Bright parts, box-filtered while shrinking to the bloom's resolution.
const char* const kBrightFragment = R"(in vec2 vUV;
uniform sampler2D uSource;
uniform vec2 uTexel;
uniform float uThreshold;
out vec4 fragColor;
void main() {
    vec3 c = texture(uSource, vUV + uTexel * vec2(-1, -1)).rgb + texture(uSource, vUV + uTexel * vec2(1, -1)).rgb
           + texture(uSource, vUV + uTexel * vec2(-1, 1)).rgb + texture(uSource, vUV + uTexel * vec2(1, 1)).rgb;
    c *= 0.25;
    float b = max(c.r, max(c.g, c.b));
    fragColor = vec4(c * smoothstep(uThreshold, uThreshold + 0.25, b), 1.0);
}
)";

// One direction of a separable Gaussian: uStep is non-zero on a single axis, and drawBloom runs it
// across and then down, 18 fetches in place of the 81 of a full 9x9 kernel. The centre weight plus
// twice the other four comes to about 1, so repeated passes spread the light without brightening
// or dimming it; new weights must keep that sum. The furthest tap is four steps out, so a spread
// of 1 reaches 4 texels of bloomA_ and the next pass, at 1.8, reaches 7.2. The source must not be
// the texture being drawn into, which is why the passes alternate between targets.
const char* const kBlurFragment = R"(in vec2 vUV;
uniform sampler2D uSource;
uniform vec2 uStep;
out vec4 fragColor;
void main() {
    const float w[5] = float[](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);
    vec3 c = texture(uSource, vUV).rgb * w[0];
    for (int i = 1; i < 5; ++i) {
        c += texture(uSource, vUV + uStep * float(i)).rgb * w[i];
        c += texture(uSource, vUV - uStep * float(i)).rgb * w[i];
    }
    fragColor = vec4(c, 1.0);
}
)";

// Edge smoothing by a fast approximate anti-aliasing pass, where multisampling is too slow.
const char* const kPostFragment = R"(in vec2 vUV;
uniform sampler2D uScene;
uniform vec2 uTexel;
out vec4 fragColor;

float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

// Blurs only along edges found by luma contrast, in the direction across them.
vec3 smoothEdges() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    ivec2 last = textureSize(uScene, 0) - 1;
    vec3 m = texelFetch(uScene, p, 0).rgb;
    float lm = luma(m);
    float nw = luma(texelFetch(uScene, clamp(p + ivec2(-1, 1), ivec2(0), last), 0).rgb);
    float ne = luma(texelFetch(uScene, clamp(p + ivec2(1, 1), ivec2(0), last), 0).rgb);
    float sw = luma(texelFetch(uScene, clamp(p + ivec2(-1, -1), ivec2(0), last), 0).rgb);
    float se = luma(texelFetch(uScene, clamp(p + ivec2(1, -1), ivec2(0), last), 0).rgb);
    float lo = min(lm, min(min(nw, ne), min(sw, se)));
    float hi = max(lm, max(max(nw, ne), max(sw, se)));
    if (hi - lo < max(0.0312, hi * 0.125)) return m;
    vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
    dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), -8.0, 8.0) * uTexel;
    vec3 a = 0.5 * (texture(uScene, vUV - dir / 6.0).rgb + texture(uScene, vUV + dir / 6.0).rgb);
    vec3 b = a * 0.5 + 0.25 * (texture(uScene, vUV - dir * 0.5).rgb + texture(uScene, vUV + dir * 0.5).rgb);
    float lb = luma(b);
    return (lb < lo || lb > hi) ? a : b;
}

void main() { fragColor = vec4(smoothEdges(), 1.0); }
)";

// Bloom added over the picture (blended one to one). Pixels it would not change are skipped.
const char* const kBloomFragment = R"(in vec2 vUV;
uniform sampler2D uBloom;
uniform float uIntensity;
out vec4 fragColor;
void main() {
    vec3 b = texture(uBloom, vUV).rgb * uIntensity;
    if (max(b.r, max(b.g, b.b)) < 1.0 / 512.0) discard;
    fragColor = vec4(b, 0.0);
}
)";

// A kept screen group (premultiplied alpha) at its place on the window.
const char* const kLayerFragment = R"(uniform sampler2D uLayer;
uniform ivec2 uCorner;   // the layer's lower-left pixel in the window
out vec4 fragColor;
void main() { fragColor = texelFetch(uLayer, ivec2(gl_FragCoord.xy) - uCorner, 0); }
)";

}  // namespace sextet::detail::shaders
