// The lists that let the frame touch only the components that need it: one per frame hook,
// one per component class (for lookups by type) and the components awaiting start().
#include <algorithm>

#include "engine/core/detail/engine_internals.hpp"

namespace sextet {

void Engine::Internals::markEnabled(Component& c) {
    CoreAccess::enableCalled(c) = true;
    for (int h = 0; h < kFrameHookCount; ++h) {
        auto hook = static_cast<FrameHook>(h);
        if (CoreAccess::overrides(c, hook)) hooks[h].add(c, CoreAccess::hookSlot(c, hook));
    }
    if (auto* list = CoreAccess::typeList(c)) list->add(c, CoreAccess::typeSlot(c));
    if (auto* list = CoreAccess::moduleList(c)) list->add(c, CoreAccess::moduleSlot(c));
    queueStart(c);
}

void Engine::Internals::markDisabled(Component& c) {
    CoreAccess::enableCalled(c) = false;
    for (int h = 0; h < kFrameHookCount; ++h) hooks[h].remove(CoreAccess::hookSlot(c, static_cast<FrameHook>(h)));
    if (auto* list = CoreAccess::typeList(c)) list->remove(CoreAccess::typeSlot(c));
    if (auto* list = CoreAccess::moduleList(c)) list->remove(CoreAccess::moduleSlot(c));
    unqueueStart(c);
}

void Engine::Internals::forget(Component& c) {
    markDisabled(c);
    expectLists(c, -1);
    Engine::get().components_.expect(-1);
    CoreAccess::typeList(c) = nullptr;
}

// A new component may join every list it can belong to, and the queues of a frame may hold
// every live component: their room is made now, while objects are being made.
void Engine::Internals::expect(Component& c, std::size_t liveComponents) {
    expectLists(c, 1);
    reserveRoom(pendingStart, liveComponents);
    reserveRoom(hookless, liveComponents);
    // A component or its object is queued for destruction once.
    reserveRoom(destroyQueue, liveComponents);
    reserveRoom(destroyBatch, liveComponents);
    reserveRoom(destroyObjects, liveComponents);
    reserveRoom(dueDestroys, liveComponents);
    delayedDestroy.reserve(liveComponents);
}

void Engine::Internals::expectLists(Component& c, int more) {
    for (auto& list : hooks) list.expect(more);
    if (auto* list = CoreAccess::typeList(c)) list->expect(more);
    if (auto* list = CoreAccess::moduleList(c)) list->expect(more);
}

void Engine::Internals::queueStart(Component& c) {
    auto& slot = CoreAccess::startSlot(c);
    if (CoreAccess::started(c) || slot >= 0) return;
    slot = static_cast<std::int32_t>(pendingStart.size());
    pendingStart.push_back(&c);
}

void Engine::Internals::unqueueStart(Component& c) {
    auto& slot = CoreAccess::startSlot(c);
    if (slot < 0) return;
    pendingStart[static_cast<std::size_t>(slot)] = nullptr;
    slot = -1;
}

void Engine::Internals::compactStarts() {
    std::erase(pendingStart, nullptr);
    // Enabling order can differ from creation order (an awake() that creates objects enables
    // them before its own component); start() follows creation, as it always has.
    auto byCreation = [](const Component* a, const Component* b) { return a->instanceId() < b->instanceId(); };
    if (!std::is_sorted(pendingStart.begin(), pendingStart.end(), byCreation))
        std::sort(pendingStart.begin(), pendingStart.end(), byCreation);
    for (std::size_t i = 0; i < pendingStart.size(); ++i)
        CoreAccess::startSlot(*pendingStart[i]) = static_cast<std::int32_t>(i);
}

Registry<Component>& Scene::componentsOfType(std::type_index type) {
    auto [it, added] = typeLookup_.try_emplace(type, nullptr);
    if (added) {
        byType_.push_back(std::make_unique<Registry<Component>>());
        it->second = byType_.back().get();
    }
    return *it->second;
}

}  // namespace sextet
