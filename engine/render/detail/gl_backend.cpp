#include "engine/render/detail/gl_backend.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.hpp"
#include "engine/core/screen.hpp"
#include "engine/render/camera/camera.hpp"
#include "engine/render/detail/gl_shaders.hpp"
#include "engine/render/effects.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/texture.hpp"

namespace sextet::detail {
namespace {

constexpr int kInstanceFloats = 36;         // model, colour, rim, emission, texture offset/scale, params
constexpr GLsizei kInstanceStride = kInstanceFloats * sizeof(float);
constexpr std::uint64_t kUnusedFrames = 600;   // GPU copies unused this long are freed
constexpr GLenum kMaxAnisotropy = 0x84FE;      // GL_TEXTURE_MAX_ANISOTROPY_EXT
constexpr GLenum kMaxAnisotropyLimit = 0x84FF;

const Vec3 kDefaultLightDir = glm::normalize(Vec3(0.4f, -0.75f, 0.5f));
const Vec3 kDefaultLightColor{0.95f, 0.95f, 0.9f};

GLint uniform(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

void setBlend(BlendMode mode) {
    // Destination alpha stays opaque so the window never turns see-through.
    if (mode == BlendMode::Additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void writeInstance(float* out, const MeshDraw& d, bool opaque) {
    const Material& m = *d.material;
    std::copy_n(glm::value_ptr(d.model), 16, out);
    Color c = m.color();
    // Opaque surfaces write full alpha: the picture's alpha reaches the window, and a
    // compositor would otherwise show the desktop through it.
    const float color[4] = {c.r, c.g, c.b, opaque ? 1.0f : c.a * d.alpha};
    const Color& rim = m.rimColor();
    const Color& em = m.emissionColor();
    const float rest[16] = {rim.r, rim.g, rim.b, rim.a, em.r, em.g, em.b, 1,
                            m.mainTextureOffset.x, m.mainTextureOffset.y, m.mainTextureScale.x, m.mainTextureScale.y,
                            m.rimPower(), m.glossiness(), m.shading == Shading::Unlit ? 1.0f : 0.0f, 0};
    std::copy_n(color, 4, out + 16);
    std::copy_n(rest, 16, out + 20);
}

bool transparentDraw(const MeshDraw& d) { return d.material->transparent() || d.alpha < 0.999f; }

std::uint32_t textureOf(const MeshDraw& d) {
    return d.material->mainTexture ? d.material->mainTexture->id() : 0;
}

// Does this camera show the world mirrored? Then front faces wind the other way on screen.
bool mirrored(const ViewInfo& v) {
    auto ndc = [&](const Vec3& w) {
        Vec4 c = v.viewProjection * Vec4(w, 1);
        return std::fabs(c.w) > 1e-6f ? Vec2(c) / c.w : Vec2(c);
    };
    Vec3 p = v.position + v.forward * 2.0f;
    Vec2 o = ndc(p), r = ndc(p + v.right * 0.1f), u = ndc(p + v.up * 0.1f);
    Vec2 a = r - o, b = u - o;
    return a.x * b.y - a.y * b.x < 0;
}

}  // namespace

std::unique_ptr<GLBackend> GLBackend::create() {
    std::unique_ptr<GLBackend> b(new GLBackend());
    if (!b->init()) return nullptr;
    return b;
}

bool GLBackend::init() {
    if (epoxy_gl_version() < 33) {
        Log::error("OpenGL 3.3 is needed; this context offers ", epoxy_gl_version() / 10, ".", epoxy_gl_version() % 10);
        return false;
    }
    meshProgram_ = buildProgram("mesh", shaders::kMeshVertex, shaders::kMeshFragment);
    quadProgram_ = buildProgram("quad", shaders::kQuadVertex, shaders::kQuadFragment);
    brightProgram_ = buildProgram("bright", shaders::kFullscreenVertex, shaders::kBrightFragment);
    blurProgram_ = buildProgram("blur", shaders::kFullscreenVertex, shaders::kBlurFragment);
    postProgram_ = buildProgram("post", shaders::kFullscreenVertex, shaders::kPostFragment);
    if (!meshProgram_ || !quadProgram_ || !brightProgram_ || !blurProgram_ || !postProgram_) return false;
    std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    for (const char* name : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (renderer.find(name) != std::string::npos) software_ = true;

    glGenBuffers(1, &instanceVbo_);
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &quadVao_);
    glGenBuffers(1, &quadVbo_);
    glGenBuffers(1, &quadIbo_);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
    const GLsizei stride = sizeof(QuadVertex);
    auto attrib = [&](GLuint loc, GLint n, GLenum type, bool norm, std::size_t offset) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, n, type, norm ? GL_TRUE : GL_FALSE, stride, reinterpret_cast<void*>(offset));
    };
    attrib(0, 3, GL_FLOAT, false, offsetof(QuadVertex, position));
    attrib(1, 2, GL_FLOAT, false, offsetof(QuadVertex, uv));
    attrib(2, 2, GL_FLOAT, false, offsetof(QuadVertex, local));
    attrib(3, 2, GL_FLOAT, false, offsetof(QuadVertex, half));
    attrib(4, 4, GL_FLOAT, false, offsetof(QuadVertex, params));
    attrib(5, 4, GL_UNSIGNED_BYTE, true, offsetof(QuadVertex, color));
    attrib(6, 4, GL_FLOAT, false, offsetof(QuadVertex, clip));
    glBindVertexArray(0);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") || epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic"))
        glGetFloatv(kMaxAnisotropyLimit, &maxAnisotropy_);

