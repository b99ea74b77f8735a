#pragma once
// Glyph metrics from SDL_ttf and line layout shared by Font::measure, the 2D text of Draw2D
// and 3D text, so what is measured is what is drawn. Works without a window.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/render/draw2d.hpp"

struct SDL_Surface;

namespace sextet::detail {

struct GlyphMetrics {
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
};

struct FontMetrics {
    float ascent = 0, descent = 0, lineSkip = 0, height = 0;   // pixels; descent is negative
};

struct PlacedGlyph {
    std::uint32_t codepoint;
    float x;          // pen position of the glyph's origin, pixels from the left of the block
    float baseline;   // pixels from the top of the block, growing upward (so <= 0)
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;    // visible glyphs only (no spaces or line breaks)
    std::vector<float> lineWidths;
    float width = 0, height = 0;        // the block, in pixels
    int pixelSize = 0;
    bool bold = false;
};

// Lays `text` out at `pixelSize`: lines break at '\n' and, when `wrapWidth` > 0, between words
// that would cross it. Each line is aligned within the widest line.
TextLayout layoutText(std::string_view text, int pixelSize, bool bold, TextAlign align = TextAlign::Left,
                      float wrapWidth = 0);

// The same into `out`, whose lists keep their capacity.
void layoutInto(TextLayout& out, std::string_view text, int pixelSize, bool bold, TextAlign align = TextAlign::Left,
                float wrapWidth = 0);

// The same, kept from the last time the same text was laid out alike (main thread only). The
// reference holds until the next call.
const TextLayout& cachedLayout(std::string_view text, int pixelSize, bool bold, TextAlign align = TextAlign::Left,
                               float wrapWidth = 0);

FontMetrics fontMetrics(int pixelSize, bool bold);
GlyphMetrics glyphMetrics(std::uint32_t codepoint, int pixelSize, bool bold);

// The glyph drawn white on transparent, ARGB8888, with the pen origin at x = 0 and the top of
// the font's line at y = 0; null when the font is unavailable. The caller frees it.
SDL_Surface* renderGlyph(std::uint32_t codepoint, int pixelSize, bool bold);

// True when the DejaVu fonts loaded; otherwise metrics are estimates and nothing is drawn.
bool fontsAvailable();

}  // namespace sextet::detail
