/*
 * Checks text measuring, line layout, UTF-8 decoding and the choice of font file. Measurements use
 * real fonts, so the expectations are ratios and ranges rather than exact pixels. The last test
 * changes the asset root, which is global state, and puts it back when done.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/render/detail/text_layout.hpp"
#include "engine/render/draw2d.hpp"
#include "engine/core/resources.hpp"
#include "tests/harness/harness.hpp"

using namespace sextet;

namespace {

TEST(Font, MeasureGrowsWithTextSizeAndLines) {
    ASSERT_TRUE(detail::fontsAvailable()) << "DejaVu fonts are part of the build's dependencies";
    const Vec2 one = Font::measure("Score", 40);
    struct Case {
        const char* what;
        Vec2 got;
        bool ok;
    };
    const Vec2 longer = Font::measure("Score: 1200", 40);
    const Vec2 bold = Font::measure("Score", 40, true);
    const Vec2 twice = Font::measure("Score", 80);
    const Vec2 lines = Font::measure("Score\nScore", 40);
    // The verdicts are worked out in the table and the loop only reports them, so a failure prints
    // the size that was measured. For size 40, 1.2 em is 48, inside the accepted 40 to 56.
    const Case cases[] = {
        {"empty text is zero", Font::measure("", 40), Font::measure("", 40) == Vec2(0, 0)},
        {"longer text is wider", longer, longer.x > one.x * 1.5f && longer.y == one.y},
        {"bold is wider", bold, bold.x > one.x},
        {"double size is about twice as big", twice, std::abs(twice.x / one.x - 2) < 0.1f && std::abs(twice.y / one.y - 2) < 0.1f},
        {"two lines are about twice as tall", lines, lines.x == one.x && lines.y > one.y * 1.8f && lines.y < one.y * 2.4f},
        {"a line is about 1.2 em tall", one, one.y > 40 && one.y < 56},
    };
    for (const auto& c : cases) EXPECT_TRUE(c.ok) << c.what << ": " << c.got.x << " x " << c.got.y;
}

TEST(Font, FractionalSizesMeasureInProportion) {
    const Vec2 a = Font::measure("Level 12", 30.0f);
    const Vec2 b = Font::measure("Level 12", 30.4f);
    // The expected ratio is about 1.0133. Rounding 30.4 to a whole size would give 1.0, which
    // misses by more than the 0.01 allowed.
    EXPECT_NEAR(b.x / a.x, 30.4f / 30.0f, 0.01f);
}

TEST(TextLayout, WrapsBetweenWordsAndAlignsEachLine) {
    const float wide = Font::measure("tap to start", 32).x;
    auto one = detail::layoutText("tap to start", 32, false);
    // At 60% of the full width the whole text cannot fit on one line, but "tap to" can, so exactly
    // one break is needed.
    auto wrapped = detail::layoutText("tap to start", 32, false, TextAlign::Center, wide * 0.6f);
    EXPECT_EQ(one.lineWidths.size(), 1u);
    ASSERT_EQ(wrapped.lineWidths.size(), 2u);
    EXPECT_LE(wrapped.width, wide * 0.6f);
    EXPECT_EQ(wrapped.glyphs.size(), one.glyphs.size()) << "spaces carry no glyphs; every letter stays";
    // "tap to" then "start": centred, the narrower second line starts right of the block's edge.
    const auto& first = wrapped.glyphs.front();
    // Spaces have no glyphs, so "tap to" fills indices 0 to 4 and index 5 is the first letter of
    // "start". Later lines have smaller baselines.
    const auto& secondLine = wrapped.glyphs[5];
    EXPECT_EQ(secondLine.codepoint, static_cast<std::uint32_t>('s'));
    EXPECT_LT(secondLine.baseline, first.baseline);
    EXPECT_FLOAT_EQ(first.x, 0.0f);
    EXPECT_GT(secondLine.x, 0.0f);
}

TEST(TextLayout, DecodesUtf8AndSurvivesMalformedBytes) {
    auto accented = detail::layoutText("\xC3\xA9t\xC3\xA9", 20, false);   // "été"
    EXPECT_EQ(accented.glyphs.size(), 3u);
    EXPECT_EQ(accented.glyphs[0].codepoint, 0xE9u);
    // 0xC3 announces a second byte, but 0xFF cannot be one. Each bad byte becomes its own
    // replacement character and decoding goes on, giving four glyphs. The literals are joined in
    // pieces because "\xFFb" would read the b as part of the hex escape.
    auto broken = detail::layoutText(std::string("a\xC3") + "\xFF" + "b", 20, false);
    ASSERT_EQ(broken.glyphs.size(), 4u);
    EXPECT_EQ(broken.glyphs[1].codepoint, 0xFFFDu);
    EXPECT_EQ(broken.glyphs[3].codepoint, static_cast<std::uint32_t>('b'));
}

}  // namespace

namespace {

// An assets folder that cannot be searched only means the system font is used.
TEST(Font, AnUnsearchableAssetsFolderFallsBackToTheSystemFont) {
    const std::string scratch = sextet::test::makeTempDir("sextet-fonts-");
    ::symlink("loop-b", (scratch + "/loop-a").c_str());
    ::symlink("loop-a", (scratch + "/loop-b").c_str());
    // Three ways to make a path lookup fail with an error rather than "not found": symlinks that
    // point at each other, a single name over the usual 255-byte limit, and a path far over the
    // system's maximum length.
    const std::string roots[] = {
        scratch + "/loop-a",
        scratch + "/" + std::string(300, 'n'),
        "/tmp/" + std::string(120000, 'a'),
    };
    for (const auto& root : roots) {
        // Shortened so that a failure does not print a path of 120000 characters.
        SCOPED_TRACE(root.substr(0, 80));
        Resources::setAssetRoot(root);
        std::string path;
        EXPECT_NO_THROW(path = Font::path(false));
        EXPECT_EQ(path, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    }
    Resources::setAssetRoot("");
    // Removes the links themselves without following them, so the loop does no harm here.
    std::filesystem::remove_all(scratch);
}

}  // namespace
