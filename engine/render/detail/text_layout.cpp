#include "engine/render/detail/text_layout.hpp"

#include <SDL_ttf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unordered_map>

#include "engine/compat/memory_resource.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/render/detail/utf8.hpp"

namespace sextet {

std::string Font::path(bool bold) {
    const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    // A copy among the assets wins, so a build can ship its own fonts.
    // The non-throwing form: an assets folder that cannot be searched (no permission, a name
    // too long, a symlink loop) only means the system copy is used.
    std::error_code ec;
    if (auto asset = Resources::assetPath(std::string("fonts/") + file); asset && std::filesystem::exists(*asset, ec))
        return *asset;
    return std::string("/usr/share/fonts/truetype/dejavu/") + file;
}

Vec2 Font::measure(const std::string& s, float fontSize, bool bold) {
    if (s.empty() || fontSize <= 0) return {0, 0};
    int px = std::max(1, static_cast<int>(std::lround(fontSize)));
    const auto& layout = detail::cachedLayout(s, px, bold);
    float k = fontSize / static_cast<float>(px);
    return {layout.width * k, layout.height * k};
}

}  // namespace sextet

namespace sextet::detail {
namespace {

// A font file mapped read-only: only the pages FreeType reads (the tables and the glyphs in
// use) become part of the process, not the whole file, and every size shares them. The file is
// read ahead into the page cache, so a glyph first drawn during play does not wait for the disk.
// Where mapping fails the file is read into memory instead.
class FontFile {
public:
    explicit FontFile(const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        if (fd >= 0 && fstat(fd, &st) == 0 && st.st_size > 0) {
            void* p = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (p != MAP_FAILED) {
                madvise(p, static_cast<std::size_t>(st.st_size), MADV_WILLNEED);
                mapped_ = static_cast<const char*>(p);
                size_ = static_cast<std::size_t>(st.st_size);
            }
        }
        if (fd >= 0) ::close(fd);
        if (!mapped_) readWhole(path);
    }
    ~FontFile() {
        if (mapped_) munmap(const_cast<char*>(mapped_), size_);
    }
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

    const char* data() const { return mapped_ ? mapped_ : copy_.data(); }
    std::size_t size() const { return mapped_ ? size_ : copy_.size(); }

private:
    void readWhole(const std::string& path) {
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        const auto size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
        if (size <= 0) return;
        copy_.resize(static_cast<std::size_t>(size));
        in.seekg(0);
        if (!in.read(copy_.data(), size)) copy_.clear();
    }

    const char* mapped_ = nullptr;
    std::size_t size_ = 0;
    std::vector<char> copy_;
};

// Fonts stay open for the life of the process: sizes in use are few and TTF_OpenFont is slow.
class FontLibrary {
public:
    static FontLibrary& get() {
        static FontLibrary lib;
        return lib;
    }

    TTF_Font* font(int px, bool bold) {
        if (!ok_) return nullptr;
        std::uint32_t key = static_cast<std::uint32_t>(px) << 1 | (bold ? 1u : 0u);
        if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
        const FontFile& file = fileOf(bold);
        TTF_Font* f = file.size() == 0 ? nullptr
                                       : TTF_OpenFontRW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1, px);
        if (!f) {
            Log::error("cannot open font ", Font::path(bold), ": ", TTF_GetError());
            ok_ = false;
            return nullptr;
        }
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        fonts_[key] = f;
        // The printable ASCII glyphs of the new size are read now, with the font: a digit first
        // shown later (a score's) then loads nothing.
        for (std::uint32_t cp = 32; cp < 127; ++cp) glyph(cp, px, bold);
        return f;
    }

    const GlyphMetrics& glyph(std::uint32_t cp, int px, bool bold) {
        const std::uint64_t key = static_cast<std::uint64_t>(cp) << 32 | static_cast<std::uint64_t>(px) << 1 | (bold ? 1u : 0u);
        if (GlyphSlot* slot = findGlyph(key); slot->key == key) return slot->metrics;
        GlyphMetrics m;
        if (TTF_Font* f = font(px, bold)) {
            if (TTF_GlyphMetrics32(f, cp, &m.minx, &m.maxx, &m.miny, &m.maxy, &m.advance) != 0) m = {};
        } else {
            m.advance = static_cast<int>(std::lround(px * 0.6f));   // an estimate keeps layouts sane
            m.maxx = m.advance;
            m.maxy = static_cast<int>(px * 0.73f);
        }
        if ((glyphCount_ + 1) * 2 > glyphs_.size()) growGlyphs();
        GlyphSlot* slot = findGlyph(key);   // font() above may have added glyphs
        if (slot->key != key) ++glyphCount_;
        *slot = {key, m};
        return slot->metrics;
    }

