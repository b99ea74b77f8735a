// The screen layer over the picture, one widget canvas at a time; canvases that did not
// change are blended from the texture they were last drawn into.
#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/screen.hpp"
#include "engine/render/detail/gl_backend.hpp"
#include "engine/render/detail/gl_shaders.hpp"

namespace sextet::detail {
namespace {

constexpr std::size_t kMaxKeptGroups = GLBackend::kMaxKeptScreenGroups;
constexpr std::size_t kCommandsAhead = 512;   // a panel's widgets, room made with the group

// FNV-1a over a command's fields and text: two commands that draw differently differ in it
// (a collision of 64 bits would keep a stale picture of one group for a frame).
std::uint64_t digestOf(const Draw2DCommand& c) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    auto bytes = [&](const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 0x100000001b3ull;
    };
    auto value = [&](const auto& v) { bytes(&v, sizeof v); };
    value(c.kind), value(c.rect), value(c.color), value(c.radius), value(c.rotation);
    value(c.text.size());
    bytes(c.text.data(), c.text.size());
    value(c.fontSize), value(c.bold), value(c.align), value(c.valign), value(c.texture), value(c.uv);
    value(c.fill), value(c.clip), value(c.layer), value(c.outline), value(c.softness), value(c.wrap), value(c.group);
    return h;
}

// present2D() compares only neighbouring commands, so a layer and group that come back after
// another one start a new group and the drawing order stays as given.
bool sameGroup(const Draw2DCommand& a, const Draw2DCommand& b) { return a.layer == b.layer && a.group == b.group; }

// Screen pixels the quads touch, in whole pixels with a pixel to spare; false for none.
bool boundsOf(const std::vector<QuadVertex>& verts, int screenW, int screenH, int& x0, int& y0, int& x1, int& y1) {
    if (verts.empty()) return false;
    float lx = verts[0].position.x, ly = verts[0].position.y, hx = lx, hy = ly;
    for (const auto& v : verts) {
        lx = std::min(lx, v.position.x), ly = std::min(ly, v.position.y);
        hx = std::max(hx, v.position.x), hy = std::max(hy, v.position.y);
    }
    // With lx = 10.3 and hx = 20.2 this gives x0 = 9 and x1 = 22, the right edge being exclusive.
    // Quads wholly off the screen end with x1 <= x0 after the clamps, which counts as none.
    x0 = std::max(0, static_cast<int>(std::floor(lx)) - 1);
    y0 = std::max(0, static_cast<int>(std::floor(ly)) - 1);
    x1 = std::min(screenW, static_cast<int>(std::ceil(hx)) + 1);
    y1 = std::min(screenH, static_cast<int>(std::ceil(hy)) + 1);
    return x1 > x0 && y1 > y0;
}

}  // namespace

void GLBackend::present2D(std::span<const Draw2DCommand> commands) {
    int w = std::max(1, Screen::width()), h = std::max(1, Screen::height());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!sceneDrawn_) clearWindow();
    sceneDrawn_ = false;
    glDisable(GL_DEPTH_TEST);
    const Mat4 ortho = glm::ortho(0.0f, static_cast<float>(w), 0.0f, static_cast<float>(h), -1.0f, 1.0f);
    std::size_t groups = 0;
    for (std::size_t begin = 0; begin < commands.size();) {
        std::size_t end = begin + 1;
        while (end < commands.size() && sameGroup(commands[end], commands[begin])) ++end;
        presentGroup(groups++, commands.subspan(begin, end - begin), ortho);
        begin = end;
    }
    // Groups no longer drawn give their textures back but keep their lists' room for later.
    for (std::size_t i = groups; i < screenGroups_.size(); ++i) {
        ScreenGroup& g = screenGroups_[i];
        g.target.destroy();
        g.seen.clear();
        g.lastCommon = g.kept = 0;
        g.empty = false;
    }
    checkGl("screen layer");
}

