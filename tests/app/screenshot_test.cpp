// A screenshot from the command line is a picture on disk or a reason and a failing exit,
// --headless too (the window's own screenshot is the window suite's).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/boot.hpp"
#include "engine/core/log.hpp"
#include "engine/render/capture.hpp"
#include "tests/harness/harness.hpp"

namespace sextet::app {
namespace {

std::vector<std::uint8_t> bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(Screenshot, AHeadlessScreenshotIsDrawnOffscreenOrFailsSayingWhy) {
    const std::string dir = test::makeTempDir("sextet-shot-");
    struct Case {
        const char* what;
        std::string file;
        bool written;
    };
    const Case cases[] = {
        {"a picture", dir + "/headless.png", true},
        {"into a folder that is not there", dir + "/missing/shot.png", false},
    };
    for (const Case& c : cases) {
        Options o;
        o.headless = true;
        o.screenshot = c.file;
        o.frames = 3;
        o.seed = 7;
        o.seedGiven = true;
        o.dataDir = dir + "/data";
        Log::Capture log;
        Log::setQuiet(true);
        const int rc = run(o);
        Log::setQuiet(false);
        const auto png = decodePng(bytesOf(c.file));
        EXPECT_EQ(rc == 0, c.written) << c.what;
        EXPECT_EQ(png.has_value(), c.written) << c.what;
        if (png) {
            EXPECT_EQ(std::pair(png->width, png->height), std::pair(540, 960)) << c.what;
        }
        if (!c.written) {
            EXPECT_TRUE(log.contains("cannot write " + c.file)) << c.what << ": says why";
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sextet::app
