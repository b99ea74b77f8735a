/*
 * Fills a strip of 32 texels, one texel thick, with a blend of two colours and gives it to the
 * image on the same object. Later changes to the colours or offset show only after another
 * Refresh().
 */
#include "games/vindrel/text_gradient.hpp"

#include "engine/ui/graphic.hpp"
#include "games/vindrel/rules/effect.hpp"

namespace sextet::vindrel {

void TextGradient::Refresh() {
    auto* image = getComponent<ui::Image>();
    if (!image) return;
    constexpr int kSteps = 32;
    const bool vertical = GradientType == Type::Vertical;
    // Made once and then refilled, so GradientType must be set before the first call.
    if (!texture_) {
        texture_ = Texture::create(vertical ? 1 : kSteps, vertical ? kSteps : 1);
        texture_->wrap = TextureWrap::Clamp;
        texture_->mipmaps = false;
    }
    // The cast truncates: an alpha of 0.5 gives 127.
    const std::uint8_t alpha = static_cast<std::uint8_t>(Mathf::clamp01(image->color.a) * 255.0f);
    for (int i = 0; i < kSteps; ++i) {
        const Color32 c = gradientColor(static_cast<float>(i), 0, kSteps - 1, Offset, StartColor, EndColor,
                                        useImageAlpha, alpha);
        texture_->setPixel(vertical ? 0 : i, vertical ? i : 0, c);
    }
    texture_->apply();
    image->texture = texture_->id();
    image->color = Color(1, 1, 1, image->color.a);
}

}  // namespace sextet::vindrel
