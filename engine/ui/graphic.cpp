/*
 * Turns text and image widgets into 2D draw commands. Each draw first resolves the colour, returns
 * early when nothing would show, then scales canvas units to pixels with the context's unitScale.
 * A shadow is queued before the widget itself so that it lies underneath.
 */
#include "engine/ui/graphic.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/gameobject.hpp"
#include "engine/core/screen.hpp"
#include "engine/ui/detail/layout.hpp"
#include "engine/ui/rect_transform.hpp"

namespace sextet::ui {
namespace {

constexpr float kShadowDrop = 6.0f;    // canvas units below the widget
constexpr float kShadowSoftness = 10.0f;
constexpr float kShadowAlpha = 0.28f;
constexpr float kTextShadowAlpha = 0.45f;

// Strength scales the widget's own alpha, so the shadow fades along with it: alpha 0.5 at strength
// 0.28 gives 0.14.
Color shadowOf(const Color& c, float strength) { return Color(0, 0, 0, c.a * strength); }

Rect offsetRect(Rect r, Vec2 d) {
    r.x += d.x;
    r.y += d.y;
    return r;
}

// Edges lying on the window's border move just past it, so their anti-aliased rim falls off
// screen instead of leaving a faint line around full-screen panels.
Rect bleedPastScreen(Rect r) {
    constexpr float kBleed = 2;
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    // Moving the left edge widens the rectangle by the same amount, so the right edge stays put
    // for its own test. In a 1080 wide window, x 0 and width 1080 become x -2 and width 1084.
    if (r.x <= 0) {
        r.x -= kBleed;
        r.width += kBleed;
    }
    if (r.y <= 0) {
        r.y -= kBleed;
        r.height += kBleed;
    }
    if (r.xMax() >= w) r.width += kBleed;
    if (r.yMax() >= h) r.height += kBleed;
    return r;
}

}  // namespace

RectTransform& Graphic::rectTransform() const { return rectOf(gameObject()); }

Color Graphic::resolveColor(const detail::DrawContext& ctx) {
    // The group alpha and the fade are clamped separately, so neither can brighten the widget or
    // make up for the other.
    drawnColor_ = color * tint_ * Color(1, 1, 1, Mathf::clamp01(ctx.alpha) * Mathf::clamp01(fadeAlpha_));
    return drawnColor_;
}

// ---- Text ----

float Text::fittedSize(float pixels, Vec2 box) {
    if (fitText_ == text && fitPixels_ == pixels && fitBox_ == box) return fitResult_;
    fitText_ = text;
    fitPixels_ = pixels;
    fitBox_ = box;
    // Glyph sizes are not quite linear in the font size: shrink, then check once more.
    float size = pixels;
    for (int i = 0; i < 3; ++i) {
        const Vec2 m = Font::measure(text, size, bold);
        // The tighter side decides, and an empty measurement counts as fitting. Text 200 wide at
        // size 40 in a box 150 wide gives 0.75, so size 30 is measured next.
        const float k = std::min(m.x > 0 ? box.x / m.x : 1.0f, m.y > 0 ? box.y / m.y : 1.0f);
        if (k >= 1) break;
        size = std::floor(size * k);
    }
    fitResult_ = size;
    return fitResult_;
}

void Text::draw(const detail::DrawContext& ctx) {
    const Color drawn = resolveColor(ctx);
    const float k = ctx.unitScale();
    float px = fontSize * k;
    // Fitting never goes below the scaled minimum, nor above the requested size: with a minimum of
    // 18, a request of 40 that fits at 12 draws at 18, while a request of 14 stays at most 14.
    if (bestFit && !text.empty()) px = std::max(fittedSize(px, ctx.rect.size()), std::min(px, minFontSize * k));
    drawnSize_ = px;
    if (text.empty() || px <= 0 || drawn.a <= 0) return;

    auto add = [&](const Rect& rect, const Color& color) {
        Draw2DCommand& cmd = Draw2D::add(Draw2DCommand::Kind::Text, ctx.layer);
        cmd.rect = rect;
        cmd.color = color;
        cmd.text.assign(text);
        cmd.fontSize = px;
        cmd.bold = bold;
        cmd.align = align;
        cmd.valign = valign;
        // Best fit measured the text without a wrap width, so wrapping it here would not match
        // that measurement.
        cmd.wrap = wrap && !bestFit;
    };
    // The offset follows the font size: at 50 pixels it is 2 across and 3.5 down.
    if (shadow) add(offsetRect(ctx.rect, Vec2(0.04f, -0.07f) * px), shadowOf(drawn, kTextShadowAlpha));
    add(ctx.rect, drawn);
}

// ---- Image ----

// The part of the rectangle a filled image shows.
Rect Image::filledRect(const Rect& r) const {
    const float t = Mathf::clamp01(fillAmount);
    Rect out = r;
    if (fillMethod == FillMethod::Horizontal) {
        out.width = r.width * t;
        // Origin 1 keeps the far edge fixed: x 100, width 200 and a fill of 0.25 show 50 pixels
        // starting at 250.
        if (fillOrigin == 1) out.x = r.x + r.width - out.width;
    } else {
        out.height = r.height * t;
        if (fillOrigin == 1) out.y = r.y + r.height - out.height;
    }
    return out;
}

void Image::draw(const detail::DrawContext& ctx) {
    const Color drawn = resolveColor(ctx);
    const Rect& r = ctx.rect;
    if (drawn.a <= 0 || r.width <= 0 || r.height <= 0) return;
    Rect clip{0, 0, 0, 0};   // empty: no clipping
    if (type == Type::Filled) {
        if (fillAmount <= 0) return;
        // A full image leaves the clip empty, which means unclipped, so its bleed past the screen
        // is kept.
        if (fillAmount < 1) clip = filledRect(r);
    }
    const float k = ctx.unitScale();

    Draw2DCommand cmd;
    cmd.layer = ctx.layer;
    cmd.clip = clip;
    cmd.outline = std::max(0.0f, outline * k);
    if (shape == Shape::Disc) {
        // The shorter side sets the disc, centred in the rectangle: 100 by 60 gives radius 30.
        const float radius = std::min(r.width, r.height) * 0.5f;
        const Vec2 c = r.center();
        cmd.kind = Draw2DCommand::Kind::Disc;
        cmd.rect = Rect{c.x - radius, c.y - radius, radius * 2, radius * 2};
        cmd.radius = radius;
    } else {
        cmd.kind = texture ? Draw2DCommand::Kind::Image : Draw2DCommand::Kind::RoundedRect;
        cmd.rect = bleedPastScreen(r);
        // Half the shorter side is the largest radius that fits; the early return above keeps this
        // upper bound positive.
        cmd.radius = std::clamp(cornerRadius * k, 0.0f, std::min(r.width, r.height) * 0.5f);
        cmd.texture = texture;
        cmd.uv = uv;
    }
    if (shadow) {
        Draw2DCommand s = cmd;
        // A textured image casts a plain rounded shadow, so the texture is dropped; a disc keeps
        // its shape.
        s.kind = cmd.kind == Draw2DCommand::Kind::Disc ? cmd.kind : Draw2DCommand::Kind::RoundedRect;
        s.texture = 0;
        s.rect = offsetRect(cmd.rect, Vec2(0, -kShadowDrop * k));
        // The clip moves with the shadow so a partly filled image casts a partly filled shadow. An
        // empty clip stays as it is, since it means no clipping.
        if (clip.width > 0) s.clip = offsetRect(clip, Vec2(0, -kShadowDrop * k));
        s.color = shadowOf(drawn, kShadowAlpha);
        s.softness = kShadowSoftness * k;
        Draw2D::push(s);
    }
    cmd.color = drawn;
    Draw2D::push(cmd);
}

}  // namespace sextet::ui