    int kerning(std::uint32_t a, std::uint32_t b, int px, bool bold) {
        TTF_Font* f = font(px, bold);
        return f ? TTF_GetFontKerningSizeGlyphs32(f, a, b) : 0;
    }

    bool available() { return ok_ && font(16, false); }

    // Sizes come and go (animated labels); past a limit every font is closed and reopened on
    // demand. Called only between layouts, when no metrics reference is held.
    void trim() {
        if (fonts_.size() <= kMaxOpenFonts) return;
        for (auto& [key, f] : fonts_) TTF_CloseFont(f);
        fonts_.clear();
        std::fill(glyphs_.begin(), glyphs_.end(), GlyphSlot{});
        glyphCount_ = 0;
    }

private:
    // Glyph metrics by (code point, size, weight) in one open-addressed table, made with the
    // library: a glyph read for the first time takes no node from the heap. Key 0 is no glyph
    // (no size is 0).
    struct GlyphSlot {
        std::uint64_t key = 0;
        GlyphMetrics metrics;
    };
    static constexpr std::size_t kFirstGlyphSlots = 1 << 12;
    GlyphSlot* findGlyph(std::uint64_t key) {
        const std::size_t mask = glyphs_.size() - 1;
        std::size_t i = (key * 0x9E3779B97F4A7C15ull) >> 40 & mask;
        while (glyphs_[i].key != 0 && glyphs_[i].key != key) i = (i + 1) & mask;
        return &glyphs_[i];
    }
    void growGlyphs() {
        std::vector<GlyphSlot> old(glyphs_.size() * 2);
        old.swap(glyphs_);
        for (const GlyphSlot& g : old)
            if (g.key != 0) *findGlyph(g.key) = g;
    }

    // Each face is opened once; every size reads from that one mapping instead of reading
    // the file again in small pieces.
    const FontFile& fileOf(bool bold) {
        std::unique_ptr<FontFile>& file = files_[bold ? 1 : 0];
        if (file) return *file;
        file = std::make_unique<FontFile>(Font::path(bold));
        if (file->size() == 0) Log::error("cannot read font ", Font::path(bold));
        return *file;
    }

    FontLibrary() : glyphs_(kFirstGlyphSlots) {
        fonts_.reserve(kMaxOpenFonts + 1);
        for (std::uint32_t k = 0; k <= kMaxOpenFonts; ++k) fonts_[~k] = nullptr;
        fonts_.clear();   // the nodes go back to the pool, which keeps them
        if (TTF_WasInit() == 0 && TTF_Init() != 0) {
            Log::error("text is unavailable: ", TTF_GetError());
            ok_ = false;
        }
    }
    ~FontLibrary() {
        if (TTF_WasInit() == 0) return;   // someone shut SDL_ttf down already; its fonts went with it
        for (auto& [key, f] : fonts_) TTF_CloseFont(f);
        TTF_Quit();
    }

    static constexpr std::size_t kMaxOpenFonts = 96;
    bool ok_ = true;
    // Its nodes come from a pool filled as the library is made: a size opened in the middle of
    // play takes its node from there (FreeType's own allocations for the size remain).
    pmr::unsynchronized_pool_resource fontNodes_;
    pmr::unordered_map<std::uint32_t, TTF_Font*> fonts_{&fontNodes_};
    std::vector<GlyphSlot> glyphs_;
    std::size_t glyphCount_ = 0;
    std::unique_ptr<FontFile> files_[2];   // regular, bold
};

bool isSpace(std::uint32_t cp) { return cp == ' ' || cp == '\t' || cp == 0xA0; }

// A word or a run of spaces, its glyphs (x from the word's start) a stretch of the scratch.
struct Word {
    std::uint32_t first = 0, count = 0;
    float width = 0;
    bool space = false;
};

// A line, its glyphs (x from the line's start) a stretch of the scratch.
struct Line {
    std::uint32_t first = 0, count = 0;
    float width = 0;
};

// Working lists of a layout, kept from layout to layout (one set per thread), so laying out
// a text that changes takes nothing from the heap once the lists have grown.
struct Scratch {
    std::vector<PlacedGlyph> wordGlyphs;
    std::vector<Word> words;
    std::vector<PlacedGlyph> lineGlyphs;
    std::vector<Line> lines;
};

Scratch& scratch() {
    thread_local Scratch s;
    return s;
}

void splitWords(std::string_view text, int px, bool bold, Scratch& s) {
    auto& lib = FontLibrary::get();
    s.words.clear();
    s.wordGlyphs.clear();
    std::uint32_t prev = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        std::uint32_t cp = nextCodepoint(text, i);
        bool space = isSpace(cp);
        if (s.words.empty() || s.words.back().space != space) {
            s.words.push_back({static_cast<std::uint32_t>(s.wordGlyphs.size()), 0, 0, space});
            prev = 0;
        }
        Word& w = s.words.back();
        if (prev) w.width += static_cast<float>(lib.kerning(prev, cp, px, bold));
        const GlyphMetrics& m = lib.glyph(cp == '\t' ? ' ' : cp, px, bold);
        if (!space) {
            s.wordGlyphs.push_back({cp, w.width, 0});
            ++w.count;
        }
        w.width += static_cast<float>(cp == '\t' ? m.advance * 4 : m.advance);
        prev = cp;
    }
}

