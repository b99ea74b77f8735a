#pragma once
// Surface description shared by reference between renderers: named colours ("_Color",
// "_RimColor", "_EmissionColor" and any others a game sets), named floats ("_RimPower",
// "_Glossiness"), a main texture with offset and scale, the shading model and blending.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/math.hpp"
#include "engine/render/texture.hpp"

namespace sextet {

enum class Shading { Lit, Unlit };
enum class BlendMode { Opaque, Alpha, Additive };

class Material {
public:
    explicit Material(const Color& color = Color::white(), Shading shading = Shading::Lit);
    static std::shared_ptr<Material> create(const Color& color = Color::white(), Shading shading = Shading::Lit);
    // An independent copy (the renderer's own material).
    std::shared_ptr<Material> clone() const;

    std::string name;
    Shading shading = Shading::Lit;
    BlendMode blend = BlendMode::Opaque;

    const Color& color() const { return color_; }          // "_Color"
    void setColor(const Color& c) { color_ = c; }
    const Color& rimColor() const { return rim_; }         // "_RimColor"
    const Color& emissionColor() const { return emission_; }   // "_EmissionColor"
    Color getColor(std::string_view property) const;       // unknown names read as black
    void setColor(std::string_view property, const Color& c);
    bool hasProperty(std::string_view property) const;

    float rimPower() const { return rimPower_; }
    float glossiness() const { return gloss_; }
    float getFloat(std::string_view property) const;       // unknown names read as 0
    void setFloat(std::string_view property, float v);

    std::shared_ptr<Texture> mainTexture;
    Vec2 mainTextureOffset{0, 0};
    Vec2 mainTextureScale{1, 1};
    // Texture properties by name; "_MainTex" is the main texture.
    void setTextureOffset(std::string_view property, const Vec2& offset);
    Vec2 getTextureOffset(std::string_view property) const;

    bool transparent() const { return blend != BlendMode::Opaque; }

private:
    Color color_{1, 1, 1, 1};
    Color rim_{0.35f, 0.35f, 0.4f, 1};
    Color emission_{0, 0, 0, 1};
    float rimPower_ = 3.0f;
    float gloss_ = 0.35f;
    std::vector<std::pair<std::string, Color>> colors_;   // names beyond the built-in three
    std::vector<std::pair<std::string, float>> floats_;
};

}  // namespace sextet
