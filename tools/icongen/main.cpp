// sextet-icongen OUT.png [SIZE]: writes the app icon as a PNG (default 256 pixels square).
#include <cstdio>
#include <cstdlib>
#include <string>

#include <stb_image_write.h>

#include "app/boot.hpp"
#include "app/icon.hpp"
#include "app/lineup.hpp"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fputs("usage: sextet-icongen OUT.png [SIZE]\n", stderr);
        return 2;
    }
    char* end = nullptr;
    long size = argc == 3 ? std::strtol(argv[2], &end, 10) : 256;
    if ((argc == 3 && (*end != '\0' || end == argv[2])) || size < 16 || size > 1024) {
        std::fputs("sextet-icongen: SIZE must be a whole number from 16 to 1024\n", stderr);
        return 2;
    }
    const int n = static_cast<int>(size);
    // One tile per game, as the games register for the menu.
    sextet::app::registerBuiltinScenes();
    auto pixels = sextet::app::drawIcon(n, sextet::app::iconTiles());
    if (!stbi_write_png(argv[1], n, n, 4, pixels.data(), n * 4)) {
        std::fprintf(stderr, "sextet-icongen: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
