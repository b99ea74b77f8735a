#pragma once
// The root of a screen-space widget tree, and groups that fade or lock a subtree.
#include "engine/core/component.hpp"
#include "engine/math/math.hpp"

namespace sextet::ui {

namespace detail {
class UiSystem;
}

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

// Covers the whole window. Layouts are authored in canvas units for referenceResolution;
// the scaler picks how many pixels a unit takes on the current screen.
class Canvas final : public Component {
public:
    // Higher canvases draw (and take the pointer) above lower ones; it is also the 2D draw
    // layer, so keep it below the overlays' 1000.
    int sortingOrder = 0;
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080, 1920};
    // Expand keeps the whole reference area visible on any aspect ratio; MatchWidthOrHeight
    // blends (logarithmically) between fitting the width (0) and the height (1).
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    float matchWidthOrHeight = 0.5f;
    float constantScaleFactor = 1.0f;   // ConstantPixelSize

    // Pixels per canvas unit at the current screen size.
    float scale() const;
    // The canvas size in canvas units (the screen divided by scale()).
    Vec2 size() const;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class detail::UiSystem;
    RegistrySlot enabledSlot_;   // place among the ui system's enabled canvases
};

// Fades and locks everything below it (itself included). Nested groups multiply alpha, and
// any group that forbids interaction or raycasts forbids it for the whole subtree.
class CanvasGroup final : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace sextet::ui