    atlas3D_ = std::make_unique<GlyphAtlas>(2048, 4, true);
    atlas2D_ = std::make_unique<GlyphAtlas>(2048, 1, false);
    glyphs3D_ = std::make_unique<WorldGlyphs>(*atlas3D_);
    Log::debug("GL backend: ", reinterpret_cast<const char*>(glGetString(GL_RENDERER)), ", ",
               reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    return checkGl("backend set-up");
}

GLBackend::~GLBackend() {
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.tex);
    atlas3D_.reset();
    atlas2D_.reset();
    swap_.destroy();
    scene_.destroy();
    resolve_.destroy();
    bloomA_.destroy();
    bloomB_.destroy();
    for (GLuint p : {meshProgram_, quadProgram_, brightProgram_, blurProgram_, postProgram_})
        if (p) glDeleteProgram(p);
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteBuffers(1, &quadVbo_);
    glDeleteBuffers(1, &quadIbo_);
    glDeleteVertexArrays(1, &quadVao_);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteTextures(1, &whiteTexture_);
}

void GLBackend::ensureTargets(int w, int h) {
    int wanted = QualitySettings::msaaSamples();
    AntiAliasingMethod method = QualitySettings::antiAliasingMethod;
    if (method == AntiAliasingMethod::Auto) method = software_ ? AntiAliasingMethod::PostProcess : AntiAliasingMethod::Multisample;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    int samples = method == AntiAliasingMethod::Multisample ? std::min(wanted, static_cast<int>(maxSamples)) : 0;
    smoothEdges_ = wanted > 0 && samples == 0;
    if (w == width_ && h == height_ && samples == samples_ && smoothEdges_ == targetsSmooth_ && scene_.valid()) return;
    width_ = w;
    height_ = h;
    samples_ = samples;
    if (!scene_.create(w, h, samples, true, samples == 0)) {
        Log::warning("no ", samples, "x multisampled target; smoothing edges after drawing instead");
        samples_ = 0;
        smoothEdges_ = true;
        scene_.create(w, h, 0, true, true);
    }
    if (samples_ > 0) resolve_.create(w, h, 0, false, true);
    else resolve_.destroy();
    if (smoothEdges_ && !swap_.create(w, h, 0, false, true, scene_.depth)) {
        Log::warning("no second target for edge smoothing; drawing without anti-aliasing");
        smoothEdges_ = false;
    }
    if (!smoothEdges_) swap_.destroy();
    targetsSmooth_ = smoothEdges_;
    bloomA_.create(std::max(1, w / 4), std::max(1, h / 4), 0, false, true);
    bloomB_.create(std::max(1, w / 4), std::max(1, h / 4), 0, false, true);
}

void GLBackend::setupLighting() {
    lightDir_ = kDefaultLightDir;
    lightColor_ = kDefaultLightColor;
    for (Component* c : Engine::get().components()) {
        auto* light = dynamic_cast<Light*>(c);
        if (!light || !light->isActiveAndEnabled()) continue;
        lightDir_ = glm::normalize(light->transform().forward());
        lightColor_ = Vec3(light->color.r, light->color.g, light->color.b) * light->intensity;
        break;
    }
}

