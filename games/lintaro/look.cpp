#include "games/lintaro/look.hpp"

#include <string>

#include "engine/physics3d/physics3d.hpp"
#include "engine/render/renderer.hpp"
#include "games/lintaro/rules/board.hpp"
#include "games/lintaro/piece.hpp"

namespace sextet::lintaro {
namespace {
// Local units: a piece fills one grid cell, with a thin gap between tiles.
constexpr float kTileSize = 0.94f;
constexpr float kArmWidth = 0.2f;
constexpr float kHubSize = 0.36f;
constexpr Color kUnlitArm{0.85f, 0.87f, 0.95f, 1};
constexpr float kGlowSize = 0.12f;
constexpr float kLift = 0.35f;       // toward white, at least: the arm reads as lit, not as paint
constexpr float kLiftStep = 0.05f;
constexpr const char* kArmName[4] = {"ArmTop", "ArmRight", "ArmBottom", "ArmLeft"};
// The cursor's bars straddle the gap between tiles, so the selected tile keeps its arms in view.
constexpr float kCursorReach = 0.55f;      // from the cell centre to the outer edge of a bar
constexpr float kCursorBar = 0.1f;
constexpr int kCursorOrder = 3;            // over tiles, arms and hubs

void light(Transform* part, bool lit, const Color& levelColor) {
    if (!part) return;
    GameObject& go = part->gameObject();
    if (auto* sprite = go.getComponent<SpriteRenderer>()) sprite->color = lit ? litArmColor(levelColor) : kDimArm;
    if (auto* glow = go.getComponent<SpriteGlow>()) glow->setEnabled(lit);
}

void addSprite(GameObject& root, const std::string& name, Vec3 position, Vec2 size, SpriteShape shape,
               Color color, int order, bool glow) {
    GameObject& go = GameObject::create(name, &root.transform());
    go.transform().setLocalPosition(position);
    auto& sprite = go.addComponent<SpriteRenderer>();
    sprite.size = size;
    sprite.shape = shape;
    sprite.color = color;
    sprite.sortingOrder = order;
    sprite.cornerRadius = 0.16f;
    if (glow) {
        auto& g = go.addComponent<SpriteGlow>();
        g.glowSize = kGlowSize;
    }
}

void buildPiece(GameObject& root, int type) {
    root.setTag("Pieces");
    auto& piece = root.addComponent<Piece>();
    piece.values = templateValues(type);
    auto& box = root.addComponent<BoxCollider>();
    box.size = Vec3(1, 1, 0.2f);

    addSprite(root, "Tile", {0, 0, 0}, {kTileSize, kTileSize}, SpriteShape::Rounded, kTileColor, 0, false);
    // Arms run from the centre to the edge of the cell, so facing arms of neighbours meet.
    const Vec3 armCentre[4] = {{0, 0.25f, 0}, {0.25f, 0, 0}, {0, -0.25f, 0}, {-0.25f, 0, 0}};
    for (int side = 0; side < 4; ++side) {
        if (piece.values[static_cast<size_t>(side)] == 0) continue;
        const Vec2 size = side % 2 == 0 ? Vec2(kArmWidth, 0.5f) : Vec2(0.5f, kArmWidth);
        addSprite(root, kArmName[side], armCentre[side], size, SpriteShape::Square, kUnlitArm, 1, true);
    }
    if (type != Blank) addSprite(root, "Hub", {0, 0, 0}, {kHubSize, kHubSize}, SpriteShape::Circle, kUnlitArm, 2, true);
}
}  // namespace

Color litArmColor(const Color& levelColor) {
    const Color opaque(levelColor.r, levelColor.g, levelColor.b, 1);
    float t = kLift;
    // Dark colours (the deep blue and violet) lift furthest; white always passes.
    while (t < 1 && contrastRatio(lerp(opaque, Color::white(), t), kDimArm) < kArmContrast) t += kLiftStep;
    return lerp(opaque, Color::white(), t);
}

Template makePieceTemplate(int type) {
    return {"Lintaro/Piece_" + std::to_string(type), [type](GameObject& root) { buildPiece(root, type); }};
}

void paintPiece(GameObject& piece, const Color& levelColor) {
    // Arms take the level colour lifted toward white, so they read on the dark tile; the glow
    // keeps the colour itself, with its own alpha.
    const Color lit = litArmColor(levelColor);
    piece.forEachComponentInChildren<SpriteGlow>([&](SpriteGlow& glow) {
        glow.glowColor = levelColor;
        if (auto* sprite = glow.getComponent<SpriteRenderer>()) sprite->color = lit;
    }, true);
}

GameObject& makeCursorFrame() {
    GameObject& root = GameObject::create("Cursor");
    const float mid = kCursorReach - kCursorBar / 2, span = 2 * kCursorReach;
    const Vec3 centre[4] = {{0, mid, 0}, {mid, 0, 0}, {0, -mid, 0}, {-mid, 0, 0}};
    for (int side = 0; side < 4; ++side) {
        const Vec2 size = side % 2 == 0 ? Vec2(span, kCursorBar) : Vec2(kCursorBar, span);
        addSprite(root, std::string("Bar") + (kArmName[side] + 3), centre[side], size, SpriteShape::Square,
                  Color::white(), kCursorOrder, true);
    }
    root.setActive(false);
    return root;
}

void lightArms(GameObject& piece, const std::array<bool, 4>& litByTemplateSide, bool hubLit, const Color& levelColor) {
    for (int side = 0; side < 4; ++side)
        light(piece.transform().find(kArmName[side]), litByTemplateSide[static_cast<size_t>(side)], levelColor);
    light(piece.transform().find("Hub"), hubLit, levelColor);
}

}  // namespace sextet::lintaro