// One paragraph (no '\n') into lines; with wrapWidth > 0 a word that would cross it starts a
// new line, and the spaces at the break are dropped.
void layoutParagraph(std::string_view text, int px, bool bold, float wrapWidth, Scratch& s) {
    Line line{static_cast<std::uint32_t>(s.lineGlyphs.size()), 0, 0};
    float pen = 0;
    bool wrapped = false;
    splitWords(text, px, bold, s);
    for (const Word& w : s.words) {
        if (w.space) {
            if (!(wrapped && line.count == 0)) pen += w.width;
            continue;
        }
        if (wrapWidth > 0 && line.count > 0 && pen + w.width > wrapWidth) {
            s.lines.push_back(line);
            line = {static_cast<std::uint32_t>(s.lineGlyphs.size()), 0, 0};
            pen = 0;
            wrapped = true;
        }
        for (std::uint32_t g = w.first; g < w.first + w.count; ++g) {
            const PlacedGlyph& placed = s.wordGlyphs[g];
            s.lineGlyphs.push_back({placed.codepoint, pen + placed.x, 0});
        }
        line.count += w.count;
        pen += w.width;
        line.width = pen;
    }
    if (!wrapped) line.width = pen;   // an unwrapped line keeps its trailing spaces, as measured
    s.lines.push_back(line);
}

}  // namespace

FontMetrics fontMetrics(int px, bool bold) {
    FontMetrics fm;
    if (TTF_Font* f = FontLibrary::get().font(px, bold)) {
        fm.ascent = static_cast<float>(TTF_FontAscent(f));
        fm.descent = static_cast<float>(TTF_FontDescent(f));
        fm.lineSkip = static_cast<float>(TTF_FontLineSkip(f));
        fm.height = static_cast<float>(TTF_FontHeight(f));
    } else {
        fm.ascent = px * 0.93f;
        fm.descent = -px * 0.24f;
        fm.height = fm.ascent - fm.descent;
        fm.lineSkip = fm.height;
    }
    return fm;
}

GlyphMetrics glyphMetrics(std::uint32_t cp, int px, bool bold) { return FontLibrary::get().glyph(cp, px, bold); }

