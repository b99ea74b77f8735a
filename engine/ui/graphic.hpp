#pragma once
// Drawn widgets: text labels and images (rounded rectangles, discs, filled bars).
#include <cstdint>
#include <string>

#include "engine/core/component.hpp"
#include "engine/math/math.hpp"
#include "engine/render/draw2d.hpp"
#include "engine/render/fadable.hpp"

namespace sextet::ui {

class RectTransform;
class Selectable;
namespace detail {
struct DrawContext;
struct GraphicAccess;
}

// Animators fade graphics through Fadable; the fade multiplies the colour's alpha.
class Graphic : public Component, public Fadable {
public:
    Color color = Color::white();
    // Whether the pointer can hit this graphic (and so the widget it belongs to). A hit
    // graphic blocks everything below it, even when fully transparent.
    bool raycastTarget = true;

    RectTransform& rectTransform() const;
    // The colour as drawn last: colour, button tint and group alpha combined.
    Color drawnColor() const { return drawnColor_; }

    void setFadeAlpha(float alpha) override { fadeAlpha_ = alpha; }
    float fadeAlpha() const override { return fadeAlpha_; }

protected:
    virtual void draw(const detail::DrawContext& ctx) = 0;
    // Combines colour, tint and group alpha, and remembers it as drawnColor().
    Color resolveColor(const detail::DrawContext& ctx);

private:
    friend class Selectable;
    friend struct detail::GraphicAccess;
    Color tint_ = Color::white();   // set by a Selectable's colour transition
    Color drawnColor_ = Color::white();
    float fadeAlpha_ = 1;
};

class Text final : public Graphic {
public:
    Text() { raycastTarget = false; }   // labels over a scene must not swallow taps

    std::string text;
    float fontSize = 48;   // canvas units
    bool bold = false;
    TextAlign align = TextAlign::Center;
    TextVAlign valign = TextVAlign::Middle;
    // Breaks lines between words to fit the rectangle's width ('\n' always breaks).
    bool wrap = true;
    // Shrinks the font (down to minFontSize) until the text fits the rectangle.
    bool bestFit = false;
    float minFontSize = 16;   // (a best-fit label is not wrapped)
    bool shadow = false;   // a soft dark copy under the text, for labels over busy scenes

    // The font size in pixels used last time the text was drawn.
    float drawnFontSize() const { return drawnSize_; }

protected:
    void draw(const detail::DrawContext& ctx) override;

private:
    float fittedSize(float pixels, Vec2 box);
    float drawnSize_ = 0;
    // bestFit measures only when the text, size or box changed
    std::string fitText_;
    float fitPixels_ = -1, fitResult_ = 0;
    Vec2 fitBox_{-1, -1};
};

class Image final : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical };
    enum class Shape { RoundedRect, Disc };

    Shape shape = Shape::RoundedRect;
    float cornerRadius = 0;   // canvas units; clamped to half the shorter side
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;       // 0 fills from the left (bottom), 1 from the right (top)
    float fillAmount = 1;     // 0..1, used when type is Filled
    std::uint32_t texture = 0;   // a backend texture id; 0 draws plain colour
    Rect uv{0, 0, 1, 1};
    bool shadow = false;      // a soft drop shadow below, for buttons and cards
    float outline = 0;        // canvas units: a ring of that width instead of a filled shape

protected:
    void draw(const detail::DrawContext& ctx) override;

private:
    Rect filledRect(const Rect& r) const;
};

}  // namespace sextet::ui
