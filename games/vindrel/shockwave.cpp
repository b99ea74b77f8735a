/*
 * Flashes a tinted full-screen image through an animator and switches the image off once the
 * animation has run out. Play() enables the image and starts the animation from its beginning, and
 * lateUpdate() watches for its end. awake() first fills in whatever was not assigned.
 */
#include "games/vindrel/shockwave.hpp"

#include <cmath>

namespace sextet::vindrel {

std::shared_ptr<Texture> Shockwave::makeVignette(int size) {
    auto tex = Texture::create(size, size, Color::clear());
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2 - 1;
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2 - 1;
            const float r = std::sqrt(u * u + v * v);
            // r is 0 at the centre and 1 at the middle of an edge. At 0.85 the ramp is half-way:
            // (0.85 - 0.55) / 0.6 = 0.5. It ends at 1.15, which only the corners pass.
            tex->setPixel(x, y, Color32(Color(1, 1, 1, Mathf::smoothStep(0, 1, (r - 0.55f) / 0.6f))));
        }
    tex->wrap = TextureWrap::Clamp;
    tex->apply();
    return tex;
}

void Shockwave::awake() {
    if (!Vignette) Vignette = makeVignette();
    if (!m_Image) m_Image = getComponent<ui::Image>();
    if (!Anim) Anim = getComponent<Animator>();
}

void Shockwave::lateUpdate() {
    // A finished wave leaves a transparent full-screen image: it is not drawn at all then.
    if (m_Image && m_Image->enabled() && Anim && Anim->normalizedTime() >= 1) m_Image->setEnabled(false);
}

void Shockwave::Play(const std::string& parameter, const Color& c, Type type) {
    if (!m_Image) return;
    m_Image->setEnabled(true);
    m_Image->color = c;
    const auto& sprite = type == Type::Vignette ? Vignette : Full;
    m_Image->texture = sprite ? sprite->id() : 0;
    if (Anim) Anim->play(parameter, 0, 0);
}

}  // namespace sextet::vindrel
