#include "engine/ui/detail/ui_system.hpp"

#include <algorithm>
#include <cstdint>

#include "engine/core/gameobject.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/detail/parts.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectable.hpp"

namespace sextet::ui {
namespace detail {

struct GraphicAccess {
    static void draw(Graphic& g, const DrawContext& ctx) { g.draw(ctx); }
};

namespace {

UiSystem* running = nullptr;

template <class T> bool live(const T* c) { return c->enabled() && !c->isDestroying(); }

Vec2 planarScale(const GameObject& go) {
    const Vec3& s = go.transform().localScale();
    return {s.x, s.y};
}

}  // namespace

// Position of an object in the hierarchy, comparable across trees: the root's creation order,
// then sibling indices down to the object (deeper than the key holds compares as equal).
UiSystem::HierarchyKey UiSystem::hierarchyKey(const GameObject& go) {
    HierarchyKey key{};
    std::size_t depth = 0;
    for (const Transform* t = &go.transform(); t->parent(); t = t->parent()) ++depth;
    const Transform* t = &go.transform();
    for (std::size_t level = depth; t; t = t->parent(), --level) {
        if (level >= key.size()) continue;
        key[level] = t->parent() ? static_cast<std::uint64_t>(t->siblingIndex()) : t->gameObject().instanceId();
    }
    return key;
}

Selectable* handlerFor(GameObject* hit) {
    static Parts scratch;   // kept: objects without a RectTransform then cost no allocation
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        for (Selectable* s : partsOf(t->gameObject(), scratch).selectables)
            if (live(s)) return s;
    return nullptr;
}

UiSystem::UiSystem() { running = this; }
UiSystem::~UiSystem() {
    if (running == this) running = nullptr;
}
UiSystem* UiSystem::current() { return running; }

void UiSystem::addCanvas(Canvas& c) { canvases_.add(c, c.enabledSlot_); }

void UiSystem::removeCanvas(Canvas& c) { canvases_.remove(c.enabledSlot_); }

// Rebuilt every frame into kept storage: canvases and their order may change at any time.
const std::vector<Canvas*>& UiSystem::rootCanvases() {
    static Parts scratch;   // kept: objects without a RectTransform then cost no allocation
    keyed_.clear();
    for (std::size_t i = 0; i < canvases_.size(); ++i) {
        Canvas* c = &canvases_[i];
        bool nested = false;
        for (Transform* t = c->transform().parent(); t && !nested; t = t->parent())
            if (Canvas* above = partsOf(t->gameObject(), scratch).canvas) nested = live(above);
        if (!nested && c->isActiveAndEnabled()) keyed_.push_back({hierarchyKey(c->gameObject()), c});
    }
    // Insertion sort: stable, allocation-free, and the list is short and mostly in order.
    auto before = [](const KeyedCanvas& a, const KeyedCanvas& b) {
        if (a.canvas->sortingOrder != b.canvas->sortingOrder) return a.canvas->sortingOrder < b.canvas->sortingOrder;
        return a.key < b.key;
    };
    for (std::size_t i = 1; i < keyed_.size(); ++i)
        for (std::size_t j = i; j > 0 && before(keyed_[j], keyed_[j - 1]); --j) std::swap(keyed_[j], keyed_[j - 1]);
    roots_.clear();
    for (const auto& k : keyed_) roots_.push_back(k.canvas);
    return roots_;
}

void UiSystem::visit(GameObject& go, const Frame& frame, float alpha, bool blocks, Pass pass, int layer, float dt) {
    const Parts& parts = partsOf(go, scratch_);
    for (CanvasGroup* g : parts.groups) {
        if (!live(g)) continue;
        alpha *= Mathf::clamp01(g->alpha);
        blocks = blocks && g->blocksRaycasts;
    }
    // An invisible subtree still takes the pointer, as long as its groups block raycasts.
    if (pass == Pass::Draw && alpha <= 0) return;
    for (Graphic* g : parts.graphics) {
        if (!live(g)) continue;
        if (pass == Pass::Draw) {
            GraphicAccess::draw(*g, DrawContext{frame.rect, frame.scale, alpha, layer});
        } else if (blocks && g->raycastTarget) {
            targets_.push_back({&go, frame.rect});
        }
    }
    visitChildren(go, frame, alpha, blocks, pass, layer, dt);
}

void UiSystem::visitChildren(GameObject& go, const Frame& frame, float alpha, bool blocks, Pass pass, int layer,
                             float dt) {
    for (Transform* child : go.transform().children()) {
        GameObject& c = child->gameObject();
        if (!c.activeInHierarchy() || c.isDestroying()) continue;
        const Parts& parts = partsOf(c, scratch_);
        Vec2 k = planarScale(c);
        if (pass == Pass::Draw) {
            // The press scale is only drawn; hit-testing keeps the laid-out rectangle.
            bool first = true;
            for (Selectable* s : parts.selectables) {
                if (!live(s)) continue;
                s->updateTransition(dt);
                if (first) k *= s->visualScale_;
                first = false;
            }
        }
        visit(c, childFrame(frame, parts.rect, k), alpha, blocks, pass, layer, dt);
    }
}

void UiSystem::collectTargets() {
    targets_.clear();
    // By index: a widget may ask for a raycast while we visit, which rebuilds the list.
    const auto& roots = rootCanvases();
    for (std::size_t i = 0; i < roots.size(); ++i)
        visit(roots[i]->gameObject(), screenFrame(roots[i]), 1.0f, true, Pass::Hit, roots[i]->sortingOrder, 0.0f);
}

GameObject* UiSystem::topmostAt(Vec2 point) const {
    for (auto it = targets_.rbegin(); it != targets_.rend(); ++it)
        if (it->rect.contains(point)) return it->object;
    return nullptr;
}

GameObject* UiSystem::raycast(Vec2 point) {
    collectTargets();
    return topmostAt(point);
}

void UiSystem::frameStart() {
    // Input clears the flag once a press is over; forget that it was ours.
    if (!Input::pointerOverWidget()) flagMine_ = false;
    collectTargets();
    const Vec2 p = Input::mousePosition();
    const bool down = Input::getMouseButtonDown(0);
    const bool up = Input::getMouseButtonUp(0);
    const bool held = Input::getMouseButton(0);

    if (pressed_ && !pressed_->isActiveAndEnabled()) pressed_ = nullptr;
    if (down) beginPress(p);
    else if (pressed_ && (held || up) && p != lastPointer_) trackPress(p);
    if (up) endPress(p);
    else if (!held) cancelPress();
    updateHover(p);
    lastPointer_ = p;
}

void UiSystem::beginPress(Vec2 p) {
    cancelPress();
    // Someone above the widgets (an advert or leaderboard overlay) took this press first: the
    // flag starts clear at every press, so a set one is theirs, never left from our last press.
    if (Input::pointerOverWidget()) {
        flagMine_ = false;
        return;
    }
    GameObject* hit = topmostAt(p);
    Input::setPointerOverWidget(hit != nullptr);
    flagMine_ = hit != nullptr;
    Selectable* s = handlerFor(hit);
    if (!s) {
        selected_ = nullptr;   // a press on empty space or a plain panel drops the selection
        return;
    }
    if (!s->isInteractable()) return;   // a locked widget still swallows the press
    pressed_ = s;
    s->pointerDown(p);
}

void UiSystem::trackPress(Vec2 p) {
    Selectable* s = pressed_.get();
    s->pointerInside_ = handlerFor(topmostAt(p)) == s;
    s->pointerDrag(p);
}

void UiSystem::endPress(Vec2 p) {
    Selectable* s = pressed_.get();
    pressed_ = nullptr;
    if (!s) return;
    const bool inside = handlerFor(topmostAt(p)) == s;
    s->pointerUp(p);
    if (inside && s->isInteractable()) s->pointerClick();
}

// The press ended without a release we saw (input was reset, the widget went away).
void UiSystem::cancelPress() {
    Selectable* s = pressed_.get();
    pressed_ = nullptr;
    if (s) s->pointerUp(s->rectTransform().screenCenter());
}

void UiSystem::updateHover(Vec2 p) {
    Selectable* h = nullptr;
    const bool overlay = Input::pointerOverWidget() && !flagMine_;
    if (!Input::getMouseButton(0) && !overlay) {
        h = handlerFor(topmostAt(p));
        if (h && !h->isInteractable()) h = nullptr;
    }
    Selectable* old = hovered_.get();
    if (old == h) return;
    if (old) old->hovered_ = false;
    hovered_ = h;
    if (h) h->hovered_ = true;
}

void UiSystem::render() {
    const float dt = Time::unscaledDeltaTime();
    const auto& roots = rootCanvases();
    for (std::size_t i = 0; i < roots.size(); ++i) {
        Canvas* c = roots[i];
        GameObject& go = c->gameObject();
        Draw2D::beginGroup(static_cast<std::uint32_t>(go.instanceId()));
        static Parts scratch;   // kept: objects without a RectTransform then cost no allocation
        for (Selectable* s : partsOf(go, scratch).selectables)
            if (live(s)) s->updateTransition(dt);
        visit(go, screenFrame(c), 1.0f, true, Pass::Draw, c->sortingOrder, dt);
    }
    Draw2D::beginGroup(0);
}

void UiSystem::sceneWillUnload(Scene&) {
    pressed_ = nullptr;
    hovered_ = nullptr;
    selected_ = nullptr;
    targets_.clear();
}

}  // namespace detail

GameObject* EventSystem::currentSelectedGameObject() {
    const detail::UiSystem* s = detail::UiSystem::current();
    return s ? s->selected() : nullptr;
}

void EventSystem::setSelectedGameObject(GameObject* go) {
    if (!Engine::exists()) return;
    Engine::get().system<detail::UiSystem>().setSelected(go);
}

GameObject* EventSystem::raycast(Vec2 screenPoint) {
    detail::UiSystem* s = detail::UiSystem::current();
    return s ? s->raycast(screenPoint) : nullptr;
}

}  // namespace sextet::ui
