/*
 * Reads the screen into an RGB image and converts such images to and from PNG. captureToFile()
 * passes the captured picture to writePng(), which encodes it in memory first and only then
 * touches the disk. An empty byte vector from encodePng() is how writePng() learns that there is
 * nothing to write.
 */
#include "engine/render/capture.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/log.hpp"
#include "engine/core/screen.hpp"
#include "engine/render/render_system.hpp"

#include <stb_image_write.h>
#include <stb_image.h>

namespace sextet {

Color32 RgbImage::at(int x, int y) const {
    // Outside the image the result has alpha 0, while real pixels have 255, so a caller can tell
    // the two apart.
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    // Rows are packed without padding: in an image 4 wide, x = 1, y = 2 is pixel 9, starting at
    // byte 27.
    const auto* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 3];
    return {p[0], p[1], p[2], 255};
}

RgbImage ScreenCapture::capture() {
    if (auto* backend = detail::activeBackend()) return backend->readScreen();
    RgbImage img;
    img.width = Screen::width();
    img.height = Screen::height();
    img.pixels.assign(static_cast<std::size_t>(img.width) * img.height * 3, 0);
    return img;
}

bool ScreenCapture::captureToFile(const std::string& path) { return writePng(path, capture()); }

std::vector<std::uint8_t> encodePng(const RgbImage& image) {
    std::vector<std::uint8_t> out;
    if (image.empty()) return out;
    // stb may deliver the file in several pieces, so each is appended to the vector passed as
    // context.
    auto sink = [](void* ctx, void* data, int size) {
        auto* v = static_cast<std::vector<std::uint8_t>*>(ctx);
        auto* b = static_cast<std::uint8_t*>(data);
        v->insert(v->end(), b, b + size);
    };
    stbi_write_png_to_func(sink, &out, image.width, image.height, 3, image.pixels.data(), image.width * 3);
    return out;
}

std::optional<RgbImage> decodePng(const std::vector<std::uint8_t>& bytes) {
    int w = 0, h = 0, n = 0;
    // Asking for 3 channels makes stb convert grey or alpha images to RGB; n receives the file's
    // own channel count and is not used.
    unsigned char* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 3);
    if (!data) return std::nullopt;
    RgbImage img;
    img.width = w;
    img.height = h;
    img.pixels.assign(data, data + static_cast<std::size_t>(w) * h * 3);
    stbi_image_free(data);
    return img;
}

bool writePng(const std::string& path, const RgbImage& image) {
    namespace fs = std::filesystem;
    auto bytes = encodePng(image);
    if (bytes.empty()) {
        Log::error("cannot write ", path, ": the image is empty");
        return false;
    }
    fs::path target(path);
    fs::path tmp = target;
    // The temporary file sits beside the target, so the rename stays within one folder.
    tmp += ".tmp";
    {
        // Cleared first so that an older error is not reported as the reason for this failure.
        errno = 0;
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Flushing brings out buffered write errors before the check; the stream then closes at
        // the end of this block, ahead of the rename.
        out.flush();
        if (!out) {
            const int why = errno;   // the stream keeps no reason of its own
            Log::error("cannot write ", tmp.string(), why ? std::string(": ") + std::strerror(why) : std::string());
            std::error_code ec;
            fs::remove(tmp, ec);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, target, ec);
    if (ec) {
        Log::error("cannot write ", path, ": ", ec.message());
        // This overwrites ec, so the rename's message has to be logged before it.
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace sextet