void GLBackend::renderScene() {
    ++frame_;
    RenderStats& stats = RenderStats::last();
    stats = {};
    ensureTargets(std::max(1, Screen::width()), std::max(1, Screen::height()));
    glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
    glViewport(0, 0, width_, height_);
    setupLighting();

    std::vector<Camera*> cams;
    for (Camera* c : Camera::allCameras())
        if (c && c->isActiveAndEnabled()) cams.push_back(c);
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });

    glDepthMask(GL_TRUE);
    if (cams.empty()) {
        glClearColor(0.05f, 0.05f, 0.07f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    const Bloom* bloom = nullptr;
    float bloomIntensity = 0;
    const RenderTarget* picture = &scene_;
    for (std::size_t i = 0; i < cams.size(); ++i) {
        Camera& cam = *cams[i];
        const Color& bg = cam.backgroundColor;
        glBindFramebuffer(GL_FRAMEBUFFER, picture->fbo);
        glClearColor(bg.r, bg.g, bg.b, 1);
        glDepthMask(GL_TRUE);
        glClear(i == 0 ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_DEPTH_BUFFER_BIT);
        collectView(cam);
        glFrontFace(list_.view.mirrored ? GL_CW : GL_CCW);
        drawMeshes();
        glFrontFace(GL_CCW);
        if (smoothEdges_) {
            // Glyphs and sprites carry their own smooth edges; only the meshes need the pass.
            const RenderTarget* other = picture == &scene_ ? &swap_ : &scene_;
            smoothInto(*picture, *other);
            picture = other;
        }
        drawWorldQuads();
        for (Bloom* b : cam.gameObject().getComponents<Bloom>())
            if (b->isActiveAndEnabled() && b->intensity > bloomIntensity) bloom = b, bloomIntensity = b->intensity;
    }
    stats.cameras = static_cast<int>(cams.size());
    stats.msaaSamples = samples_;
    stats.smoothedEdges = smoothEdges_;
    finishScene(*picture, bloomIntensity, bloom);
    sceneDrawn_ = true;
    if (frame_ % 300 == 0) collectGarbage();
    checkGl("scene");
}

void GLBackend::collectView(Camera& cam) {
    ViewInfo& v = list_.view;
    list_.clear();
    v.view = cam.viewMatrix();
    v.projection = cam.projectionMatrix();
    v.viewProjection = v.projection * v.view;
    const Transform& t = cam.transform();
    v.position = t.position();
    v.forward = t.forward();
    v.right = t.right();
    v.up = t.up();
    v.mirrored = mirrored(v);
    list_.glyphs = glyphs3D_.get();
    collectRenderers(list_);
    atlas3D_->upload();
}

void GLBackend::smoothInto(const RenderTarget& from, const RenderTarget& to) {
    glBindFramebuffer(GL_FRAMEBUFFER, to.fbo);
    glDisable(GL_DEPTH_TEST);   // also leaves the shared depth buffer as the meshes wrote it
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao_);
    glUseProgram(postProgram_);
    glUniform1i(uniform(postProgram_, "uScene"), 0);
    glUniform1f(uniform(postProgram_, "uIntensity"), 0.0f);
    glUniform1i(uniform(postProgram_, "uSmooth"), 1);
    glUniform2f(uniform(postProgram_, "uTexel"), 1.0f / width_, 1.0f / height_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, from.color);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    RenderStats::last().drawCalls++;
}

GLBackend::GpuMesh& GLBackend::gpuMesh(const Mesh& m) {
    GpuMesh& g = meshes_[m.id()];
    g.lastUsed = frame_;
    if (g.vao && g.version == m.version()) return g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices().size() * sizeof(MeshVertex)), m.vertices().data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices().size() * sizeof(std::uint32_t)), m.indices().data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (GLuint loc = 3; loc <= 11; ++loc) {
        glEnableVertexAttribArray(loc);
        glVertexAttribDivisor(loc, 1);
    }
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(m.indices().size());
    g.version = m.version();
    return g;
}

