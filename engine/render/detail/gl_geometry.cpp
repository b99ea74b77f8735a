// Geometry: GPU copies of meshes and textures, instanced meshes, and batched quads.
#include "engine/render/detail/gl_backend.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/light.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/texture.hpp"

namespace sextet::detail {
namespace {

// Turns the collected draw list into GL calls. gpuMesh and gpuTexture keep GPU copies keyed by id,
// upload again when the version changes and stamp the frame of last use, which collectGarbage
// reads to free idle copies. drawMeshes sorts the mesh draws, writes their instance data into one
// shared buffer and issues one instanced call per batch. drawWorldQuads sorts the quad items and
// merges neighbours into runs, which drawQuadRuns draws from shared vertex and index buffers. The
// scratch lists are reused between frames, so their contents last only until the next fill.
constexpr int kInstanceFloats = 36;         // model, colour, rim, emission, texture offset/scale, params
// 36 floats make 144 bytes, or nine vec4 attributes, which fill locations 3 to 11. A change to the
// layout has to be made in writeInstance, in both attribute loops and in the mesh shader.
constexpr GLsizei kInstanceStride = kInstanceFloats * sizeof(float);
constexpr std::uint64_t kUnusedFrames = 600;   // GPU copies unused this long are freed
constexpr GLenum kMaxAnisotropy = 0x84FE;      // GL_TEXTURE_MAX_ANISOTROPY_EXT

// Writes one instance: floats 0 to 15 are the model matrix by columns, 16 to 19 the colour, 20 to
// 35 the rest. The material must not be null.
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

// A fade of 0.9995 still counts as opaque and is then written with full alpha, while 0.99 moves
// the draw to the blended, back-to-front part.
bool transparentDraw(const MeshDraw& d) { return d.material->transparent() || d.alpha < 0.999f; }

// Gives 0 for a material without a texture. Sorting, batching and the uTextured switch all use
// this same value, so they agree on what shares a batch.
std::uint32_t textureOf(const MeshDraw& d) {
    return d.material->mainTexture ? d.material->mainTexture->id() : 0;
}

// Does this camera show the world mirrored? Then front faces wind the other way on screen.

}  // namespace

// Finds or makes the GPU copy of a mesh. A first lookup inserts an entry with vao 0, which is how
// a new mesh is told from one that merely changed version.
GLBackend::GpuMesh& GLBackend::gpuMesh(const Mesh& m) {
    GpuMesh& g = meshes_[m.id()];
    // Stamped before the early return, so a mesh that is drawn without changes does not age
    // towards collectGarbage.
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
    // This binding is stored in the vertex array, so drawing needs no index buffer bind of its
    // own.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices().size() * sizeof(std::uint32_t)), m.indices().data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (GLuint loc = 3; loc <= 11; ++loc) {
        glEnableVertexAttribArray(loc);
        // A divisor of 1 advances the attribute once per instance instead of once per vertex. The
        // pointers are left to drawMeshes, since their offset depends on where a batch begins.
        glVertexAttribDivisor(loc, 1);
    }
    // Unbound so that a later index buffer bind cannot alter this mesh's vertex array.
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(m.indices().size());
    g.version = m.version();
    return g;
}

// Returns the texture to bind for an id and uploads it when new or changed. Uploading binds to
// whichever texture unit is active, so callers select their unit first: 0 for meshes, 1 for quads.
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
        // Four-byte pixels make any row length a multiple of 4, and setting it here overrides what
        // an earlier upload may have left.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->width(), tex->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, tex->pixels().data());
        // Wrap and filter are applied during an upload only, so a change to them shows once the
        // texture's version changes too.
        GLint wrap = tex->wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        bool point = tex->filter == TextureFilter::Point;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        tex->mipmaps ? (point ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR) : (point ? GL_NEAREST : GL_LINEAR));
        if (tex->mipmaps) uploadMipmaps(GL_RGBA8, GL_RGBA, 4, tex->width(), tex->height(), tex->pixels().data());
        g.version = tex->version();
        // Matches no real setting, so the level limit and anisotropy below are applied afresh.
        g.limit = g.aniso = -1;
    }
    // A 256x64 texture has log2(256) + 1 = 9 levels, so the limit is clamped to 0 to 8. A limit of
    // 1 makes the 128x32 level the largest one sampled. Without mipmaps there is just level 0,
    // hence a limit of 0.
    int levels = static_cast<int>(std::floor(std::log2(std::max(tex->width(), tex->height())))) + 1;
    int limit = tex->mipmaps ? std::clamp(QualitySettings::masterTextureLimit, 0, levels - 1) : 0;
    if (limit != g.limit) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, limit);
        g.limit = limit;
    }
    int aniso = QualitySettings::anisotropicFiltering == AnisotropicFiltering::ForceEnable ? 16
                : QualitySettings::anisotropicFiltering == AnisotropicFiltering::Enable  ? 4
                                                                                           : 1;
    // A software rasteriser's anisotropic path is far slower than its plain mipmapping: even
    // 2x on a wide view of long walls froze frames for seconds. It filters without, as it
    // draws mesh edges without smoothing.
    if (software_) aniso = 1;
    // The parameter exists only with the extension, which a maximum above 1 implies. The request
    // is capped by what the driver offers.
    if (maxAnisotropy_ > 1 && aniso != g.aniso) {
        glTexParameterf(GL_TEXTURE_2D, kMaxAnisotropy, std::min(static_cast<float>(aniso), maxAnisotropy_));
        g.aniso = aniso;
    }
    return g.tex;
}

