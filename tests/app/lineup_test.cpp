// The icon's tiles and the --help controls come from the games' registrations, so a game
// more shows on both without either knowing it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/boot.hpp"
#include "app/icon.hpp"
#include "app/lineup.hpp"
#include "app/options.hpp"
#include "shell/menu/menu.hpp"

using namespace sextet;

namespace {

// The game registry outlives a single test, so it is emptied before the built-in scenes register
// and again afterwards. Otherwise a Yarrow added by one test would still be counted in the next.
struct Lineup : ::testing::Test {
    void SetUp() override {
        menu::unregisterGamesForTests();
        app::registerBuiltinScenes();
    }
    void TearDown() override { menu::unregisterGamesForTests(); }
    // Order 99 puts Yarrow behind the built-in games, which the help test relies on. A failed
    // ASSERT here leaves addGame alone, not the test that called it.
    static void addGame() {
        ASSERT_TRUE(menu::registerGame({.order = 99,
                                        .title = "Yarrow",
                                        .color = Color(0.1f, 0.5f, 0.2f, 1),
                                        .controls = "  Yarrow   Space: sow\n"}));
    }
};

std::string help() {
    // argv needs writable characters, so the arguments are local strings that live until
    // parseOptions has returned.
    std::string arg0 = "sextet", arg1 = "--help";
    char* argv[] = {arg0.data(), arg1.data()};
    std::string message;
    // Starts at -1 so that the 0 expected below must have been written by parseOptions.
    int exitCode = -1;
    auto controls = [] { return app::gameControls(); };
    EXPECT_FALSE(app::parseOptions(2, argv, message, exitCode, controls));
    EXPECT_EQ(exitCode, 0);
    return message;
}

TEST_F(Lineup, HelpListsTheMenuThenEveryGamesControlsInCarouselOrderThenTheController) {
    addGame();
    const std::string text = help();
    std::size_t at = text.find("  Menu ");
    ASSERT_NE(at, std::string::npos);
    for (const char* heading : {"  Brakka ", "  Shop ", "  Tollamo ", "  Vindrel ", "  Dovrak ", "  Numora ",
                                "  Lintaro ", "  Yarrow   Space: sow\n", "Game controller"}) {
        // Searching from the last hit proves the order: a heading that stands only earlier in the
        // text gives npos.
        const std::size_t next = text.find(heading, at);
        ASSERT_NE(next, std::string::npos) << heading;
        EXPECT_GT(next, at) << heading;
        at = next;
    }
}

TEST_F(Lineup, HelpWithoutTheGamesStillListsTheMenuAndTheController) {
    std::string arg0 = "sextet", arg1 = "-h";
    char* argv[] = {arg0.data(), arg1.data()};
    std::string message;
    int exitCode = -1;
    // The games are registered here too, but without the controls callback the parser has no way
    // to list them, so Brakka must be absent.
    EXPECT_FALSE(app::parseOptions(2, argv, message, exitCode));
    EXPECT_NE(message.find("  Menu "), std::string::npos);
    EXPECT_NE(message.find("Game controller"), std::string::npos);
    EXPECT_EQ(message.find("  Brakka "), std::string::npos);
}

// Opaque pixels of exactly a tile's colour: the lower half of its tile (the upper half is lit).
int pixelsOf(const std::vector<std::uint8_t>& rgba, const app::Rgb& c) {
    // The comparison is exact, so this has to round as the icon does: 0.5 becomes 127.5 and then
    // 128.
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(v * 255.0f)); };
    int n = 0;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
        n += rgba[i] == byte(c.r) && rgba[i + 1] == byte(c.g) && rgba[i + 2] == byte(c.b) && rgba[i + 3] == 255;
    return n;
}

TEST_F(Lineup, TheIconHasATileOfEachGamesColourInsideItsSquare) {
    for (bool more : {false, true}) {
        SCOPED_TRACE(more ? "a game more" : "the build's");
        // The second pass adds Yarrow to the registry the first pass used, so the same checks run
        // with one tile more.
        if (more) addGame();
        const std::vector<app::Rgb> tiles = app::iconTiles();
        ASSERT_EQ(tiles.size(), static_cast<std::size_t>(menu::gameCount()));
        const auto rgba = app::drawIcon(256, tiles);
        // 1 << 30 is far above the 65536 pixels of a 256 by 256 icon, so the first tile's count
        // replaces it.
        int fewest = 1 << 30, most = 0;
        for (const app::Rgb& t : tiles) {
            const int n = pixelsOf(rgba, t);
            fewest = std::min(fewest, n);
            most = std::max(most, n);
        }
        EXPECT_GT(fewest, 200) << "every tile shows";
        // With 300 pixels for the smallest tile, the largest may have 599 at most.
        EXPECT_LT(most, 2 * fewest) << "no tile hides another";
    }
}

TEST_F(Lineup, TheScalableIconHasTheSquareAndARectangleOfEachGamesColour) {
    addGame();
    const std::vector<app::Rgb> tiles = app::iconTiles();
    const std::string svg = app::drawIconSvg(tiles);
    std::size_t rects = 0;
    // Resuming at at + 1 steps past the hit just counted; resuming at the hit itself would loop
    // forever.
    for (std::size_t at = svg.find("<rect"); at != std::string::npos; at = svg.find("<rect", at + 1)) ++rects;
    EXPECT_EQ(rects, tiles.size() + 1);
    // The last fill is Yarrow's: 0.1, 0.5 and 0.2 times 255 are 25.5, 127.5 and 51, rounded to 1a,
    // 80 and 33.
    for (const char* fill : {"#0d0f21", "#f56145", "#fabd2e", "#2ec7f5", "#ed459e", "#54d678", "#946bf7", "#1a8033"})
        EXPECT_NE(svg.find(std::string("fill=\"") + fill + "\""), std::string::npos) << fill;
    EXPECT_TRUE(svg.ends_with("</svg>\n"));
}

}  // namespace