GLuint GLBackend::gpuTexture(std::uint32_t id) {
    if (id == 0) return whiteTexture_;
    auto tex = Texture::find(id);
    if (!tex) return whiteTexture_;
    GpuTexture& g = textures_[id];
    g.lastUsed = frame_;
    bool fresh = !g.tex || g.version != tex->version();
    if (!g.tex) glGenTextures(1, &g.tex);
    glBindTexture(GL_TEXTURE_2D, g.tex);
    if (fresh) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->width(), tex->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, tex->pixels().data());
        GLint wrap = tex->wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        bool point = tex->filter == TextureFilter::Point;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        tex->mipmaps ? (point ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR) : (point ? GL_NEAREST : GL_LINEAR));
        if (tex->mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
        g.version = tex->version();
        g.limit = g.aniso = -1;
    }
    int levels = static_cast<int>(std::floor(std::log2(std::max(tex->width(), tex->height())))) + 1;
    int limit = tex->mipmaps ? std::clamp(QualitySettings::masterTextureLimit, 0, levels - 1) : 0;
    if (limit != g.limit) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, limit);
        g.limit = limit;
    }
    int aniso = QualitySettings::anisotropicFiltering == AnisotropicFiltering::ForceEnable ? 16
                : QualitySettings::anisotropicFiltering == AnisotropicFiltering::Enable  ? 4
                                                                                           : 1;
    if (maxAnisotropy_ > 1 && aniso != g.aniso) {
        glTexParameterf(GL_TEXTURE_2D, kMaxAnisotropy, std::min(static_cast<float>(aniso), maxAnisotropy_));
        g.aniso = aniso;
    }
    return g.tex;
}

void GLBackend::drawMeshes() {
    auto& draws = list_.meshes;
    if (draws.empty()) return;
    std::vector<std::uint32_t> order(draws.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    auto split = std::stable_partition(order.begin(), order.end(), [&](std::uint32_t i) { return !transparentDraw(draws[i]); });
    // Batches by mesh and texture; near to far inside a batch so hidden pixels are rejected
    // by the depth test before any shading.
    std::sort(order.begin(), split, [&](std::uint32_t a, std::uint32_t b) {
        const MeshDraw &x = draws[a], &y = draws[b];
        if (x.mesh != y.mesh) return x.mesh->id() < y.mesh->id();
        if (textureOf(x) != textureOf(y)) return textureOf(x) < textureOf(y);
        return x.depth < y.depth;
    });
    std::stable_sort(split, order.end(), [&](std::uint32_t a, std::uint32_t b) { return draws[a].depth > draws[b].depth; });

    instanceScratch_.resize(order.size() * kInstanceFloats);
    auto opaqueCount = static_cast<std::size_t>(split - order.begin());
    for (std::size_t k = 0; k < order.size(); ++k)
        writeInstance(&instanceScratch_[k * kInstanceFloats], draws[order[k]], k < opaqueCount);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceScratch_.size() * sizeof(float)), instanceScratch_.data(), GL_STREAM_DRAW);

    glUseProgram(meshProgram_);
    glUniformMatrix4fv(uniform(meshProgram_, "uViewProj"), 1, GL_FALSE, glm::value_ptr(list_.view.viewProjection));
    glUniform3fv(uniform(meshProgram_, "uCamPos"), 1, glm::value_ptr(list_.view.position));
    glUniform3fv(uniform(meshProgram_, "uLightDir"), 1, glm::value_ptr(lightDir_));
    glUniform3fv(uniform(meshProgram_, "uLightColor"), 1, glm::value_ptr(lightColor_));
    const Color& amb = RenderSettings::ambientLight;
    glUniform3f(uniform(meshProgram_, "uAmbient"), amb.r, amb.g, amb.b);
    int fog = RenderSettings::fog ? (RenderSettings::fogMode == FogMode::Linear ? 1 : 2) : 0;
    glUniform1i(uniform(meshProgram_, "uFogMode"), fog);
    const Color& fc = RenderSettings::fogColor;
    glUniform3f(uniform(meshProgram_, "uFogColor"), fc.r, fc.g, fc.b);
    glUniform3f(uniform(meshProgram_, "uFogParams"), RenderSettings::fogStartDistance, RenderSettings::fogEndDistance,
                RenderSettings::fogDensity);
    glUniform1i(uniform(meshProgram_, "uTex"), 0);
    const GLint texturedLoc = uniform(meshProgram_, "uTextured");
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);

    std::size_t k = 0;
    while (k < order.size()) {
        const MeshDraw& d = draws[order[k]];
        bool trans = k >= opaqueCount;
        BlendMode blend = d.material->blend == BlendMode::Additive ? BlendMode::Additive : BlendMode::Alpha;
        std::size_t end = k + 1;
        while (end < order.size() && (end >= opaqueCount) == trans && draws[order[end]].mesh == d.mesh &&
               textureOf(draws[order[end]]) == textureOf(d) &&
               (!trans || (draws[order[end]].material->blend == BlendMode::Additive) == (blend == BlendMode::Additive)))
            ++end;
        GpuMesh& g = gpuMesh(*d.mesh);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        for (GLuint loc = 3; loc <= 11; ++loc)
            glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                                  reinterpret_cast<void*>(k * kInstanceStride + (loc - 3) * 4 * sizeof(float)));
        glBindTexture(GL_TEXTURE_2D, gpuTexture(textureOf(d)));
        glUniform1i(texturedLoc, textureOf(d) != 0 ? 1 : 0);
        if (d.mesh->closed()) glEnable(GL_CULL_FACE);
        else glDisable(GL_CULL_FACE);
        if (trans) {
            glEnable(GL_BLEND);
            setBlend(blend);
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(end - k));
        RenderStats::last().drawCalls++;
        k = end;
    }
    RenderStats::last().meshInstances += static_cast<int>(order.size());
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

