#pragma once
// A two-colour gradient over an image: the image draws a gradient texture made from the
// vertex rule (vertical or horizontal), tinted white so the colours show as they are.
#include <memory>

#include "engine/core/component.hpp"
#include "engine/math/math.hpp"
#include "engine/render/texture.hpp"

namespace sextet::vindrel {

class TextGradient final : public Component {
public:
    enum class Type { Vertical = 0, Horizontal = 1 };
    Type GradientType = Type::Vertical;
    float Offset = 0;
    Color32 StartColor{255, 255, 255, 255};
    Color32 EndColor{0, 0, 0, 255};
    bool useImageAlpha = false;

    // Rebuilds the texture from the current colours.
    void Refresh();
    const std::shared_ptr<Texture>& texture() const { return texture_; }

protected:
    void onEnable() override { Refresh(); }

private:
    std::shared_ptr<Texture> texture_;
};

}  // namespace sextet::vindrel
