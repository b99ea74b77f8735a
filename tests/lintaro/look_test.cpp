// What a piece shows, read back from its sprites: in every level colour an arm stands out from
// its tile and a lit arm from a dim one by the accessibility guidelines' 3:1 for shapes.
#include <gtest/gtest.h>

#include "engine/render/renderer.hpp"
#include "games/lintaro/rules/board.hpp"
#include "games/lintaro/rules/color.hpp"
#include "games/lintaro/look.hpp"
#include "tests/harness/harness.hpp"

namespace sextet::lintaro::test {
namespace {

Color spriteColor(GameObject& piece, const char* part) {
    Transform* t = piece.transform().find(part);
    return t ? t->gameObject().getComponent<SpriteRenderer>()->color : Color::clear();
}

// Before: dim arms 2.6:1 on their tile, and lit arms 1.7 to 3.5:1 over dim ones (the grey
// level 2.4, the blue and violet under 2).
TEST(LintaroLook, ArmsAndTilesKeepTheirContrastInEveryLevelColour) {
    sextet::test::Harness h;
    SceneManager::registerScene("LintaroLook", [](Scene&) {});
    ASSERT_TRUE(h.loadScene("LintaroLook"));
    GameObject& piece = instantiate(makePieceTemplate(Cross));
    for (std::string_view hex : kLevelColors) {
        SCOPED_TRACE(std::string(hex));
        const Color level = hexToColor(std::string(hex));
        paintPiece(piece, level);
        lightArms(piece, {true, false, true, false}, false, level);
        const Color tile = spriteColor(piece, "Tile");
        const Color lit = spriteColor(piece, "ArmTop");
        const Color dim = spriteColor(piece, "ArmRight");
        EXPECT_EQ(spriteColor(piece, "ArmBottom"), lit);
        EXPECT_EQ(spriteColor(piece, "Hub"), dim);
        EXPECT_GE(contrastRatio(dim, tile), 3.0f) << "a dim arm on its tile";
        EXPECT_GE(contrastRatio(lit, dim), 3.0f) << "a lit arm beside a dim one";
        EXPECT_GE(contrastRatio(lit, tile), 3.0f) << "a lit arm on its tile";
        EXPECT_GT(lit.r + lit.g + lit.b, dim.r + dim.g + dim.b) << "lit is the lighter";
    }
}

}  // namespace
}  // namespace sextet::lintaro::test
