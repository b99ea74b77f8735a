#include "engine/render/render_system.hpp"

#include <algorithm>

#include "engine/render/detail/draw_list.hpp"
#include "engine/render/detail/gl_backend.hpp"
#include "engine/render/light.hpp"
#include "engine/render/renderer.hpp"

namespace sextet {
namespace detail {
namespace {
// A plain pointer that owns nothing, so whoever sets it must clear it before the backend is
// destroyed.
Backend* backend = nullptr;
}

Backend* activeBackend() { return backend; }
std::unique_ptr<Backend> createGLBackend() { return GLBackend::create(); }
void setActiveBackend(Backend* b) { backend = b; }

Registry<Component>& rendererList() {
    static Registry<Component> list;
    return list;
}

Registry<Component>& lightList() {
    static Registry<Component> list;
    return list;
}

namespace {
// The renderers in creation order, rebuilt only on frames where the list changed.
const std::vector<const Renderer*>& renderersInOrder() {
    static std::vector<const Renderer*> ordered;
    static std::uint64_t builtFor = ~std::uint64_t{0};
    const auto& list = rendererList();
    if (builtFor == list.version()) return ordered;
    builtFor = list.version();
    ordered.clear();
    // The list has room for every renderer made (not only the enabled ones), so this one
    // grows as renderers are made, not as pooled ones are shown.
    if (ordered.capacity() < list.capacity()) ordered.reserve(list.capacity());
    for (std::size_t i = 0; i < list.size(); ++i) ordered.push_back(static_cast<const Renderer*>(&list[i]));
    std::sort(ordered.begin(), ordered.end(),
              [](const Renderer* a, const Renderer* b) { return a->instanceId() < b->instanceId(); });
    return ordered;
}
}  // namespace

void collectRenderers(DrawList& list) {
    for (const Renderer* r : renderersInOrder())
        if (r->isActiveAndEnabled()) r->submit(list);
}

const Light* sceneLight() {
    const Light* first = nullptr;
    const auto& list = lightList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto* light = static_cast<const Light*>(&list[i]);
        // Finds the lowest instance id in one pass, so no sorted copy is needed for lights.
        if (light->isActiveAndEnabled() && (!first || light->instanceId() < first->instanceId())) first = light;
    }
    return first;
}

}  // namespace detail

RenderStats& RenderStats::last() {
    static RenderStats stats;
    return stats;
}

void RenderSystem::render() {
    if (auto* b = detail::activeBackend()) b->renderScene();
}

void RenderSystem::sceneWillUnload(Scene&) { RenderSettings::reset(); }

// Draw2D adds a present system when a frame's first command finds the queue empty; commands
// left behind by an engine that is gone would keep a later engine from ever getting one.
PresentSystem::~PresentSystem() { Draw2D::discard(); }

void PresentSystem::frameStart() {
    if (!detail::activeBackend()) Draw2D::discard();
}

void PresentSystem::render() {
    if (auto* b = detail::activeBackend()) {
        b->present2D(Draw2D::frame());
        // Clearing comes after present2D, which reads the queued commands. Without a backend the
        // queue is left for frameStart() to drop.
        Draw2D::discard();
    }
}

void installRender(Engine& engine) {
    engine.system<RenderSystem>();
    engine.system<PresentSystem>();
}

void ensurePresentSystem(Engine& engine) {
    // Looking first makes repeated calls harmless once the system exists.
    if (!engine.findSystem<PresentSystem>()) engine.system<PresentSystem>();
}

}  // namespace sextet
