#include "games/vindrel/color_changer.hpp"

#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/render/material.hpp"

namespace sextet::vindrel {

void ColorChanger::onEnable() {
    if (!m_MeshRender) m_MeshRender = getComponent<MeshRenderer>();
    if (StartInAwake && !ColorArray.empty()) startRoutine(pick());
}

Routine ColorChanger::pick() {
    co_await WaitSeconds{1.0f};
    for (;;) {
        TargetColor = ColorArray[static_cast<std::size_t>(Random::range(0, static_cast<int>(ColorArray.size())))];
        picking_ = true;
        co_await WaitSeconds{ColorRate};
    }
}

void ColorChanger::lateUpdate() {
    if (!picking_ || !m_MeshRender) return;
    // Its own copy of the material (made on first use): the other renderers keep their colour.
    Material& m = m_MeshRender->material();
    const Color c = lerp(m.color(), TargetColor, sextet::Time::deltaTime() * Lerp);
    m.setColor("_Color", c);
    m.setColor("_RimColor", c);
}

}  // namespace sextet::vindrel
