/*
 * Keeps RGBA images in CPU memory and paints simple patterns into them. The constructor enters
 * each texture's address in a registry under its id, the destructor takes it out, and find() turns
 * an id back into a shared pointer. Writing pixels one by one and raising the version are separate
 * steps, so a run of setPixel() calls ends with one apply(). Registry and id counter take no lock:
 * textures must not be made, found or destroyed on two threads at once.
 */
#include "engine/render/texture.hpp"

#include <algorithm>
#include <cassert>
#include <unordered_map>

#include "engine/core/log.hpp"

namespace sextet {
namespace {

std::unordered_map<std::uint32_t, Texture*>& registry() {
    static std::unordered_map<std::uint32_t, Texture*> r;
    return r;
}
std::uint32_t nextId = 1;

}  // namespace

// Sizes below 1 become 1, so the buffer holds at least one pixel and the clamps in getPixel() have
// a valid range.
Texture::Texture(int width, int height, const Color& fill)
    : width_(std::max(1, width)), height_(std::max(1, height)), id_(nextId++) {
    Color32 c(fill);
    pixels_.resize(static_cast<std::size_t>(width_) * height_ * 4);
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = c.r;
        pixels_[i + 1] = c.g;
        pixels_[i + 2] = c.b;
        pixels_[i + 3] = c.a;
    }
    registry()[id_] = this;
}

Texture::~Texture() { registry().erase(id_); }

void Texture::setPixel(int x, int y, const Color32& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    auto* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

Color32 Texture::getPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const auto* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Texture::setPixels(std::vector<std::uint8_t> rgba) {
    if (rgba.size() != pixels_.size()) {
        Log::error("texture ", id_, ": ", rgba.size(), " bytes given for a ", width_, "x", height_,
                   " image; pixels unchanged");
        return;
    }
    pixels_ = std::move(rgba);
    ++version_;
}

std::shared_ptr<Texture> Texture::create(int width, int height, const Color& fill) {
    return std::make_shared<Texture>(width, height, fill);
}

// The lock gives null for a texture that no shared pointer owns, such as one on the stack, even
// though it is registered.
std::shared_ptr<Texture> Texture::find(std::uint32_t id) {
    auto it = registry().find(id);
    if (it == registry().end()) return nullptr;
    return it->second->weak_from_this().lock();
}

std::shared_ptr<Texture> Texture::solid(const Color& c) {
    auto t = create(4, 4, c);
    t->mipmaps = false;
    return t;
}

std::shared_ptr<Texture> Texture::stripes(const Color& a, const Color& b, int count, bool alongX, int size) {
    auto t = create(size, size, a);
    count = std::max(1, count);
    Color32 ca(a), cb(b);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int along = alongX ? x : y;
            // With size 128 and count 8 a band is 8 pixels wide: 7 * 16 / 128 is 0 (colour a), 8 *
            // 16 / 128 is 1 (colour b).
            bool second = (along * count * 2 / size) % 2 == 1;
            t->setPixel(x, y, second ? cb : ca);
        }
    t->apply();
    return t;
}

std::shared_ptr<Texture> Texture::checker(const Color& a, const Color& b, int cells, int size) {
    auto t = create(size, size, a);
    cells = std::max(1, cells);
    Color32 ca(a), cb(b);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            bool odd = ((x * cells / size) + (y * cells / size)) % 2 == 1;
            t->setPixel(x, y, odd ? cb : ca);
        }
    t->apply();
    return t;
}

std::shared_ptr<Texture> Texture::verticalGradient(const Color& bottom, const Color& top, int size) {
    auto t = create(4, size, bottom);
    // Repeat would let bilinear filtering blend the top row with the bottom one at the edges.
    t->wrap = TextureWrap::Clamp;
    for (int y = 0; y < size; ++y) {
        Color32 c(lerp(bottom, top, static_cast<float>(y) / static_cast<float>(std::max(1, size - 1))));
        for (int x = 0; x < 4; ++x) t->setPixel(x, y, c);
    }
    t->apply();
    return t;
}

}  // namespace sextet
