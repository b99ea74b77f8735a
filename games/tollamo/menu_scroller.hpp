#pragma once
// Drags the upgrade menu sideways under the finger: only a press in the bottom third of the
// screen that moves past a small threshold scrolls; a release glides on with the drag's momentum, and the
// menu springs back when pulled past an end. Left and Right step one button on a keyboard,
// and a card chosen by key is scrolled into view.
#include "engine/core/core.hpp"
#include "engine/ui/ui.hpp"

namespace sextet::tollamo {

class MenuScroller final : public Component {
public:
    static constexpr float kMomentumGain = 50;
    static constexpr float kFlingDistance = 150;
    static constexpr float kSpringInside = 10;

    float maxXPosition = -500;   // leftmost anchored x (the menu's width past the screen)
    bool holding = false;
    float yPositionScroll = 0;
    float yScreen = 0, xScreen = 0;
    float yPositionPercentageToScroll = 33;
    float xDragPercentageToStartScroll = 2;
    float ElasticOffset = 100;
    Ref<ui::RectTransform> rectTransform;
    Vec3 currentMagnitudeVector{0, 0, 0};
    float currentMagnitude = 0;
    static MenuScroller* current;
    bool swiping = false;
    float minXPosition = 0;      // rightmost anchored x: where the menu starts
    bool isElasticScroll = true;
    bool outOfBounds = false;
    float keyStep = 310;         // canvas units per arrow key (a button and its spacing)

    // Pixels the pointer moves before a press becomes a drag.
    float dragThreshold() const { return xScreen / 100 * xDragPercentageToStartScroll; }

    void CheckScroll();
    void CheckElasticOffset();
    // Scrolls just enough (this frame, after the arrow keys) that the row's span from `left`
    // to `right`, in the row's own units, lies inside the view.
    void show(float left, float right) {
        showLeft_ = left;
        showRight_ = right;
        pendingShow_ = true;
    }

protected:
    void start() override;
    void onEnable() override { current = this; }
    void onDisable() override;
    void update() override;

private:
    Routine holdingCheckRoutine();
    Routine continueScrollRelease();
    void checkKeys();
    void applyShow();
    bool pendingShow_ = false;
    float showLeft_ = 0, showRight_ = 0;
    float anchoredX() const { return rectTransform ? rectTransform->anchoredPosition.x : 0; }
    // The row's units in one screen pixel: a drag moves the row as far as the finger went.
    float unitsPerPixel() const;
    void setAnchoredX(float x) {
        if (rectTransform) rectTransform->anchoredPosition.x = x;
    }
};

}  // namespace sextet::tollamo
