#pragma once
// The OpenGL 3.3 backend: instanced lit meshes into a multisampled offscreen target, world
// quads (sprites, 3D text, particles, previews) over them, an optional bloom, then the 2D
// queue straight onto the window. Created by the window once its context is current.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/compat/memory_resource.hpp"
#include "engine/render/detail/draw_list.hpp"
#include "engine/render/detail/gl_shaders.hpp"
#include "engine/render/detail/gl_util.hpp"
#include "engine/render/detail/glyph_atlas.hpp"
#include "engine/render/render_system.hpp"

namespace sextet {
class Bloom;
class Camera;
class Mesh;
class Texture;
}

namespace sextet::detail {

struct QuadRun {
    std::uint32_t firstQuad = 0, quadCount = 0;
    std::uint32_t texture = 0;
    BlendMode blend = BlendMode::Alpha;
};

// The 2D queue as quads in `out.vertices`, drawn in the order of `runs`; glyphs come from
// `atlas` (text is skipped without one).
void buildQuads2D(std::span<const Draw2DCommand> commands, GlyphAtlas* atlas, DrawList& out,
                  std::vector<QuadRun>& runs);

class GLBackend : public Backend {
public:
    static constexpr std::size_t kMaxKeptScreenGroups = 8;   // each holds a texture of its bounds
    static constexpr std::size_t kQuadsAhead = 4096;         // room made for a busy frame
    // Null (with an error line) when the context lacks what the backend needs.
    static std::unique_ptr<GLBackend> create();
    ~GLBackend() override;

    void renderScene() override;
    void present2D(std::span<const Draw2DCommand> commands) override;
    RgbImage readScreen() override;
    void setOutput(int x, int y, int windowWidth, int windowHeight) override;

private:
    GLBackend() = default;
    bool init();
    void reserveScratch();
    void growQuadIndices(std::size_t quads);
    void ensureTargets(int w, int h);
    void setupLighting();
    void collectView(Camera& cam);
    void smoothInto(const RenderTarget& from, const RenderTarget& to);
    void drawMeshes();
    void drawWorldQuads();
    void drawQuadRuns(const std::vector<QuadVertex>& verts, const std::vector<QuadRun>& runs, const Mat4& matrix,
                      GLuint glyphTexture);
    void finishScene(const RenderTarget* picture, float bloomIntensity, const Bloom* bloom);
    GLuint copyOfWindow();   // the picture at half size, for bloom; 0 when that fails
    void drawBloom(GLuint source, const Bloom& bloom);
    // The screen layer, group by group (one group per widget canvas): the part of a group
    // that stayed the same for two frames is drawn once into its own texture and then only
    // blended over the picture each frame, instead of shading every widget again.
    struct ScreenGroup {
        std::vector<std::uint64_t> seen;       // a digest of each command as last seen
        std::size_t lastCommon = 0;            // leading commands that frame shared with the one before
        std::size_t kept = 0;                  // leading commands `target` shows
        bool empty = false;                    // they draw nothing
        RenderTarget target;                   // covers the group's bounds only
        int x = 0, y = 0;                      // the target's corner on the picture
    };
    void presentGroup(std::size_t index, std::span<const Draw2DCommand> group, const Mat4& ortho);
    void buildScreenQuads(std::span<const Draw2DCommand> group);   // into list2D_ and runScratch_
    void drawGroupDirectly(std::span<const Draw2DCommand> group, const Mat4& ortho);
    bool keepGroup(ScreenGroup& g, std::span<const Draw2DCommand> group);
    std::vector<std::uint64_t> digestScratch_;   // this frame's digests of a group
    void blendKeptGroup(const ScreenGroup& g);
    std::vector<ScreenGroup> screenGroups_;

    struct GpuMesh;
    GpuMesh& gpuMesh(const Mesh& m);
    GLuint gpuTexture(std::uint32_t id);
    void collectGarbage();

    // Programs for effects are built the first time a scene uses the effect: compiling costs
    // start-up time and memory on a software rasteriser. A failure is logged once.
    template <const auto& Names> struct LazyProgram : Program<Names> {
        bool tried = false;
        GLuint get(const char* name, const char* fragment) {   // 0 when it does not build
            if (!tried) this->build(name, shaders::kFullscreenVertex, fragment);
            tried = true;
            return this->id();
        }
    };
    Program<shaders::kMeshUniforms> meshProgram_;
    Program<shaders::kQuadUniforms> quadProgram_;
    LazyProgram<shaders::kBrightUniforms> brightProgram_;
    LazyProgram<shaders::kBlurUniforms> blurProgram_;
    LazyProgram<shaders::kPostUniforms> postProgram_;
    LazyProgram<shaders::kBloomUniforms> bloomProgram_;
    LazyProgram<shaders::kLayerUniforms> layerProgram_;
    GLuint instanceVbo_ = 0, quadVao_ = 0, quadVbo_ = 0, quadIbo_ = 0, emptyVao_ = 0, whiteTexture_ = 0;
    std::size_t quadIndexCapacity_ = 0;
    // The scene is drawn into scene_; with edge smoothing, the smoothed meshes land in swap_
    // (which shares scene_'s depth) and sprites and text go on top of them there.
    // Without multisampling or edge smoothing the scene goes straight into the window (direct_)
    // and scene_ holds nothing; bloom then reads a half-size copy of the window (half_).
    RenderTarget scene_, swap_, resolve_, half_, bloomA_, bloomB_, bloomC_;   // bloom: bright parts, blur ping-pong
    int width_ = 0, height_ = 0, samples_ = -1;
    bool smoothEdges_ = false;     // post-process anti-aliasing this frame
    bool targetsSmooth_ = false;   // what the targets were made for
    bool software_ = false;        // a software rasteriser (llvmpipe and the like)
    bool windowDepth_ = false;     // the window has a depth buffer to draw the scene into
    bool direct_ = false;          // the scene is drawn straight into the window
    std::unique_ptr<GlyphAtlas> atlas3D_, atlas2D_;
    std::unique_ptr<WorldGlyphs> glyphs3D_;
    DrawList list_, list2D_;
    std::vector<QuadVertex> quadScratch_;
    std::vector<QuadRun> runScratch_;
    std::vector<QuadItem> itemScratch_;
    std::vector<std::uint32_t> orderScratch_;
    std::vector<Camera*> cameraScratch_;
    std::vector<float> instanceScratch_;

    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
        std::uint64_t version = 0, lastUsed = 0;
    };
    struct GpuTexture {
        GLuint tex = 0;
        std::uint64_t version = 0;
        int limit = -1, aniso = -1;
        std::uint64_t lastUsed = 0;
    };
    // The tables' nodes come from a pool filled ahead (reserveScratch), so a mesh or texture
    // first drawn in the middle of play (a preview shown) takes its node from there.
    pmr::unsynchronized_pool_resource nodes_;
    pmr::unordered_map<std::uint64_t, GpuMesh> meshes_{&nodes_};
    pmr::unordered_map<std::uint32_t, GpuTexture> textures_{&nodes_};
    std::uint64_t frame_ = 0;
    bool sceneDrawn_ = false;
    int outX_ = 0, outY_ = 0, windowW_ = 0, windowH_ = 0;
    bool letterboxed() const { return outX_ > 0 || outY_ > 0; }
    void clearWindow();
    float maxAnisotropy_ = 1;

    // Lighting of the frame.
    Vec3 lightDir_{0, -1, 0}, lightColor_{1, 1, 1};
};

}  // namespace sextet::detail