void GLBackend::drawWorldQuads() {
    if (list_.items.empty()) return;
    std::vector<QuadItem> items = list_.items;
    std::stable_sort(items.begin(), items.end(), [](const QuadItem& a, const QuadItem& b) {
        return a.order != b.order ? a.order < b.order : a.depth > b.depth;
    });
    quadScratch_.clear();
    runScratch_.clear();
    for (const auto& it : items) {
        if (it.quadCount == 0) continue;
        auto first = static_cast<std::uint32_t>(quadScratch_.size() / 4);
        auto src = list_.vertices.begin() + static_cast<std::ptrdiff_t>(it.firstQuad) * 4;
        quadScratch_.insert(quadScratch_.end(), src, src + static_cast<std::ptrdiff_t>(it.quadCount) * 4);
        if (runScratch_.empty() || runScratch_.back().texture != it.texture || runScratch_.back().blend != it.blend)
            runScratch_.push_back({first, 0, it.texture, it.blend});
        runScratch_.back().quadCount += it.quadCount;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    drawQuadRuns(quadScratch_, runScratch_, list_.view.viewProjection, atlas3D_->texture());
    glDepthMask(GL_TRUE);
}

void GLBackend::drawQuadRuns(const std::vector<QuadVertex>& verts, const std::vector<QuadRun>& runs, const Mat4& matrix,
                             GLuint glyphTexture) {
    if (verts.empty()) return;
    std::size_t quads = verts.size() / 4;
    glBindVertexArray(quadVao_);
    if (quads > quadIndexCapacity_) {
        quadIndexCapacity_ = std::max<std::size_t>(quads, quadIndexCapacity_ * 2);
        std::vector<std::uint32_t> idx(quadIndexCapacity_ * 6);
        for (std::uint32_t q = 0; q < quadIndexCapacity_; ++q) {
            const std::uint32_t b = q * 4;
            const std::uint32_t tri[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
            std::copy_n(tri, 6, &idx[q * 6]);
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)), idx.data(), GL_STATIC_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(QuadVertex)), verts.data(), GL_STREAM_DRAW);
    glUseProgram(quadProgram_);
    glUniformMatrix4fv(uniform(quadProgram_, "uMatrix"), 1, GL_FALSE, glm::value_ptr(matrix));
    glUniform1i(uniform(quadProgram_, "uGlyphs"), 0);
    glUniform1i(uniform(quadProgram_, "uImage"), 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, glyphTexture);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    for (const auto& r : runs) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, gpuTexture(r.texture));
        setBlend(r.blend);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(r.quadCount * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::size_t>(r.firstQuad) * 6 * sizeof(std::uint32_t)));
        RenderStats::last().drawCalls++;
    }
    glActiveTexture(GL_TEXTURE0);
    RenderStats::last().quads += static_cast<int>(quads);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

void GLBackend::finishScene(const RenderTarget& picture, float intensity, const Bloom* bloom) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    bool blooming = bloom && intensity > 0 && bloomA_.valid() && bloomB_.valid();
    if (letterboxed()) clearWindow();
    if (!blooming) {
        // A blit also resolves a multisampled picture.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, picture.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width_, height_, outX_, outY_, outX_ + width_, outY_ + height_, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    GLuint source = picture.color;
    if (picture.samples > 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, picture.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_.fbo);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        source = resolve_.color;
    }
    glBindVertexArray(emptyVao_);
    glActiveTexture(GL_TEXTURE0);
    drawBloom(source, *bloom);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(outX_, outY_, width_, height_);
    glUseProgram(postProgram_);
    glUniform1i(uniform(postProgram_, "uScene"), 0);
    glUniform1i(uniform(postProgram_, "uBloom"), 1);
    glUniform1f(uniform(postProgram_, "uIntensity"), intensity);
    glUniform1i(uniform(postProgram_, "uSmooth"), 0);
    glBindVertexArray(emptyVao_);
    glBindTexture(GL_TEXTURE_2D, source);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, bloomA_.color);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
    RenderStats::last().drawCalls++;
}

