/*
 * Finds or rasterises glyphs and packs them in rows into a CPU copy of a one-channel texture,
 * which is sent to the GPU later in one step. A request looks in the table first; a miss renders
 * the glyph, trims it to its visible pixels, places it, copies its alpha and widens the range of
 * changed rows. New glyphs reach the texture when upload runs, so it has to come after the glyph
 * requests and before drawing. A request can also empty the atlas, which makes earlier glyph
 * pointers and coordinates stale; the generation number shows it.
 */
#include "engine/render/detail/glyph_atlas.hpp"

#include <SDL.h>

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/render/detail/text_layout.hpp"

namespace sextet::detail {
namespace {

std::uint64_t glyphKey(std::uint32_t cp, int px, bool bold) {
    // Code point in the high 32 bits, size in bits 1 to 31, weight in bit 0: code point 65 at 32
    // px bold has 64 + 1 = 65 in its low half.
    return static_cast<std::uint64_t>(cp) << 32 | static_cast<std::uint64_t>(px & 0x7fffffff) << 1 | (bold ? 1u : 0u);
}

// The alpha bounding box of a rendered glyph surface.
bool alphaBounds(SDL_Surface* s, int& x0, int& y0, int& x1, int& y1) {
    // The box starts inside out so the first visible pixel sets every side. If none is found x1
    // stays -1 and the result is false; otherwise the bounds are inclusive.
    x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if (row[x] >> 24) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    }
    return x1 >= 0;
}

}  // namespace

GlyphAtlas::GlyphAtlas(int maxSize, int padding, bool mipmaps)
    : size_(std::min(kStartSize, maxSize)), maxSize_(maxSize), padding_(padding), mipmaps_(mipmaps), glyphs_(kSlots) {}

GlyphAtlas::Slot& GlyphAtlas::slotOf(std::uint64_t key) {
    // Multiplies to spread the bits, takes the top 24 and masks them to a slot, then steps on past
    // other keys. The result is the key's slot or the free one where it belongs. The search ends
    // because at most half the slots are ever filled.
    std::size_t i = (key * 0x9E3779B97F4A7C15ull) >> 40 & (kSlots - 1);
    while (glyphs_[i].key != 0 && glyphs_[i].key != key) i = (i + 1) & (kSlots - 1);
    return glyphs_[i];
}

GlyphAtlas::~GlyphAtlas() {
    if (texture_) glDeleteTextures(1, &texture_);
}

// The texture is made with the first glyph: a scene without text never pays for it.
void GlyphAtlas::createStorage() {
    pixels_.assign(static_cast<std::size_t>(size_) * size_, 0);
    if (!texture_) glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size_, size_, 0, GL_RED, GL_UNSIGNED_BYTE, pixels_.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps_ ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    cleared_ = true;   // the mipmaps follow with the first upload
}

// Full: a bigger texture while it may grow, else the same one emptied; either way the glyphs
// still in use are drawn into it again as they are asked for.
void GlyphAtlas::reset() {
    Log::debug("glyph atlas full (", glyphCount_, " glyphs at ", size_, " px); starting it again");
    std::fill(glyphs_.begin(), glyphs_.end(), Slot{});
    glyphCount_ = 0;
    penX_ = penY_ = rowHeight_ = 0;
    // Raised on both paths below, since coordinates handed out earlier are wrong whether the
    // texture grows or is refilled.
    ++generation_;
    if (size_ < maxSize_) {
        size_ = std::min(size_ * 2, maxSize_);
        createStorage();
        return;
    }
    std::fill(pixels_.begin(), pixels_.end(), 0);
    // Just the CPU copy is emptied here; the flag makes the next upload send the whole texture,
    // wiping the old glyphs there.
    cleared_ = true;
}

bool GlyphAtlas::place(int w, int h, int& x, int& y) {
    w += padding_ * 2;
    h += padding_ * 2;
    if (w > size_ || h > size_) return false;
    // Starts a new row above the tallest glyph of this one. With padding 2 a 10x12 glyph takes
    // 14x16, so at size 512 a pen at 500 wraps, as 514 does not fit.
    if (penX_ + w > size_) {
        penY_ += rowHeight_;
        penX_ = 0;
        rowHeight_ = 0;
    }
    if (penY_ + h > size_) return false;
    x = penX_ + padding_;
    y = penY_ + padding_;
    penX_ += w;
    rowHeight_ = std::max(rowHeight_, h);
    return true;
}

