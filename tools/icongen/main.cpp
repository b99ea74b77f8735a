// sextet-icongen OUT.png [SIZE] | OUT.svg: writes the app icon as a PNG (default 256 pixels
// square) or as an SVG document.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include <stb_image_write.h>

#include "app/boot.hpp"
#include "app/icon.hpp"
#include "app/lineup.hpp"

namespace {

int writeSvg(const char* path, const std::vector<sextet::app::Rgb>& tiles) {
    std::ofstream out(path, std::ios::binary);
    out << sextet::app::drawIconSvg(tiles);
    out.close();
    if (!out) {
        std::fprintf(stderr, "sextet-icongen: cannot write %s\n", path);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool svg = argc == 2 && std::string_view(argv[1]).ends_with(".svg");
    if (argc < 2 || argc > 3 || (argc == 3 && std::string_view(argv[1]).ends_with(".svg"))) {
        std::fputs("usage: sextet-icongen OUT.png [SIZE] | OUT.svg\n", stderr);
        return 2;
    }
    char* end = nullptr;
    long size = argc == 3 ? std::strtol(argv[2], &end, 10) : 256;
    if ((argc == 3 && (*end != '\0' || end == argv[2])) || size < 16 || size > 1024) {
        std::fputs("sextet-icongen: SIZE must be a whole number from 16 to 1024\n", stderr);
        return 2;
    }
    // One tile per game, as the games register for the menu.
    sextet::app::registerBuiltinScenes();
    const auto tiles = sextet::app::iconTiles();
    if (svg) return writeSvg(argv[1], tiles);
    const int n = static_cast<int>(size);
    auto pixels = sextet::app::drawIcon(n, tiles);
    if (!stbi_write_png(argv[1], n, n, 4, pixels.data(), n * 4)) {
        std::fprintf(stderr, "sextet-icongen: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
