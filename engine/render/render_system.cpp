#include "engine/render/render_system.hpp"

#include "engine/render/detail/draw_list.hpp"
#include "engine/render/light.hpp"
#include "engine/render/renderer.hpp"

namespace sextet {
namespace detail {
namespace {
Backend* backend = nullptr;
}

Backend* activeBackend() { return backend; }
void setActiveBackend(Backend* b) { backend = b; }

void collectRenderers(DrawList& list) {
    for (Component* c : Engine::get().components()) {
        auto* r = dynamic_cast<Renderer*>(c);
        if (r && r->isActiveAndEnabled()) r->submit(list);
    }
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

void PresentSystem::frameStart() {
    if (!detail::activeBackend()) Draw2D::discard();
}

void PresentSystem::render() {
    if (auto* b = detail::activeBackend()) b->present2D(Draw2D::take());
}

void installRender(Engine& engine) {
    engine.system<RenderSystem>();
    engine.system<PresentSystem>();
}

void ensurePresentSystem(Engine& engine) {
    if (!engine.findSystem<PresentSystem>()) engine.system<PresentSystem>();
}

}  // namespace sextet
