/*
 * Builds the board's visuals from rounded sprites: a background plate with its empty slots, and
 * the template for the tiles. One cell is one world unit, with rows running down and columns to
 * the right. The plate and slots are plain sprites, while a tile also gets a number, animations, a
 * controller and a mover, wired together within the same object.
 */
#include "games/numora/board_view.hpp"

#include "engine/render/animator.hpp"
#include "engine/render/renderer.hpp"
#include "games/numora/tile_controller.hpp"
#include "games/numora/tile_mover.hpp"

namespace sextet::numora::look {
namespace {
constexpr float kBoardPadding = 0.1f;
constexpr float kBoardCorner = 0.12f;
constexpr float kBornSeconds = 0.14f;
constexpr float kFusionSeconds = 0.14f;
constexpr float kFusionSwell = 0.18f;

SpriteRenderer& roundedSprite(GameObject& go, Vec2 size, float corner, Color c, int order) {
    auto& s = go.addComponent<SpriteRenderer>();
    s.shape = SpriteShape::Rounded;
    s.size = size;
    s.cornerRadius = corner;
    s.color = c;
    s.sortingOrder = order;   // sprites take only the colour of a material: none is needed
    return s;
}
}  // namespace

GameObject& makeBoardBackground(Transform& parent, const std::string& name, int size, float offsetX, int order) {
    GameObject& board = GameObject::create(name, &parent);
    // Slots are placed around the plate's centre. For size 4 `middle` is 1.5: the plate goes to
    // (offsetX + 1.5, -1.5) and slot (0, 0) to (-1.5, 1.5) inside it, which lands on (offsetX, 0).
    const float middle = (static_cast<float>(size) - 1) * 0.5f;
    board.transform().setLocalPosition({offsetX + middle, -middle, 0});
    const float side = static_cast<float>(size) + kBoardPadding;
    roundedSprite(board, {side, side}, kBoardCorner, kBoardColor, order);
    for (int i = 0; i < size; ++i)
        for (int j = 0; j < size; ++j) {
            GameObject& slot = GameObject::create("Slot", &board.transform());
            slot.transform().setLocalPosition({static_cast<float>(j) - middle, middle - static_cast<float>(i), 0});
            // Slots take `order` + 1, so a background uses two orders: with the header's constants
            // the 5x5 one, at 2 and 3, covers the 4x4 one, at 0 and 1.
            roundedSprite(slot, {kTileSize, kTileSize}, kTileCorner, kSlotColor, order + 1);
        }
    return board;
}

Template tileTemplate() {
    return {"Numora/Tile", [](GameObject& root) {
                auto& square = roundedSprite(root, {kTileSize, kTileSize}, kTileCorner, Color::white(), kOrderTile);
                GameObject& number = GameObject::create("Value", &root.transform());
                auto& text = number.addComponent<TextMesh>();
                text.bold = true;
                text.anchor = TextAnchor::MiddleCenter;
                text.alignment = TextAlign::Center;
                text.sortingOrder = kOrderNumber;

                auto& anim = root.addComponent<Animator>();
                anim.addState({"Idle", 1.0f, 0, AnimEffect::None});
                anim.addTriggeredState("born", {"Born", kBornSeconds, 1, AnimEffect::PopIn}, "Idle");
                anim.addTriggeredState("fusion", {"Fusion", kFusionSeconds, 1, AnimEffect::ScalePulse, kFusionSwell},
                                       "Idle");

                // The controller gets this tile's own text, sprite and animator, so it need not
                // look them up.
                auto& controller = root.addComponent<TileController>();
                controller.value = &text;
                controller.tileMesh = &square;
                controller.animator = &anim;
                root.addComponent<TileMover>();
            }};
}

}  // namespace sextet::numora::look
