// A screenshot from the command line is a picture on disk or a reason and a failing exit,
// --headless too (the window's own screenshot is the window suite's).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/render/capture.hpp"
#include "tests/harness/harness.hpp"

namespace sextet {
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
    // The driver's own allocations outlive the process's last free; they are not ours.
    ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    for (const Case& c : cases) {
        const std::string command = std::string(SEXTET_PATH) + " --headless --frames 3 --seed 7 --screenshot '" + c.file +
                                    "' --data-dir '" + dir + "/data' 2>&1";
        std::string output;
        int status = -1;
        if (FILE* child = ::popen(command.c_str(), "r")) {
            char line[512];
            while (std::fgets(line, sizeof line, child)) output += line;
            status = ::pclose(child);
        }
        const int rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        const auto png = decodePng(bytesOf(c.file));
        EXPECT_EQ(rc == 0, c.written) << c.what << ": " << output;
        EXPECT_EQ(png.has_value(), c.written) << c.what;
        if (png) {
            EXPECT_EQ(std::pair(png->width, png->height), std::pair(540, 960)) << c.what;
        }
        if (!c.written) {
            EXPECT_NE(output.find("cannot write " + c.file), std::string::npos) << c.what << ": says why";
        }
    }
    ::unsetenv("ASAN_OPTIONS");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sextet