// Draws list_.meshes for the current camera in three steps: sort indices, upload the instance data
// of all draws at once, then walk the sorted order batch by batch. renderScene has set the target,
// the winding and the light beforehand.
void GLBackend::drawMeshes() {
    auto& draws = list_.meshes;
    if (draws.empty()) return;
    // Opaque draws first, then transparent ones, each in submission order; kept storage and
    // index tie-breaks instead of stable algorithms, which allocate.
    auto& order = orderScratch_;
    order.clear();
    for (std::uint32_t i = 0; i < draws.size(); ++i)
        if (!transparentDraw(draws[i])) order.push_back(i);
    // Kept as a count rather than an iterator, because the pushes below may move the storage.
    const auto opaque = static_cast<std::ptrdiff_t>(order.size());
    for (std::uint32_t i = 0; i < draws.size(); ++i)
        if (transparentDraw(draws[i])) order.push_back(i);
    const auto split = order.begin() + opaque;
    // Batches by mesh and texture; near to far inside a batch so hidden pixels are rejected
    // by the depth test before any shading.
    std::sort(order.begin(), split, [&](std::uint32_t a, std::uint32_t b) {
        const MeshDraw &x = draws[a], &y = draws[b];
        if (x.mesh != y.mesh) return x.mesh->id() < y.mesh->id();
        if (textureOf(x) != textureOf(y)) return textureOf(x) < textureOf(y);
        return x.depth < y.depth;
    });
    std::sort(split, order.end(), [&](std::uint32_t a, std::uint32_t b) {
        // Blending needs what lies behind to be drawn first. Depths 5, 9, 5 give the order 1, 0,
        // 2: the farthest first, then the tie by index.
        return draws[a].depth != draws[b].depth ? draws[a].depth > draws[b].depth : a < b;
    });

    instanceScratch_.resize(order.size() * kInstanceFloats);
    auto opaqueCount = static_cast<std::size_t>(split - order.begin());
    // Instances are written in sorted order, so a batch is one contiguous range of the buffer.
    for (std::size_t k = 0; k < order.size(); ++k)
        writeInstance(&instanceScratch_[k * kInstanceFloats], draws[order[k]], k < opaqueCount);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Replaces the whole store, so draws of an earlier camera keep the data they were issued with.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceScratch_.size() * sizeof(float)), instanceScratch_.data(), GL_STREAM_DRAW);

    glUseProgram(meshProgram_.id());
    glUniformMatrix4fv(meshProgram_.at<"uViewProj">(), 1, GL_FALSE, glm::value_ptr(list_.view.viewProjection));
    glUniform3fv(meshProgram_.at<"uCamPos">(), 1, glm::value_ptr(list_.view.position));
    glUniform3fv(meshProgram_.at<"uLightDir">(), 1, glm::value_ptr(lightDir_));
    glUniform3fv(meshProgram_.at<"uLightColor">(), 1, glm::value_ptr(lightColor_));
    const Color& amb = RenderSettings::ambientLight;
    glUniform3f(meshProgram_.at<"uAmbient">(), amb.r, amb.g, amb.b);
    // The shader gets 0 for no fog, 1 for linear and 2 for any other mode.
    int fog = RenderSettings::fog ? (RenderSettings::fogMode == FogMode::Linear ? 1 : 2) : 0;
    glUniform1i(meshProgram_.at<"uFogMode">(), fog);
    const Color& fc = RenderSettings::fogColor;
    glUniform3f(meshProgram_.at<"uFogColor">(), fc.r, fc.g, fc.b);
    glUniform3f(meshProgram_.at<"uFogParams">(), RenderSettings::fogStartDistance, RenderSettings::fogEndDistance,
                RenderSettings::fogDensity);
    glUniform1i(meshProgram_.at<"uTex">(), 0);
    const GLint texturedLoc = meshProgram_.at<"uTextured">();
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    // Lets a surface at exactly the depth already stored still be drawn, which a strict comparison
    // would reject.
    glDepthFunc(GL_LEQUAL);

    std::size_t k = 0;
    while (k < order.size()) {
        const MeshDraw& d = draws[order[k]];
        bool trans = k >= opaqueCount;
        BlendMode blend = d.material->blend == BlendMode::Additive ? BlendMode::Additive : BlendMode::Alpha;
        std::size_t end = k + 1;
        // Extends the batch while the opaque state, mesh and texture stay the same. Blend mode
        // matters for transparent draws alone, as opaque ones are drawn with blending off.
        // Transparent draws are sorted by depth, so they merge only when they happen to be
        // neighbours.
        while (end < order.size() && (end >= opaqueCount) == trans && draws[order[end]].mesh == d.mesh &&
               textureOf(draws[order[end]]) == textureOf(d) &&
               (!trans || (draws[order[end]].material->blend == BlendMode::Additive) == (blend == BlendMode::Additive)))
            ++end;
        GpuMesh& g = gpuMesh(*d.mesh);
        // Follows gpuMesh, which leaves no vertex array bound after an upload.
        glBindVertexArray(g.vao);
        // glVertexAttribPointer captures the buffer bound at that moment, so the instance buffer
        // has to be bound here.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        // OpenGL 3.3 has no base instance for draw calls, so the pointers are moved to the batch's
        // first instance. For k = 5 and location 4 the offset is 5 * 144 + 16 = 736 bytes.
        for (GLuint loc = 3; loc <= 11; ++loc)
            glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                                  reinterpret_cast<void*>(k * kInstanceStride + (loc - 3) * 4 * sizeof(float)));
        glBindTexture(GL_TEXTURE_2D, gpuTexture(textureOf(d)));
        glUniform1i(texturedLoc, textureOf(d) != 0 ? 1 : 0);
        // The back of a closed mesh is hidden by its front and can be culled; an open one may be
        // seen from both sides.
        if (d.mesh->closed()) glEnable(GL_CULL_FACE);
        else glDisable(GL_CULL_FACE);
        if (trans) {
            glEnable(GL_BLEND);
            setBlend(blend == BlendMode::Additive);
            // Transparent surfaces are tested against depth but do not write it, so they cannot
            // hide what is drawn after them.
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
    // A last transparent batch leaves depth writes off, and the next camera's depth clear would
    // then have no effect.
    glDepthMask(GL_TRUE);
}

