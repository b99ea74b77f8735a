// The Draw2D queue turned into quads for the quad shader.
#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/detail/gl_backend.hpp"
#include "engine/render/detail/text_layout.hpp"

namespace sextet::detail {
namespace {

constexpr float kEdgeMargin = 2.0f;   // pixels drawn beyond a shape for its anti-aliased edge

// The clip rectangle as corners, or all zeros for none when its width or height is not positive. A
// partly filled image or rectangle is also cut from the right: x 100, width 200 and fill 0.25 end
// at 150. When both apply, the result is their overlap.
Vec4 clipOf(const Draw2DCommand& cmd) {
    Vec4 clip(0);
    if (cmd.clip.width > 0 && cmd.clip.height > 0)
        clip = {cmd.clip.x, cmd.clip.y, cmd.clip.xMax(), cmd.clip.yMax()};
    bool fillable = cmd.kind == Draw2DCommand::Kind::Image || cmd.kind == Draw2DCommand::Kind::RoundedRect;
    if (fillable && cmd.fill < 1) {
        Vec4 fill{cmd.rect.x, cmd.rect.y, cmd.rect.x + cmd.rect.width * std::max(cmd.fill, 0.0f), cmd.rect.yMax()};
        if (clip.z > clip.x) clip = {std::max(clip.x, fill.x), std::max(clip.y, fill.y), std::min(clip.z, fill.z),
                                     std::min(clip.w, fill.w)};
        else clip = fill;
        if (clip.z <= clip.x) clip.z = clip.x + 1e-3f;   // nothing left: clip everything away
    }
    return clip;
}

// The rotation is applied to a point first and the move second, so a shape turns about its own
// centre.
Mat4 placement(Vec2 centre, float degrees) {
    Mat4 m = glm::translate(Mat4(1.0f), Vec3(centre, 0));
    if (degrees != 0) m = glm::rotate(m, degrees * Mathf::Deg2Rad, Vec3(0, 0, 1));
    return m;
}

void addShape(const Draw2DCommand& cmd, DrawList& out) {
    QuadSpec q;
    q.half = cmd.rect.size() * 0.5f;
    // A rectangle with a negative size still gives a positive half size, which also keeps the
    // upper bound of the clamp below from falling under its lower one.
    q.half = glm::abs(q.half);
    float smaller = std::min(q.half.x, q.half.y);
    // The radius cannot pass half the shorter side: a 100 x 40 rectangle allows at most 20. A disc
    // takes that limit and ignores cmd.radius.
    q.radius = cmd.kind == Draw2DCommand::Kind::Disc ? smaller : std::clamp(cmd.radius, 0.0f, smaller);
    q.outline = cmd.outline;
    q.feather = cmd.softness;
    // Softness 6 gives a margin of 3 + 2 = 5 pixels on each side.
    q.extra = Vec2(cmd.softness * 0.5f + kEdgeMargin);
    q.color = cmd.color;
    q.clip = clipOf(cmd);
    // An image without a texture keeps the default mode and is drawn as a plain shape in its
    // colour.
    if (cmd.kind == Draw2DCommand::Kind::Image && cmd.texture != 0) {
        q.mode = QuadMode::Image;
        q.uv = cmd.uv;
    }
    out.addQuad(placement(cmd.rect.center(), cmd.rotation), q);
}

// The rectangle's two opposite corners are the end points, and cmd.radius is the line's full
// width, at least half a pixel.
void addLine(const Draw2DCommand& cmd, DrawList& out) {
    Vec2 a(cmd.rect.x, cmd.rect.y), b(cmd.rect.xMax(), cmd.rect.yMax());
    Vec2 d = b - a;
    float len = glm::length(d), width = std::max(cmd.radius, 0.5f);
    QuadSpec q;
    // Half a width is added at both ends for the round caps: length 30 and width 4 give a half
    // size of (17, 2) with radius 2. A line of no length becomes a dot, with its angle set to 0.
    q.half = {len * 0.5f + width * 0.5f, width * 0.5f};
    q.radius = width * 0.5f;
    q.extra = Vec2(kEdgeMargin + cmd.softness * 0.5f);
    q.feather = cmd.softness;
    q.color = cmd.color;
    q.clip = clipOf(cmd);
    float degrees = len > 0 ? std::atan2(d.y, d.x) * Mathf::Rad2Deg : 0.0f;
    out.addQuad(placement((a + b) * 0.5f, degrees), q);
}

void addText(const Draw2DCommand& cmd, GlyphAtlas& atlas, DrawList& out) {
    if (cmd.text.empty() || cmd.fontSize <= 0) return;
    // Glyphs are rasterised at a whole pixel size and k scales them to the size asked for: 12.5
    // rounds to 13, so k is about 0.96. The layout works in the whole size, which is why the wrap
    // width is divided by k and the block's size multiplied by it.
    int px = std::max(1, static_cast<int>(std::lround(cmd.fontSize)));
    float k = cmd.fontSize / static_cast<float>(px);
    const TextLayout& layout = cachedLayout(cmd.text, px, cmd.bold, cmd.align, cmd.wrap ? cmd.rect.width / k : 0);
    float bw = layout.width * k, bh = layout.height * k;
    const Rect& r = cmd.rect;
    // Text wider than its rectangle is not squeezed: centred text sticks out equally on both
    // sides, and right-aligned text on the left.
    float x0 = cmd.align == TextAlign::Left ? r.x : cmd.align == TextAlign::Center ? r.x + (r.width - bw) * 0.5f : r.xMax() - bw;
    float top = cmd.valign == TextVAlign::Top ? r.yMax() : cmd.valign == TextVAlign::Middle ? r.center().y + bh * 0.5f : r.y + bh;
    if (cmd.rotation == 0 && k == 1) {
        x0 = std::round(x0);   // whole pixels keep the glyphs crisp
        top = std::round(top);
    }
    Vec2 centre = r.center();
    Mat4 model = placement(centre, cmd.rotation);
    Vec4 clip = clipOf(cmd);
    for (const auto& g : layout.glyphs) {
        const AtlasGlyph* ag = atlas.glyph(g.codepoint, px, cmd.bold);
        if (!ag) continue;
        Vec2 lo(x0 + (g.x + ag->box.x) * k, top + (g.baseline + ag->box.y) * k);
        Vec2 size = Vec2(ag->box.width, ag->box.height) * k;
        QuadSpec q;
        q.half = size * 0.5f;
        // The model matrix adds the rectangle's centre back, so with a rotation the whole block
        // turns about that one point instead of each glyph about its own.
        q.center = lo + q.half - centre;
        q.uv = ag->uv;
        q.mode = QuadMode::Glyph;
        q.color = cmd.color;
        q.clip = clip;
        out.addQuad(model, q);
    }
}

}  // namespace

// Rebuilds both outputs from nothing, in the order of the commands. No items are opened; the runs
// do the grouping, and since commands that add no quads are skipped, each run covers an unbroken
// stretch of quads. Text is left out when atlas is null.
void buildQuads2D(std::span<const Draw2DCommand> commands, GlyphAtlas* atlas, DrawList& out,
                  std::vector<QuadRun>& runs) {
    out.clear();
    runs.clear();
    for (const auto& cmd : commands) {
        if (cmd.color.a <= 0) continue;
        bool image = cmd.kind == Draw2DCommand::Kind::Image && cmd.texture != 0;
        auto first = static_cast<std::uint32_t>(out.quadCount());
        switch (cmd.kind) {
        case Draw2DCommand::Kind::RoundedRect:
        case Draw2DCommand::Kind::Disc:
        case Draw2DCommand::Kind::Image:
            if (cmd.fill > 0) addShape(cmd, out);
            break;
        case Draw2DCommand::Kind::Line: addLine(cmd, out); break;
        case Draw2DCommand::Kind::Text:
            if (atlas) addText(cmd, *atlas, out);
            break;
        }
        auto count = static_cast<std::uint32_t>(out.quadCount()) - first;
        if (count == 0) continue;
        // Only images need their own texture; everything else joins whatever run is open.
        bool fits = !runs.empty() && (!image || runs.back().texture == 0 || runs.back().texture == cmd.texture);
        // A run opens with texture 0 and takes on the id of the first image that joins it. A
        // panel, an image with texture 5, a text and an image with texture 7 make two runs: the
        // first three together, then the last alone.
        if (!fits) runs.push_back({first, 0, 0, BlendMode::Alpha});
        if (image) runs.back().texture = cmd.texture;
        runs.back().quadCount += count;
    }
}

}  // namespace sextet::detail
