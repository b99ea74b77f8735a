#include "engine/picking/picking.hpp"

#include "engine/camera/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/guarded_call.hpp"
#include "engine/input/input.hpp"
#include "engine/physics3d/physics3d.hpp"

namespace sextet {

namespace detail {

// Named (not file-local) because the core lets this class alone deliver presses to the hook.
class PointerPicking final : public System {
public:
    void pointerEvents() override {
        if (!Input::getMouseButtonDown(0) || Input::pointerOverWidget()) return;
        Camera* cam = Camera::main();
        if (!cam) return;
        Physics::syncTransforms();   // objects moved since the last step are where they look
        const Ray ray = cam->screenPointToRay(Input::mousePosition());
        RaycastHit hit;
        if (!Physics::raycast(ray, cam->farClipPlane - cam->nearClipPlane, hit)) return;
        pressed(hit.gameObject());
    }

private:
    // Components added by a callback join at the end of the list and are not called.
    static void pressed(GameObject& go) {
        const auto& comps = go.components();
        const std::size_t n = comps.size();
        for (std::size_t i = 0; i < n && i < comps.size(); ++i) {
            Component& c = *comps[i];
            if (!c.isActiveAndEnabled()) continue;
            guardedCall([&] { ComponentEvents::pointerDown(c); }, "onPointerDown of '", c.name(), "'");
        }
    }
};

}  // namespace detail

void installPointerPicking() { Engine::get().system<detail::PointerPicking>(); }

}  // namespace sextet
