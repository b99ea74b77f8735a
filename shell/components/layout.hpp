#pragma once
// Layout helpers: fitting a panel to the screen's safe area, and the fixed offsets that make
// room for (or reclaim the room of) an advert banner.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/math/math.hpp"

namespace sextet::ui {
class RectTransform;
}

namespace sextet::shell {

// Keeps its own rectangle's anchors on the screen's safe area (notches, rounded corners,
// rotation), refitting on the first frame after the safe area changes.
class SafeArea final : public Component {
public:
    Ref<ui::RectTransform> Panel;
    Rect LastSafeArea{0, 0, 0, 0};

protected:
    void awake() override;
    void update() override;

private:
    void refresh();
};

// Lifts rTransform 110 canvas units, above where a banner would sit.
class TransformUIToBanner final : public Component {
public:
    static constexpr Vec2 kAboveBanner{0, 110};
    Ref<ui::RectTransform> rTransform;

protected:
    void start() override;
};

// Puts rTransform back at (0, 0) when an advert manager runs.
class TransformLayoutBanner final : public Component {
public:
    Ref<ui::RectTransform> rTransform;

    // Whether an advert manager exists; false until the advert module installs its own answer.
    static bool (*advertManagerExists)();

protected:
    void start() override;
};

}  // namespace sextet::shell
