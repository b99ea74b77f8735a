/*
 * Sorts an object's components by widget role and caches the result on its RectTransform. A lookup
 * compares the stored instance ids with the live component list and rebuilds on a difference, so
 * adding or removing components needs no explicit invalidation.
 */
#include "engine/ui/detail/parts.hpp"

#include <typeinfo>

#include "engine/core/component.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectable.hpp"

namespace sextet::ui::detail {

struct PartsAccess {
    static Parts& of(RectTransform& rt) { return *rt.parts_; }
};

namespace {

// Matches the exact type; a class derived from RectTransform would not be found.
RectTransform* findRect(const GameObject& go) {
    for (const auto& c : go.components())
        if (typeid(*c) == typeid(RectTransform)) return static_cast<RectTransform*>(c.get());
    return nullptr;
}

// Compares ids and not addresses, since a new component may occupy the memory of a freed one.
bool current(const Parts& p, const GameObject& go) {
    const auto& comps = go.components();
    if (p.ids.size() != comps.size()) return false;
    for (std::size_t i = 0; i < comps.size(); ++i)
        if (p.ids[i] != comps[i]->instanceId()) return false;
    return true;
}

void rebuild(Parts& p, const GameObject& go, RectTransform* rt) {
    p.ids.clear();
    p.graphics.clear();
    p.selectables.clear();
    p.groups.clear();
    p.rect = rt;
    p.canvas = nullptr;
    for (const auto& owned : go.components()) {
        Component* c = owned.get();
        p.ids.push_back(c->instanceId());
        // A component lands in the first role that matches, and the first Canvas on an object
        // wins.
        if (auto* g = dynamic_cast<Graphic*>(c)) p.graphics.push_back(g);
        else if (auto* s = dynamic_cast<Selectable*>(c)) p.selectables.push_back(s);
        else if (auto* cg = dynamic_cast<CanvasGroup*>(c)) p.groups.push_back(cg);
        else if (auto* cv = dynamic_cast<Canvas*>(c); cv && !p.canvas) p.canvas = cv;
    }
}

}  // namespace

// A result built in scratch lasts only until scratch is used again, so finish with it before
// asking about another object.
const Parts& partsOf(const GameObject& go, Parts& scratch) {
    RectTransform* rt = findRect(go);
    Parts& p = rt ? PartsAccess::of(*rt) : scratch;
    if (!rt || !current(p, go)) rebuild(p, go, rt);
    return p;
}

bool groupsForbidInteraction(const GameObject& go) {
    static Parts scratch;   // kept: objects without a RectTransform then cost no allocation
    for (const Transform* t = &go.transform(); t; t = t->parent())
        for (const CanvasGroup* g : partsOf(t->gameObject(), scratch).groups)
            if (g->enabled() && !g->isDestroying() && !g->interactable) return true;
    return false;
}

}  // namespace sextet::ui::detail
