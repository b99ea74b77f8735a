/*
 * Paints one palette over the materials and level widgets the scene shares, so everything drawn
 * with them changes together. Unset materials and widgets are skipped.
 */
#include "games/vindrel/look.hpp"

#include "games/vindrel/rules/effect.hpp"
#include "games/vindrel/text_gradient.hpp"

namespace sextet::vindrel {

namespace {
void paint(const std::shared_ptr<Material>& m, const Color& color, const Color& rim) {
    if (!m) return;
    m->setColor("_Color", color);
    m->setColor("_RimColor", rim);
}
}  // namespace

void Stylish::ChangeStyle(int id) {
    if (!ApplyNewStyles || Palettes.empty()) return;
    // Kept in applied as the wrapped index, not the id passed in.
    applied = paletteIndex(id, static_cast<int>(Palettes.size()));
    const Palette& p = Palettes[static_cast<std::size_t>(applied)];
    paint(PlayerMat, p.PlayerColor, p.PlayerRimColor);
    if (PlayerEdgesMat) PlayerEdgesMat->setColor("_Color", p.PlayerRimColor);
    paint(WallHorizontalMat, p.WallHorizontal, p.WallHorizontalRim);
    paint(WallVerticalMat, p.WallVertical, p.WallVerticalRim);
    // A palette holds no rim colour for obstacles, so their own colour serves for both.
    paint(ObstaclesMat, p.Obstacles, p.Obstacles);
    if (ObstacleEdgesMat) ObstacleEdgesMat->setColor("_Color", edgeColor(p.Obstacles));
    if (ItemMat) ItemMat->setColor("_Color", p.ItemColor);
    // Takes only red, green and blue from the palette; the text keeps its present opacity.
    if (LevelText) LevelText->color = Color(p.LevelText.r, p.LevelText.g, p.LevelText.b, LevelText->color.a);
    if (FillImage) {
        FillImage->color = p.FillImageColor;
        if (auto* g = FillImage->gameObject().getComponent<TextGradient>()) {
            g->StartColor = Color32(p.FillImageColor);
            g->EndColor = Color32(p.FillImageColorBottom);
            // The gradient gets both new ends before it is refreshed.
            g->Refresh();
        }
    }
    if (FillImageBack) FillImageBack->color = Color(p.FillImageColor.r, p.FillImageColor.g, p.FillImageColor.b,
                                                    FillImageBack->color.a);
}

}  // namespace sextet::vindrel
