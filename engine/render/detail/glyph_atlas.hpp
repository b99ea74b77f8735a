#pragma once
// Glyphs rasterised once by SDL_ttf into one coverage texture and reused every frame. The
// texture starts small and doubles (up to `maxSize`) when it fills up; at full size it is
// cleared and refilled with the glyphs still in use.
#include <cstdint>
#include <vector>

#include "engine/render/detail/draw_list.hpp"
#include "engine/render/detail/gl_util.hpp"

namespace sextet::detail {

class GlyphAtlas {
public:
    GlyphAtlas(int maxSize, int padding, bool mipmaps);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Null for glyphs the font cannot draw (and for whitespace).
    const AtlasGlyph* glyph(std::uint32_t codepoint, int pixelSize, bool bold);
    // Sends glyphs added since the last call to the GPU.
    void upload();
    GLuint texture() const { return texture_; }
    int glyphCount() const { return static_cast<int>(glyphCount_); }
    // Changes whenever the atlas grows or starts again: glyphs handed out before sit elsewhere
    // now, so whatever was laid out with them is laid out again.
    std::uint64_t generation() const { return generation_; }

private:
    static constexpr int kStartSize = 512;

    bool place(int w, int h, int& x, int& y);
    void createStorage();
    void reset();

    // The glyphs in one open-addressed table of fixed size, made with the atlas, so a glyph
    // drawn for the first time takes no node from the heap; a full table starts the atlas
    // again as a full texture does. Key 0 is no glyph (no size is 0).
    struct Slot {
        std::uint64_t key = 0;
        AtlasGlyph glyph;
        bool missing = false;   // the font draws nothing for it (whitespace too)
    };
    const AtlasGlyph* markMissing(std::uint64_t key);
    static constexpr std::size_t kSlots = 1 << 11, kMostGlyphs = kSlots / 2;
    Slot& slotOf(std::uint64_t key);

    int size_, maxSize_, padding_;
    bool mipmaps_;
    GLuint texture_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::vector<Slot> glyphs_;
    std::size_t glyphCount_ = 0;
    int penX_ = 0, penY_ = 0, rowHeight_ = 0;
    int dirtyMin_ = 0, dirtyMax_ = 0;
    bool cleared_ = false;
    std::uint64_t generation_ = 0;
};

// 3D text: a few fixed sizes, mipmapped, so a label is rasterised once per size it is seen at.
class WorldGlyphs : public GlyphSource {
public:
    explicit WorldGlyphs(GlyphAtlas& atlas) : atlas_(atlas) {}
    int pixelSizeFor(float screenPixels) const override {
        return screenPixels <= 40 ? 32 : screenPixels <= 80 ? 64 : 128;
    }
    const AtlasGlyph* glyph(std::uint32_t codepoint, int px, bool bold) override {
        return atlas_.glyph(codepoint, px, bold);
    }

private:
    GlyphAtlas& atlas_;
};

}  // namespace sextet::detail