void layoutInto(TextLayout& out, std::string_view text, int px, bool bold, TextAlign align, float wrapWidth) {
    FontLibrary::get().trim();
    out.glyphs.clear();
    out.lineWidths.clear();
    out.width = out.height = 0;
    out.pixelSize = px = std::max(1, px);
    out.bold = bold;
    Scratch& s = scratch();
    s.lines.clear();
    s.lineGlyphs.clear();
    std::size_t start = 0;
    for (;;) {
        std::size_t nl = text.find('\n', start);
        layoutParagraph(text.substr(start, nl == std::string_view::npos ? nl : nl - start), px, bold, wrapWidth, s);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    FontMetrics fm = fontMetrics(px, bold);
    for (const auto& l : s.lines) out.width = std::max(out.width, l.width);
    float factor = align == TextAlign::Left ? 0.0f : align == TextAlign::Center ? 0.5f : 1.0f;
    for (std::size_t k = 0; k < s.lines.size(); ++k) {
        const Line& line = s.lines[k];
        float dx = std::round((out.width - line.width) * factor);
        float baseline = -fm.ascent - fm.lineSkip * static_cast<float>(k);
        for (std::uint32_t g = line.first; g < line.first + line.count; ++g)
            out.glyphs.push_back({s.lineGlyphs[g].codepoint, s.lineGlyphs[g].x + dx, baseline});
        out.lineWidths.push_back(line.width);
    }
    out.height = fm.height + fm.lineSkip * static_cast<float>(s.lines.size() - 1);
}

TextLayout layoutText(std::string_view text, int px, bool bold, TextAlign align, float wrapWidth) {
    TextLayout out;
    layoutInto(out, text, px, bold, align, wrapWidth);
    return out;
}

namespace {

// Texts drawn frame after frame keep their layout: no layout work and no allocation while a
// text does not change. Fixed tables of entries, each set of a few taking the least recently
// used one for a new text; every entry keeps its lists, made with room for its kind of text,
// so a text that changes (a score, a timer, a hint that names other keys) is laid out again
// without taking anything from the heap: short texts in many small entries, long ones (a
// hint, a paragraph) in a few large ones.
class LayoutCache {
public:
    LayoutCache() : short_(kShortSets * kShortWays), long_(kLongWays) {
        prepare(short_, kShortChars);
        prepare(long_, kLongChars);
    }

    const TextLayout& get(std::string_view text, int px, bool bold, TextAlign align, float wrapWidth) {
        std::size_t key = std::hash<std::string_view>{}(text);
        key ^= (static_cast<std::size_t>(px) << 1 | (bold ? 1u : 0u)) * 0x9E3779B97F4A7C15ull;
        key ^= static_cast<std::size_t>(align) * 0xC2B2AE3D27D4EB4Full;
        key ^= std::hash<float>{}(wrapWidth) * 0x165667B19E3779F9ull;
        if (text.size() > kShortChars) return lookUp(&long_[0], kLongWays, key, text, px, bold, align, wrapWidth);
        return lookUp(&short_[(key % kShortSets) * kShortWays], kShortWays, key, text, px, bold, align, wrapWidth);
    }

private:
    static constexpr std::size_t kShortSets = 64, kShortWays = 4, kShortChars = 32;
    static constexpr std::size_t kLongWays = 16, kLongChars = 256;
    struct Entry {
        std::size_t key = 0;
        std::string text;
        int px = 0;
        bool bold = false;
        TextAlign align = TextAlign::Left;
        float wrapWidth = 0;
        TextLayout layout;
        std::uint64_t lastUse = 0;   // 0: never used
    };
    static void prepare(std::vector<Entry>& entries, std::size_t chars) {
        for (Entry& e : entries) {
            e.text.reserve(chars);
            e.layout.glyphs.reserve(chars);
            e.layout.lineWidths.reserve(chars / 32 + 2);
        }
    }
    const TextLayout& lookUp(Entry* set, std::size_t ways, std::size_t key, std::string_view text, int px, bool bold,
                             TextAlign align, float wrapWidth) {
        const std::uint64_t now = ++uses_;
        Entry* oldest = set;
        for (std::size_t w = 0; w < ways; ++w) {
            Entry& e = set[w];
            if (e.lastUse != 0 && e.key == key && e.px == px && e.bold == bold && e.align == align &&
                e.wrapWidth == wrapWidth && e.text == text) {
                e.lastUse = now;
                return e.layout;
            }
            if (e.lastUse < oldest->lastUse) oldest = &e;
        }
        Entry& e = *oldest;
        e.key = key;
        e.text.assign(text);
        e.px = px, e.bold = bold, e.align = align, e.wrapWidth = wrapWidth;
        layoutInto(e.layout, text, px, bold, align, wrapWidth);
        e.lastUse = now;
        return e.layout;
    }
    std::vector<Entry> short_, long_;
    std::uint64_t uses_ = 0;
};

}  // namespace

const TextLayout& cachedLayout(std::string_view text, int pixelSize, bool bold, TextAlign align, float wrapWidth) {
    static LayoutCache cache;
    return cache.get(text, std::max(1, pixelSize), bold, align, wrapWidth);
}

SDL_Surface* renderGlyph(std::uint32_t cp, int px, bool bold) {
    TTF_Font* f = FontLibrary::get().font(px, bold);
    if (!f) return nullptr;
    return TTF_RenderGlyph32_Blended(f, cp, SDL_Color{255, 255, 255, 255});
}

bool fontsAvailable() { return FontLibrary::get().available(); }

}  // namespace sextet::detail
