#pragma once
// The widget components of one object, found with one scan of its components and kept on its
// RectTransform until they change. Layout, hit-testing and drawing visit every widget every
// frame; this keeps them from type-testing every component each time.
#include <cstdint>
#include <vector>

namespace sextet {
class GameObject;
}

namespace sextet::ui {
class Canvas;
class CanvasGroup;
class Graphic;
class RectTransform;
class Selectable;
}

namespace sextet::ui::detail {

struct Parts {
    std::vector<std::uint64_t> ids;   // instance ids of all the object's components, in order
    RectTransform* rect = nullptr;
    Canvas* canvas = nullptr;
    std::vector<Graphic*> graphics;
    std::vector<Selectable*> selectables;
    std::vector<CanvasGroup*> groups;
};

// The object's parts; for an object without a RectTransform they are built into `scratch`.
// Entries may be disabled or being destroyed: callers check enabled() and isDestroying().
const Parts& partsOf(const GameObject& go, Parts& scratch);

// Whether any enabled CanvasGroup on the object or above it forbids interaction.
bool groupsForbidInteraction(const GameObject& go);

}  // namespace sextet::ui::detail