// The frame's lists with room for a busy scene, made with the backend: a scene that shows
// more than it did a moment ago (a row of boxes, a burst) then fills them without the heap.
void GLBackend::reserveScratch() {
    constexpr std::size_t kQuads = kQuadsAhead, kItems = 4096, kMeshDraws = 2048, kRuns = 1024;
    list_.reserve(kQuads, kItems, kMeshDraws);
    list2D_.reserve(kQuads, kItems, 0);
    // Counted in vertices, four to a quad.
    quadScratch_.reserve(4 * kQuads);
    runScratch_.reserve(kRuns);
    itemScratch_.reserve(kItems);
    orderScratch_.reserve(kMeshDraws);
    instanceScratch_.reserve(kMeshDraws * kInstanceFloats);
    cameraScratch_.reserve(8);
    constexpr std::size_t kTablesAhead = 256;
    meshes_.reserve(kTablesAhead);
    textures_.reserve(kTablesAhead);
    // Inserts 256 entries per table so the pool allocates their nodes now. The keys count down
    // from the top of the range and are distinct, so none shares a node. No GL names are made, so
    // clearing the tables leaks nothing.
    for (std::uint64_t k = 1; k <= kTablesAhead; ++k) meshes_[~k], textures_[static_cast<std::uint32_t>(~k)];
    meshes_.clear();   // the nodes go back to the pool, which keeps them
    textures_.clear();
    screenGroups_.reserve(kMaxKeptScreenGroups);
    digestScratch_.reserve(4096);
}

