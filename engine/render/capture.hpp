#pragma once
// Screen capture and PNG encoding. The window's picture is complete once the frame has been
// drawn, so capture from an end-of-frame routine (or after Engine::frame()). Without a window
// the capture is a black image of the screen's size.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/math.hpp"

namespace sextet {

// 8-bit RGB pixels, row by row from the top row down (the order PNG files use).
struct RgbImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    bool empty() const { return width <= 0 || height <= 0; }
    Color32 at(int x, int y) const;   // y from the top
};

class ScreenCapture {
public:
    static RgbImage capture();
    // Writes the screen as a PNG file (through a temporary file, so a failure never leaves a
    // half-written one). False, with an error line, when it cannot.
    [[nodiscard]] static bool captureToFile(const std::string& path);
};

std::vector<std::uint8_t> encodePng(const RgbImage& image);
std::optional<RgbImage> decodePng(const std::vector<std::uint8_t>& bytes);
[[nodiscard]] bool writePng(const std::string& path, const RgbImage& image);

}  // namespace sextet
