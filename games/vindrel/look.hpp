#pragma once
// Vindrel's look: the neon colours of the screens, and the palettes a run steps through as it
// levels up, painted on the materials the scene shares.
#include <memory>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/math/math.hpp"
#include "engine/render/material.hpp"
#include "engine/ui/graphic.hpp"
#include "games/common/scene_singleton.hpp"

namespace sextet::vindrel {

// The fixed colours of the screens and the menu preview.
namespace palette {
inline constexpr Color background{0.012f, 0.006f, 0.035f, 1};
inline constexpr Color ink{0.93f, 0.97f, 1.0f, 1};
inline constexpr Color cyan{0.20f, 0.95f, 1.0f, 1};
inline constexpr Color magenta{1.0f, 0.22f, 0.78f, 1};
inline constexpr Color gold{1.0f, 0.84f, 0.22f, 1};
inline constexpr Color panel{0.05f, 0.04f, 0.12f, 1.0f};
}  // namespace palette

// Paints a palette on the shared materials and the level widgets: the level-ups step through them.
class Stylish final : public SceneSingleton<Stylish, SingletonRule::FoundOnFirstUse> {
public:
    struct Palette {
        Color PlayerColor, PlayerRimColor;
        Color WallHorizontal, WallHorizontalRim;
        Color WallVertical, WallVerticalRim;
        Color Obstacles;
        Color ItemColor;
        Color LevelText;
        Color FillImageColor, FillImageColorBottom;
    };
    std::vector<Palette> Palettes;
    bool ApplyNewStyles = true;
    std::shared_ptr<Material> WallHorizontalMat, WallVerticalMat, ObstaclesMat, PlayerMat, ItemMat;
    std::shared_ptr<Material> ObstacleEdgesMat;   // painted a bright form of the obstacles' colour
    std::shared_ptr<Material> PlayerEdgesMat;     // painted the player's rim colour
    Ref<ui::Text> LevelText;
    Ref<ui::Image> FillImage, FillImageBack;
    int SetID = 0;
    int applied = -1;   // the palette index last applied

    // Past the last palette the list starts over, so every level count has one.
    void ChangeStyle(int id);
    void Set() { ChangeStyle(SetID); }
};

}  // namespace sextet::vindrel
