#pragma once
// A renderer whose colour drifts towards one picked at random from a list every few seconds.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/render/renderer.hpp"

namespace sextet::vindrel {

class ColorChanger final : public Component {
public:
    std::vector<Color> ColorArray;
    bool StartInAwake = true;
    float Lerp = 5;
    float ColorRate = 3;
    Color TargetColor = Color::white();
    Ref<MeshRenderer> m_MeshRender;

protected:
    void onEnable() override;
    void lateUpdate() override;

private:
    Routine pick();
    bool picking_ = false;
};

}  // namespace sextet::vindrel
