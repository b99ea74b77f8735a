// The frame: targets, cameras, the screen layer, capture and the letterbox.
#include "engine/render/detail/gl_backend.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/camera.hpp"
#include "engine/core/log.hpp"
#include "engine/core/screen.hpp"
#include "engine/render/detail/gl_shaders.hpp"
#include "engine/render/effects.hpp"
#include "engine/render/light.hpp"

namespace sextet::detail {
namespace {

// Draws a frame with OpenGL. After one set-up through create, renderScene picks the targets, reads
// the light and takes the active cameras in depth order. For a camera it clears, gathers the draw
// list with collectView, draws the meshes, smooths their edges when that is on, and lays the world
// quads on top. The picture ends up in scene_, swap_ or the window itself, and finishScene is told
// which. ensureTargets has to run before any drawing because it settles that path, and setOutput
// supplies the window offset that direct drawing and readScreen rely on.
constexpr GLenum kMaxAnisotropyLimit = 0x84FF;   // GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT

const Vec3 kDefaultLightDir = glm::normalize(Vec3(0.4f, -0.75f, 0.5f));
const Vec3 kDefaultLightColor{0.95f, 0.95f, 0.9f};

// Projects a point two units ahead and its neighbours 0.1 to the right and 0.1 up, then takes the
// sign of the 2D cross product. With right landing at (0.05, 0) and up at (0, 0.05) the result is
// 0.0025, so not mirrored; if the projection flips x, right lands at (-0.05, 0) and the product
// turns negative.
bool mirrored(const ViewInfo& v) {
    auto ndc = [&](const Vec3& w) {
        Vec4 c = v.viewProjection * Vec4(w, 1);
        // A w near zero would blow up the division, so the undivided xy is used then.
        return std::fabs(c.w) > 1e-6f ? Vec2(c) / c.w : Vec2(c);
    };
    Vec3 p = v.position + v.forward * 2.0f;
    Vec2 o = ndc(p), r = ndc(p + v.right * 0.1f), u = ndc(p + v.up * 0.1f);
    Vec2 a = r - o, b = u - o;
    return a.x * b.y - a.y * b.x < 0;
}

}  // namespace

// The constructor is private, which rules out make_unique. When init fails, the half-built backend
// is destroyed here; names still zero are ignored by the glDelete calls.
std::unique_ptr<GLBackend> GLBackend::create() {
    std::unique_ptr<GLBackend> b(new GLBackend());
    if (!b->init()) return nullptr;
    return b;
}

bool GLBackend::init() {
    if (!gl_platform::versionSufficient()) {
        Log::error(gl_platform::kApiName, " is needed; this context offers ", gl_platform::version() / 10, ".",
                   gl_platform::version() % 10);
        return false;
    }
    meshProgram_.build("mesh", shaders::kMeshVertex, shaders::kMeshFragment);
    quadProgram_.build("quad", shaders::kQuadVertex, shaders::kQuadFragment);
    // Both programs are used in ordinary frames, so a failure here fails the whole set-up, unlike
    // the effect programs that are built on first use.
    if (!meshProgram_.id() || !quadProgram_.id()) return false;
    const std::string renderer = gl_platform::rendererName();
    for (const char* name : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR", "SwiftShader"})
        if (renderer.find(name) != std::string::npos) software_ = true;

    glGenBuffers(1, &instanceVbo_);
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &quadVao_);
    glGenBuffers(1, &quadVbo_);
    glGenBuffers(1, &quadIbo_);
    // The vertex array records the attribute layout and the index buffer binding, so it has to be
    // bound before both are set.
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
    // Normalised bytes: 255 reaches the shader as 1.0.
    attrib(5, 4, GL_UNSIGNED_BYTE, true, offsetof(QuadVertex, color));
    attrib(6, 4, GL_FLOAT, false, offsetof(QuadVertex, clip));
    // Has to run while quadVao_ is still bound, since it binds the index buffer again.
    growQuadIndices(kQuadsAhead);   // a busy frame's quads, indexed once
    glBindVertexArray(0);

    // Stands in for texture id 0 and for ids that are no longer found; multiplying by white leaves
    // a colour unchanged.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    GLint depthBits = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
    // glGetError also clears the error of a refused query, so it does not surface in the check at
    // the end of init. Without at least 16 bits of depth the scene goes through an offscreen
    // target.
    windowDepth_ = glGetError() == GL_NO_ERROR && depthBits >= 16;

    // Without the extension maxAnisotropy_ stays at 1, and gpuTexture then leaves the parameter
    // alone.
    if (gl_platform::hasExtension("GL_EXT_texture_filter_anisotropic") ||
        gl_platform::hasExtension("GL_ARB_texture_filter_anisotropic"))
        glGetFloatv(kMaxAnisotropyLimit, &maxAnisotropy_);

    reserveScratch();
    atlas3D_ = std::make_unique<GlyphAtlas>(2048, 4, true);
    atlas2D_ = std::make_unique<GlyphAtlas>(2048, 1, false);
    // Built from the 3D atlas, which must exist by now.
    glyphs3D_ = std::make_unique<WorldGlyphs>(*atlas3D_);
    Log::debug("GL backend: ", renderer, ", ",
               reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    return checkGl("backend set-up");
}

// Deletes GL names, so the context must still be current when the backend goes away.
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
    half_.destroy();
    bloomA_.destroy();
    bloomB_.destroy();
    bloomC_.destroy();
    for (auto& g : screenGroups_) g.target.destroy();
    for (GLuint p : {meshProgram_.id(), quadProgram_.id(), brightProgram_.id(), blurProgram_.id(), postProgram_.id(),
                     bloomProgram_.id(), layerProgram_.id()})
        if (p) glDeleteProgram(p);
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteBuffers(1, &quadVbo_);
    glDeleteBuffers(1, &quadIbo_);
    glDeleteVertexArrays(1, &quadVao_);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteTextures(1, &whiteTexture_);
}

// Chooses between multisampling, an edge pass and drawing straight into the window, and rebuilds
// the targets when the choice or the size changes. With 4 samples wanted and Multisample on
// hardware allowing 8, samples is 4 and the scene goes offscreen. With 0 wanted, neither kind of
// smoothing runs, and the window is used if it has depth.
void GLBackend::ensureTargets(int w, int h) {
    int wanted = QualitySettings::msaaSamples();
    AntiAliasingMethod method = QualitySettings::antiAliasingMethod;
    // On a software rasteriser either way of smoothing costs more than the rest of a frame
    // (the edge pass alone is about 6 ms of two cores at 540x960), so Auto draws hard mesh
    // edges there; sprites, text and widgets smooth their own edges in their shaders.
    const bool automaticOff = method == AntiAliasingMethod::Auto && software_;
    if (method == AntiAliasingMethod::Auto) method = AntiAliasingMethod::Multisample;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    int samples = method == AntiAliasingMethod::Multisample && !automaticOff ? std::min(wanted, static_cast<int>(maxSamples)) : 0;
    smoothEdges_ = wanted > 0 && samples == 0 && !automaticOff;
    const bool direct = samples == 0 && !smoothEdges_ && windowDepth_;
    // smoothEdges_ was just recomputed, so it is compared with targetsSmooth_, which remembers
    // what the existing targets were built for.
    if (w == width_ && h == height_ && samples == samples_ && smoothEdges_ == targetsSmooth_ && direct == direct_ &&
        (direct || scene_.valid()))
        return;
    width_ = w;
    height_ = h;
    samples_ = samples;
    direct_ = direct;
    half_.destroy();
    if (direct_) {
        // Nothing reads the picture back but bloom, which takes a half-size copy when it runs.
        scene_.destroy();
        resolve_.destroy();
        swap_.destroy();
        targetsSmooth_ = false;
    } else if (!scene_.create(w, h, samples, true, samples == 0)) {
        Log::warning("no ", samples, "x multisampled target; smoothing edges after drawing instead");
        samples_ = 0;
        smoothEdges_ = true;
        scene_.create(w, h, 0, true, true);
    }
    if (!direct_) {
        // Multisampled pixels must be resolved into a plain target before an ordinary sampler can
        // read them.
        if (samples_ > 0) resolve_.create(w, h, 0, false, true);
        else resolve_.destroy();
        // Takes scene_'s depth, so scene_ must be created first. Quads drawn after the smoothing
        // can then still be hidden by the meshes.
        if (smoothEdges_ && !swap_.create(w, h, 0, false, true, scene_.depth)) {
            Log::warning("no second target for edge smoothing; drawing without anti-aliasing");
            smoothEdges_ = false;
        }
        if (!smoothEdges_) swap_.destroy();
        targetsSmooth_ = smoothEdges_;
    }
    // The bright parts are taken at a quarter of the size; a software rasteriser blurs them at
    // an eighth (a quarter of the pixels), which the blur hides.
    const int blurDivisor = software_ ? 8 : 4;
    // At 540x960 this gives 135x240, and the blur targets are 67x120 on a software rasteriser. The
    // lower bound of 1 covers windows under four pixels, where the division yields 0.
    bloomA_.create(std::max(1, w / 4), std::max(1, h / 4), 0, false, true);
    bloomB_.create(std::max(1, w / blurDivisor), std::max(1, h / blurDivisor), 0, false, true);
    bloomC_.create(std::max(1, w / blurDivisor), std::max(1, h / blurDivisor), 0, false, true);
}

// Starts from the defaults so a scene without a light is still lit; drawMeshes passes both values
// to the shader.
void GLBackend::setupLighting() {
    lightDir_ = kDefaultLightDir;
    lightColor_ = kDefaultLightColor;
    if (const Light* light = sceneLight()) {
        lightDir_ = glm::normalize(light->transform().forward());
        lightColor_ = Vec3(light->color.r, light->color.g, light->color.b) * light->intensity;
    }
}

void GLBackend::renderScene() {
    ++frame_;
    RenderStats& stats = RenderStats::last();
    // Reset once per frame; the draw functions add to these counters, so several cameras sum up.
    stats = {};
    ensureTargets(std::max(1, Screen::width()), std::max(1, Screen::height()));
    if (direct_) {
        // Straight into the window: the picture's part of it only (the rest is letterbox).
        if (letterboxed()) clearWindow();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(outX_, outY_, width_, height_);
        // glClear ignores the viewport but obeys the scissor box, so this keeps the camera clears
        // below out of the letterbox.
        glEnable(GL_SCISSOR_TEST);
        glScissor(outX_, outY_, width_, height_);
        glUseProgram(quadProgram_.id());
        glUniform2f(quadProgram_.at<"uOrigin">(), static_cast<float>(outX_), static_cast<float>(outY_));
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
        glViewport(0, 0, width_, height_);
    }
    setupLighting();

    std::vector<Camera*>& cams = cameraScratch_;
    cams.clear();
    for (Camera* c : Camera::enabledCameras())
        if (c && c->isActiveAndEnabled()) cams.push_back(c);
    // By depth, ties in creation order (insertion sort: stable, and there are only a few).
    for (std::size_t i = 1; i < cams.size(); ++i)
        for (std::size_t j = i; j > 0 && cams[j]->depth < cams[j - 1]->depth; --j) std::swap(cams[j], cams[j - 1]);

    // A depth clear does nothing while depth writes are off.
    glDepthMask(GL_TRUE);
    if (cams.empty()) {
        glClearColor(0.05f, 0.05f, 0.07f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    const Bloom* bloom = nullptr;
    float bloomIntensity = 0;
    const RenderTarget* picture = direct_ ? nullptr : &scene_;
    for (std::size_t i = 0; i < cams.size(); ++i) {
        Camera& cam = *cams[i];
        const Color& bg = cam.backgroundColor;
        // After smoothing, the picture may have moved to the other target, so the binding is
        // renewed for the next camera.
        glBindFramebuffer(GL_FRAMEBUFFER, picture ? picture->fbo : 0);
        glClearColor(bg.r, bg.g, bg.b, 1);
        glDepthMask(GL_TRUE);
        // Later cameras clear depth alone, which lets them draw over the picture of the earlier
        // ones.
        glClear(i == 0 ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_DEPTH_BUFFER_BIT);
        collectView(cam);
        // drawMeshes culls the back faces of closed meshes; in a mirrored view the unadjusted
        // winding would cull the front faces instead.
        glFrontFace(list_.view.mirrored ? GL_CW : GL_CCW);
        drawMeshes();
        glFrontFace(GL_CCW);
        // If the program does not build, the picture stays where it is, unsmoothed. With two
        // cameras it goes from scene_ to swap_ and back to scene_.
        if (picture && smoothEdges_ && postProgram_.get("post", shaders::kPostFragment)) {
            // Glyphs and sprites carry their own smooth edges; only the meshes need the pass.
            const RenderTarget* other = picture == &scene_ ? &swap_ : &scene_;
            smoothInto(*picture, *other);
            picture = other;
        }
        drawWorldQuads();
        for (const auto& c : cam.gameObject().components())
            if (auto* b = dynamic_cast<Bloom*>(c.get()); b && b->isActiveAndEnabled() && b->intensity > bloomIntensity)
                bloom = b, bloomIntensity = b->intensity;
    }
    stats.cameras = static_cast<int>(cams.size());
    stats.msaaSamples = samples_;
    stats.smoothedEdges = smoothEdges_;
    if (direct_) {
        glDisable(GL_SCISSOR_TEST);
        // Uniform values stay with the program, so the window offset is taken back before other
        // quads are drawn with it.
        glUseProgram(quadProgram_.id());
        glUniform2f(quadProgram_.at<"uOrigin">(), 0, 0);
    }
    finishScene(picture, bloomIntensity, bloom);
    sceneDrawn_ = true;
    if (frame_ % 300 == 0) collectGarbage();
    checkGl("scene");
}

// Fills list_ for one camera. The view is set before collecting because renderers measure depth
// and face billboards with it.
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
    // Reads the matrices and axes assigned above, so it comes after them.
    v.mirrored = mirrored(v);
    list_.glyphs = glyphs3D_.get();
    const auto generation = atlas3D_->generation();
    collectRenderers(list_);
    // Quads gathered before the atlas changed may hold outdated glyph rectangles, so the list is
    // collected again.
    if (atlas3D_->generation() != generation) {
        list_.clear();
        collectRenderers(list_);
    }
    // Sends glyphs added while collecting to the texture before drawWorldQuads samples it.
    atlas3D_->upload();
}

// Reads the back buffer, so the call belongs before the buffers are swapped. The offset leaves out
// the letterbox.
RgbImage GLBackend::readScreen() {
    RgbImage img;
    img.width = std::max(1, Screen::width());
    img.height = std::max(1, Screen::height());
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(img.width) * img.height * 3);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // Rows are packed without gaps. At a width of 541 a row is 1623 bytes, which the default
    // alignment of 4 would pad to 1624, past the size of raw.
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

// Needs width_ and height_ from ensureTargets, and the scissor test off. It leaves a window-wide
// viewport behind, which renderScene then replaces.
void GLBackend::clearWindow() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, std::max(windowW_, outX_ + width_), std::max(windowH_, outY_ + height_));
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

}  // namespace sextet::detail