const AtlasGlyph* GlyphAtlas::glyph(std::uint32_t cp, int px, bool bold) {
    std::uint64_t key = glyphKey(cp, px, bold);
    if (Slot& slot = slotOf(key); slot.key == key) return slot.missing ? nullptr : &slot.glyph;
    // Checked before anything is placed, so the table stays at most half full and probing stays
    // short.
    if (glyphCount_ >= kMostGlyphs) reset();
    if (pixels_.empty()) createStorage();
    SDL_Surface* s = renderGlyph(cp, px, bold);
    int bx0, by0, bx1, by1;
    if (!s || !alphaBounds(s, bx0, by0, bx1, by1)) {
        if (s) SDL_FreeSurface(s);
        return markMissing(key);
    }
    int w = bx1 - bx0 + 1, h = by1 - by0 + 1, x = 0, y = 0;
    // One retry in the emptied, possibly doubled atlas. A glyph that still does not fit is
    // recorded as missing and not rendered again until the next reset.
    if (!place(w, h, x, y)) {
        reset();
        if (!place(w, h, x, y)) {
            SDL_FreeSurface(s);
            return markMissing(key);
        }
    }
    // Rows go in bottom-up so the glyph is upright in texture space (v grows upward).
    for (int r = 0; r < h; ++r) {
        auto* src = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + (by0 + r) * s->pitch);
        // With y = 2 and h = 12, source row 0 lands in row 13 and row 11 in row 2.
        std::uint8_t* dst = &pixels_[static_cast<std::size_t>(y + h - 1 - r) * size_ + x];
        for (int c = 0; c < w; ++c) dst[c] = static_cast<std::uint8_t>(src[bx0 + c] >> 24);
    }
    SDL_FreeSurface(s);
    // The range is half-open, and equal ends mean nothing has changed.
    if (dirtyMax_ <= dirtyMin_) dirtyMin_ = y, dirtyMax_ = y + h;
    else dirtyMin_ = std::min(dirtyMin_, y), dirtyMax_ = std::max(dirtyMax_, y + h);

    float ascent = fontMetrics(px, bold).ascent;
    int xoff = std::min(0, glyphMetrics(cp, px, bold).minx);
    float inv = 1.0f / static_cast<float>(size_);
    AtlasGlyph g;
    g.uv = {x * inv, y * inv, w * inv, h * inv};
    // The box is relative to the pen at the baseline, y up: with ascent 30, by0 = 8 and h = 22 the
    // bottom is at 0, on the baseline.
    g.box = {static_cast<float>(xoff + bx0), ascent - static_cast<float>(by0 + h), static_cast<float>(w),
             static_cast<float>(h)};
    // Looked up afresh, because a reset above may have emptied the table since the first search.
    Slot& slot = slotOf(key);
    slot = {key, g, false};
    ++glyphCount_;
    return &slot.glyph;
}

const AtlasGlyph* GlyphAtlas::markMissing(std::uint64_t key) {
    Slot& slot = slotOf(key);
    slot = {key, {}, true};
    // Missing glyphs take slots too, so they count towards the limit.
    ++glyphCount_;
    return nullptr;
}

void GlyphAtlas::upload() {
    if (!texture_ || (!cleared_ && dirtyMax_ <= dirtyMin_)) return;
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Whole rows are sent, so the source is contiguous and needs no row length set.
    int y0 = cleared_ ? 0 : dirtyMin_, y1 = cleared_ ? size_ : dirtyMax_;
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, size_, y1 - y0, GL_RED, GL_UNSIGNED_BYTE,
                    &pixels_[static_cast<std::size_t>(y0) * size_]);
    // The chain is rebuilt from the full CPU copy even when few rows changed.
    if (mipmaps_) uploadMipmaps(GL_R8, GL_RED, 1, size_, size_, pixels_.data());
    dirtyMin_ = dirtyMax_ = 0;
    cleared_ = false;
}

}  // namespace sextet::detail