// Draws the camera's quads after its meshes. The vertices are copied in sorted order, so
// neighbouring items with equal texture and blend mode become one run and one draw call.
void GLBackend::drawWorldQuads() {
    if (list_.items.empty()) return;
    // Sorting order, then back to front; ties keep submission order (firstQuad grows with it),
    // which std::sort honours without the buffer a stable sort would allocate.
    itemScratch_.assign(list_.items.begin(), list_.items.end());
    std::sort(itemScratch_.begin(), itemScratch_.end(), [](const QuadItem& a, const QuadItem& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.firstQuad < b.firstQuad;
    });
    quadScratch_.clear();
    runScratch_.clear();
    for (const auto& it : itemScratch_) {
        // Skipped before a run is opened, so an empty item cannot split two that would otherwise
        // merge.
        if (it.quadCount == 0) continue;
        auto first = static_cast<std::uint32_t>(quadScratch_.size() / 4);
        auto src = list_.vertices.begin() + static_cast<std::ptrdiff_t>(it.firstQuad) * 4;
        quadScratch_.insert(quadScratch_.end(), src, src + static_cast<std::ptrdiff_t>(it.quadCount) * 4);
        // Items of 10 and 5 quads without a texture, then 1 quad with texture 7, give two runs:
        // quads 0 to 14 and quad 15. Glyph items need no run of their own, because the atlas and
        // the image sit on separate units.
        if (runScratch_.empty() || runScratch_.back().texture != it.texture || runScratch_.back().blend != it.blend)
            runScratch_.push_back({first, 0, it.texture, it.blend});
        runScratch_.back().quadCount += it.quadCount;
    }
    glEnable(GL_DEPTH_TEST);
    // Meshes still hide quads through the depth test, but overlapping quads do not reject each
    // other and blend in sorted order.
    glDepthMask(GL_FALSE);
    drawQuadRuns(quadScratch_, runScratch_, list_.view.viewProjection, atlas3D_->texture());
    glDepthMask(GL_TRUE);
}

// The quads' shared index buffer, for at least `quads` quads (bound to the quad VAO).
void GLBackend::growQuadIndices(std::size_t quads) {
    // The index pattern is the same for any quads, so the buffer is filled again only when more
    // are needed than ever before.
    if (quads <= quadIndexCapacity_) return;
    // At least doubles, to keep refills rare: from 4096, a request for 5000 gives 8192, and one
    // for 20000 gives 20000.
    quadIndexCapacity_ = std::max<std::size_t>(quads, quadIndexCapacity_ * 2);
    std::vector<std::uint32_t> idx(quadIndexCapacity_ * 6);
    for (std::uint32_t q = 0; q < quadIndexCapacity_; ++q) {
        const std::uint32_t b = q * 4;
        // Two triangles share the diagonal from corner 0 to corner 2; quad 1 uses vertices 4, 5, 6
        // and 4, 6, 7. Corners must therefore be stored in order around the quad.
        const std::uint32_t tri[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
        std::copy_n(tri, 6, &idx[q * 6]);
    }
    // The binding lands in the vertex array currently bound, so callers bind quadVao_ first.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)), idx.data(), GL_STATIC_DRAW);
}

// Uploads the vertices once and draws the runs in the given order. A run counts in quads and must
// lie within verts; the caller sets the depth state and the viewport.
void GLBackend::drawQuadRuns(const std::vector<QuadVertex>& verts, const std::vector<QuadRun>& runs, const Mat4& matrix,
                             GLuint glyphTexture) {
    if (verts.empty()) return;
    std::size_t quads = verts.size() / 4;
    glBindVertexArray(quadVao_);
    growQuadIndices(quads);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(QuadVertex)), verts.data(), GL_STREAM_DRAW);
    glUseProgram(quadProgram_.id());
    glUniformMatrix4fv(quadProgram_.at<"uMatrix">(), 1, GL_FALSE, glm::value_ptr(matrix));
    // Glyphs are sampled from unit 0 and images from unit 1, so one run can mix both without a
    // texture change.
    glUniform1i(quadProgram_.at<"uGlyphs">(), 0);
    glUniform1i(quadProgram_.at<"uImage">(), 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, glyphTexture);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    for (const auto& r : runs) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, gpuTexture(r.texture));
        setBlend(r.blend == BlendMode::Additive);
        // The offset is in bytes into the index buffer: a run starting at quad 15 begins at 15 * 6
        // * 4 = 360.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(r.quadCount * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::size_t>(r.firstQuad) * 6 * sizeof(std::uint32_t)));
        RenderStats::last().drawCalls++;
    }
    // Later binds that do not choose a unit then land on 0 again.
    glActiveTexture(GL_TEXTURE0);
    RenderStats::last().quads += static_cast<int>(quads);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

// Frees GPU copies that have gone unused. renderScene calls it every 300 frames, so with the limit
// of 600 a copy goes 601 to 900 frames after its last use: last drawn in frame 300, it survives
// frame 900 (600 is not over the limit) and goes in frame 1200.
void GLBackend::collectGarbage() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (frame_ - it->second.lastUsed > kUnusedFrames) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            // Erasing invalidates the iterator, so the loop carries on from the one erase returns.
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A texture that can no longer be found is freed at once, without waiting out the limit;
        // meshes go by age alone.
        if (!Texture::find(it->first) || frame_ - it->second.lastUsed > kUnusedFrames) {
            glDeleteTextures(1, &it->second.tex);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace sextet::detail
