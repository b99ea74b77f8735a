#pragma once
// The widget system: pointer dispatch at the start of the frame, drawing after lateUpdate.
// Created by the first enabled Canvas; lives as long as the engine.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/detail/layout.hpp"
#include "engine/ui/detail/parts.hpp"

namespace sextet::ui {
class Canvas;
class Graphic;
class Selectable;
}

namespace sextet::ui::detail {

class UiSystem final : public System {
public:
    UiSystem();
    ~UiSystem() override;
    static UiSystem* current();   // the running engine's widget system, or null

    // One phase for both hooks: frameStart runs after input is sampled, so clicks see this
    // frame's pointer before fixedUpdate and update; render draws after the scene and before
    // the backend presents the 2D queue.
    int order() const override { return SystemPhase::kWidgets; }
    void frameStart() override;
    void render() override;
    void sceneWillUnload(Scene&) override;

    void addCanvas(Canvas& c);
    void removeCanvas(Canvas& c);

    GameObject* selected() const { return selected_.get(); }
    void setSelected(GameObject* go) { selected_ = go; }
    // The topmost raycast target at a point, with the layout as it stands now.
    GameObject* raycast(Vec2 point);

private:
    struct Target {
        GameObject* object;
        Rect rect;
    };
    enum class Pass { Hit, Draw };

    using HierarchyKey = std::array<std::uint64_t, 24>;
    struct KeyedCanvas {
        HierarchyKey key;
        Canvas* canvas;
    };
    static HierarchyKey hierarchyKey(const GameObject& go);
    const std::vector<Canvas*>& rootCanvases();
    void collectTargets();
    GameObject* topmostAt(Vec2 point) const;
    void visit(GameObject& go, const Frame& frame, float alpha, bool blocks, Pass pass, int layer, float dt);
    void visitChildren(GameObject& go, const Frame& frame, float alpha, bool blocks, Pass pass, int layer, float dt);

    void beginPress(Vec2 p);
    void endPress(Vec2 p);
    void cancelPress();
    void trackPress(Vec2 p);
    void updateHover(Vec2 p);

    Registry<Canvas> canvases_;       // enabled canvases
    std::vector<Target> targets_;     // raycast targets in drawing order (last = topmost)
    std::vector<KeyedCanvas> keyed_;  // rootCanvases() storage, kept between frames
    // Parts of objects without a RectTransform while visiting: each visit is done with them
    // before it goes deeper, so one kept copy serves the whole walk without allocating.
    Parts scratch_;
    std::vector<Canvas*> roots_;
    Ref<Selectable> pressed_;
    Ref<Selectable> hovered_;
    Ref<GameObject> selected_;
    Vec2 lastPointer_{0, 0};
    bool flagMine_ = false;   // Input's pointer-over-widget flag was set by us
};

// The handler of a hit object: the first enabled Selectable on it or above it.
Selectable* handlerFor(GameObject* hit);

}  // namespace sextet::ui::detail
