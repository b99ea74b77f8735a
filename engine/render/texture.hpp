#pragma once
// RGBA images kept on the CPU; the GL backend uploads them on first use and again after a
// change (version()). Every texture has an id that Draw2D commands may name.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/math.hpp"

namespace sextet {

enum class TextureWrap { Repeat, Clamp };
enum class TextureFilter { Point, Bilinear };

class Texture : public std::enable_shared_from_this<Texture> {
public:
    Texture(int width, int height, const Color& fill = Color::white());
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    std::uint32_t id() const { return id_; }
    std::uint64_t version() const { return version_; }

    // Pixels row by row from the bottom row up, 4 bytes each (RGBA).
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    void setPixel(int x, int y, const Color32& c);
    Color32 getPixel(int x, int y) const;
    void setPixels(std::vector<std::uint8_t> rgba);   // must hold width x height x 4 bytes
    void apply() { ++version_; }                       // after setPixel calls

    TextureWrap wrap = TextureWrap::Repeat;
    TextureFilter filter = TextureFilter::Bilinear;
    bool mipmaps = true;

    // Procedural textures (no image files ship with the games).
    static std::shared_ptr<Texture> solid(const Color& c);
    // `count` stripes of colour a then b across the texture, changing along y, or along x when `alongX`.
    static std::shared_ptr<Texture> stripes(const Color& a, const Color& b, int count = 8,
                                            bool alongX = false, int size = 128);
    static std::shared_ptr<Texture> checker(const Color& a, const Color& b, int cells = 8, int size = 128);
    static std::shared_ptr<Texture> verticalGradient(const Color& bottom, const Color& top, int size = 64);

    static std::shared_ptr<Texture> create(int width, int height, const Color& fill = Color::white());
    // The live texture with that id (held by a shared pointer somewhere), or null; backends
    // resolve Draw2D texture ids through it.
    static std::shared_ptr<Texture> find(std::uint32_t id);

private:
    int width_, height_;
    std::uint32_t id_;
    std::uint64_t version_ = 1;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace sextet