// The group's leading commands that stayed the same for two frames are kept; the rest (what
// changes, such as a pulsing label, and everything drawn after it) is drawn directly on top.
void GLBackend::presentGroup(std::size_t index, std::span<const Draw2DCommand> group, const Mat4& ortho) {
    if (index >= kMaxKeptGroups) return drawGroupDirectly(group, ortho);
    while (screenGroups_.size() <= index) screenGroups_.emplace_back().seen.reserve(kCommandsAhead);
    ScreenGroup& g = screenGroups_[index];
    // Commands are told apart by a digest of everything they hold, so what the group showed
    // last frame is kept without a copy of its texts.
    std::vector<std::uint64_t>& now = digestScratch_;
    now.clear();
    for (const Draw2DCommand& c : group) now.push_back(digestOf(c));
    const auto firstChange = std::mismatch(now.begin(), now.end(), g.seen.begin(), g.seen.end()).first;
    const auto common = static_cast<std::size_t>(firstChange - now.begin());
    const std::size_t settled = std::min(common, g.lastCommon);
    if (common != now.size() || g.seen.size() != now.size()) g.seen.assign(now.begin(), now.end());
    g.lastCommon = common;
    if (g.kept > common) g.kept = 0;   // part of what the texture shows changed
    if (settled > g.kept) g.kept = keepGroup(g, group.first(settled)) ? settled : 0;
    if (g.kept > 0 && !g.empty) blendKeptGroup(g);
    if (g.kept < group.size()) drawGroupDirectly(group.subspan(g.kept), ortho);
}

void GLBackend::buildScreenQuads(std::span<const Draw2DCommand> group) {
    const auto generation = atlas2D_->generation();
    buildQuads2D(group, atlas2D_.get(), list2D_, runScratch_);
    // A full atlas restarts while quads are being built, which leaves the texture coordinates
    // already written pointing at old places. A changed generation reveals this, and the quads are
    // built again from the new atlas.
    if (atlas2D_->generation() != generation) buildQuads2D(group, atlas2D_.get(), list2D_, runScratch_);
    atlas2D_->upload();
}

void GLBackend::drawGroupDirectly(std::span<const Draw2DCommand> group, const Mat4& ortho) {
    buildScreenQuads(group);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(outX_, outY_, std::max(1, Screen::width()), std::max(1, Screen::height()));
    glUseProgram(quadProgram_.id());
    glUniform2f(quadProgram_.at<"uOrigin">(), static_cast<float>(outX_), static_cast<float>(outY_));
    drawQuadRuns(list2D_.vertices, runScratch_, ortho, atlas2D_->texture());
    glUseProgram(quadProgram_.id());
    glUniform2f(quadProgram_.at<"uOrigin">(), 0, 0);
}

// Draws the group into a texture of its bounds. Blending there accumulates premultiplied
// colour and coverage, so blending the texture later gives what drawing directly gives.
bool GLBackend::keepGroup(ScreenGroup& g, std::span<const Draw2DCommand> group) {
    if (!layerProgram_.get("layer", shaders::kLayerFragment)) return false;
    buildScreenQuads(group);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    g.empty = !boundsOf(list2D_.vertices, std::max(1, Screen::width()), std::max(1, Screen::height()), x0, y0, x1, y1);
    if (g.empty) return true;
    const int tw = x1 - x0, th = y1 - y0;
    if ((g.target.width != tw || g.target.height != th || !g.target.valid()) && !g.target.create(tw, th, 0, false, true))
        return false;
    g.x = x0;
    g.y = y0;
    glBindFramebuffer(GL_FRAMEBUFFER, g.target.fbo);
    glViewport(0, 0, tw, th);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    const Mat4 local = glm::ortho(static_cast<float>(x0), static_cast<float>(x1), static_cast<float>(y0),
                                  static_cast<float>(y1), -1.0f, 1.0f);
    glUseProgram(quadProgram_.id());
    glUniform2f(quadProgram_.at<"uOrigin">(), static_cast<float>(-x0), static_cast<float>(-y0));
    drawQuadRuns(list2D_.vertices, runScratch_, local, atlas2D_->texture());
    glUseProgram(quadProgram_.id());
    glUniform2f(quadProgram_.at<"uOrigin">(), 0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

void GLBackend::blendKeptGroup(const ScreenGroup& g) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(outX_, outY_, std::max(1, Screen::width()), std::max(1, Screen::height()));
    glEnable(GL_SCISSOR_TEST);
    glScissor(outX_ + g.x, outY_ + g.y, g.target.width, g.target.height);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glUseProgram(layerProgram_.id());
    glUniform1i(layerProgram_.at<"uLayer">(), 0);
    glUniform2i(layerProgram_.at<"uCorner">(), outX_ + g.x, outY_ + g.y);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, g.target.color);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    RenderStats::last().drawCalls++;
    RenderStats::last().keptScreenGroups++;
}

}  // namespace sextet::detail