void GLBackend::drawBloom(GLuint source, const Bloom& bloom) {
    glBindFramebuffer(GL_FRAMEBUFFER, bloomA_.fbo);
    glViewport(0, 0, bloomA_.width, bloomA_.height);
    glUseProgram(brightProgram_);
    glUniform1i(uniform(brightProgram_, "uSource"), 0);
    glUniform2f(uniform(brightProgram_, "uTexel"), 1.0f / width_, 1.0f / height_);
    glUniform1f(uniform(brightProgram_, "uThreshold"), bloom.threshold);
    glBindTexture(GL_TEXTURE_2D, source);
    glDrawArrays(GL_TRIANGLES, 0, 3);

    glUseProgram(blurProgram_);
    glUniform1i(uniform(blurProgram_, "uSource"), 0);
    float spread = std::max(bloom.radius, 0.1f);
    for (int pass = 0; pass < bloom.blurPasses(); ++pass) {
        glBindFramebuffer(GL_FRAMEBUFFER, bloomB_.fbo);
        glUniform2f(uniform(blurProgram_, "uStep"), spread / bloomA_.width, 0);
        glBindTexture(GL_TEXTURE_2D, bloomA_.color);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindFramebuffer(GL_FRAMEBUFFER, bloomA_.fbo);
        glUniform2f(uniform(blurProgram_, "uStep"), 0, spread / bloomA_.height);
        glBindTexture(GL_TEXTURE_2D, bloomB_.color);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        spread *= 1.8f;
    }
    RenderStats::last().drawCalls += 1 + 2 * bloom.blurPasses();
}

void GLBackend::present2D(std::vector<Draw2DCommand> commands) {
    int w = std::max(1, Screen::width()), h = std::max(1, Screen::height());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!sceneDrawn_) clearWindow();
    glViewport(outX_, outY_, w, h);
    sceneDrawn_ = false;
    buildQuads2D(commands, atlas2D_.get(), list2D_, runScratch_);
    atlas2D_->upload();
    glDisable(GL_DEPTH_TEST);
    Mat4 ortho = glm::ortho(0.0f, static_cast<float>(w), 0.0f, static_cast<float>(h), -1.0f, 1.0f);
    glUseProgram(quadProgram_);
    glUniform2f(uniform(quadProgram_, "uOrigin"), static_cast<float>(outX_), static_cast<float>(outY_));
    drawQuadRuns(list2D_.vertices, runScratch_, ortho, atlas2D_->texture());
    glUseProgram(quadProgram_);
    glUniform2f(uniform(quadProgram_, "uOrigin"), 0, 0);
    checkGl("screen layer");
}

RgbImage GLBackend::readScreen() {
    RgbImage img;
    img.width = std::max(1, Screen::width());
    img.height = std::max(1, Screen::height());
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(img.width) * img.height * 3);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(outX_, outY_, img.width, img.height, GL_RGB, GL_UNSIGNED_BYTE, raw.data());
    checkGl("screen capture");
    // GL rows run bottom-up; images top-down.
    img.pixels.resize(raw.size());
    const std::size_t row = static_cast<std::size_t>(img.width) * 3;
    for (int y = 0; y < img.height; ++y)
        std::copy_n(&raw[static_cast<std::size_t>(img.height - 1 - y) * row], row, &img.pixels[static_cast<std::size_t>(y) * row]);
    return img;
}

void GLBackend::setOutput(int x, int y, int windowWidth, int windowHeight) {
    outX_ = std::max(0, x);
    outY_ = std::max(0, y);
    windowW_ = windowWidth;
    windowH_ = windowHeight;
}

void GLBackend::clearWindow() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, std::max(windowW_, outX_ + width_), std::max(windowH_, outY_ + height_));
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GLBackend::collectGarbage() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (frame_ - it->second.lastUsed > kUnusedFrames) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (!Texture::find(it->first) || frame_ - it->second.lastUsed > kUnusedFrames) {
            glDeleteTextures(1, &it->second.tex);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace sextet::detail
