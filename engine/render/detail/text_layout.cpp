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
        return f;
    }

    const GlyphMetrics& glyph(std::uint32_t cp, int px, bool bold) {
        std::uint64_t key = static_cast<std::uint64_t>(cp) << 32 | static_cast<std::uint64_t>(px) << 1 | (bold ? 1u : 0u);
        if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
        GlyphMetrics m;
        if (TTF_Font* f = font(px, bold)) {
            if (TTF_GlyphMetrics32(f, cp, &m.minx, &m.maxx, &m.miny, &m.maxy, &m.advance) != 0) m = {};
        } else {
            m.advance = static_cast<int>(std::lround(px * 0.6f));   // an estimate keeps layouts sane
            m.maxx = m.advance;
            m.maxy = static_cast<int>(px * 0.73f);
        }
        return glyphs_[key] = m;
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
        glyphs_.clear();
    }

private:
    // Each face is opened once; every size reads from that one mapping instead of reading
    // the file again in small pieces.
    const FontFile& fileOf(bool bold) {
        std::unique_ptr<FontFile>& file = files_[bold ? 1 : 0];
        if (file) return *file;
        file = std::make_unique<FontFile>(Font::path(bold));
        if (file->size() == 0) Log::error("cannot read font ", Font::path(bold));
        return *file;
    }

    FontLibrary() {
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
    std::unordered_map<std::uint32_t, TTF_Font*> fonts_;
    std::unordered_map<std::uint64_t, GlyphMetrics> glyphs_;
    std::unique_ptr<FontFile> files_[2];   // regular, bold
};

bool isSpace(std::uint32_t cp) { return cp == ' ' || cp == '\t' || cp == 0xA0; }

struct Line {
    std::vector<PlacedGlyph> glyphs;
    float width = 0;
};

struct Word {
    std::vector<PlacedGlyph> glyphs;   // x relative to the word's start
    float width = 0;
    bool space = false;                // a run of spaces
};

std::vector<Word> splitWords(std::string_view text, int px, bool bold) {
    auto& lib = FontLibrary::get();
    std::vector<Word> words;
    std::uint32_t prev = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        std::uint32_t cp = nextCodepoint(text, i);
        bool space = isSpace(cp);
        if (words.empty() || words.back().space != space) {
            words.push_back({{}, 0, space});
            prev = 0;
        }
        Word& w = words.back();
        if (prev) w.width += static_cast<float>(lib.kerning(prev, cp, px, bold));
        const GlyphMetrics& m = lib.glyph(cp == '\t' ? ' ' : cp, px, bold);
        if (!space) w.glyphs.push_back({cp, w.width, 0});
        w.width += static_cast<float>(cp == '\t' ? m.advance * 4 : m.advance);
        prev = cp;
    }
    return words;
}

// One paragraph (no '\n') into lines; with wrapWidth > 0 a word that would cross it starts a
// new line, and the spaces at the break are dropped.
void layoutParagraph(std::string_view text, int px, bool bold, float wrapWidth, std::vector<Line>& out) {
    Line line;
    float pen = 0;
    bool wrapped = false;
    for (const Word& w : splitWords(text, px, bold)) {
        if (w.space) {
            if (!(wrapped && line.glyphs.empty())) pen += w.width;
            continue;
        }
        if (wrapWidth > 0 && !line.glyphs.empty() && pen + w.width > wrapWidth) {
            out.push_back(std::move(line));
            line = {};
            pen = 0;
            wrapped = true;
        }
        for (const auto& g : w.glyphs) line.glyphs.push_back({g.codepoint, pen + g.x, 0});
        pen += w.width;
        line.width = pen;
    }
    if (!wrapped) line.width = pen;   // an unwrapped line keeps its trailing spaces, as measured
    out.push_back(std::move(line));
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

TextLayout layoutText(std::string_view text, int px, bool bold, TextAlign align, float wrapWidth) {
    FontLibrary::get().trim();
    TextLayout out;
    out.pixelSize = px = std::max(1, px);
    out.bold = bold;
    std::vector<Line> lines;
    std::size_t start = 0;
    for (;;) {
        std::size_t nl = text.find('\n', start);
        layoutParagraph(text.substr(start, nl == std::string_view::npos ? nl : nl - start), px, bold, wrapWidth, lines);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    FontMetrics fm = fontMetrics(px, bold);
    for (const auto& l : lines) out.width = std::max(out.width, l.width);
    float factor = align == TextAlign::Left ? 0.0f : align == TextAlign::Center ? 0.5f : 1.0f;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        float dx = std::round((out.width - lines[k].width) * factor);
        float baseline = -fm.ascent - fm.lineSkip * static_cast<float>(k);
        for (const auto& g : lines[k].glyphs) out.glyphs.push_back({g.codepoint, g.x + dx, baseline});
        out.lineWidths.push_back(lines[k].width);
    }
    out.height = fm.height + fm.lineSkip * static_cast<float>(lines.size() - 1);
    return out;
}

namespace {

// Texts drawn frame after frame keep their layout: no layout work and no allocation while a
// text does not change. Entries not asked for in a while are dropped.
class LayoutCache {
public:
    const TextLayout& get(std::string_view text, int px, bool bold, TextAlign align, float wrapWidth) {
        const std::uint64_t now = ++uses_;
        std::size_t key = std::hash<std::string_view>{}(text);
        key ^= (static_cast<std::size_t>(px) << 1 | (bold ? 1u : 0u)) * 0x9E3779B97F4A7C15ull;
        key ^= static_cast<std::size_t>(align) * 0xC2B2AE3D27D4EB4Full;
        key ^= std::hash<float>{}(wrapWidth) * 0x165667B19E3779F9ull;
        Entry& e = entries_[key];
        if (e.lastUse == 0 || e.px != px || e.bold != bold || e.align != align || e.wrapWidth != wrapWidth ||
            e.text != text) {
            e.text.assign(text);
            e.px = px, e.bold = bold, e.align = align, e.wrapWidth = wrapWidth;
            e.layout = layoutText(text, px, bold, align, wrapWidth);
        }
        e.lastUse = now;
        if (now % kSweepEvery == 0) sweep(now);
        return e.layout;
    }

private:
    static constexpr std::uint64_t kSweepEvery = 1u << 14;   // uses between sweeps
    struct Entry {
        std::string text;
        int px = 0;
        bool bold = false;
        TextAlign align = TextAlign::Left;
        float wrapWidth = 0;
        TextLayout layout;
        std::uint64_t lastUse = 0;
    };
    void sweep(std::uint64_t now) {
        std::erase_if(entries_, [&](const auto& kv) { return now - kv.second.lastUse > kSweepEvery; });
    }
    std::unordered_map<std::size_t, Entry> entries_;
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
