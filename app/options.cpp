#include "app/options.hpp"

#include "app/help_text.hpp"

#include <cstdlib>
#include <string_view>

namespace sextet::app {
namespace {
bool parseSize(std::string_view s, int& w, int& h) {
    auto x = s.find('x');
    if (x == std::string_view::npos) return false;
    w = std::atoi(std::string(s.substr(0, x)).c_str());
    h = std::atoi(std::string(s.substr(x + 1)).c_str());
    return w >= 64 && h >= 64 && w <= 8192 && h <= 8192;
}
}  // namespace

const char* usage() {
    return "usage: sextet [--headless] [--scene NAME] [--frames N] [--seed S] [--data-dir DIR]\n"
           "              [--assets-dir DIR] [--size WxH] [--fullscreen] [--screenshot FILE]\n"
           "              [--verbose] [--version] [--help]\n";
}

std::optional<Options> parseOptions(int argc, char** argv, std::string& message, int& exitCode) {
    Options o;
    auto fail = [&](std::string m) {
        message = std::move(m) + "\n" + usage();
        exitCode = 2;
        return std::nullopt;
    };
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--help" || a == "-h") {
            message = std::string(usage()) + desktopControls();
            exitCode = 0;
            return std::nullopt;
        } else if (a == "--version") {
            message = versionText();
            exitCode = 0;
            return std::nullopt;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--scene" || a == "--frames" || a == "--seed" || a == "--data-dir" ||
                   a == "--assets-dir" || a == "--screenshot" || a == "--size") {
            const char* v = value();
            if (!v) return fail(std::string(a) + " needs a value");
            if (a == "--scene") o.scene = v;
            else if (a == "--frames") o.frames = std::strtol(v, nullptr, 10);
            else if (a == "--seed") { o.seed = std::strtoull(v, nullptr, 10); o.seedGiven = true; }
            else if (a == "--data-dir") o.dataDir = v;
            else if (a == "--assets-dir") o.assetsDir = v;
            else if (a == "--screenshot") o.screenshot = v;
            else if (!parseSize(v, o.width, o.height)) return fail("--size wants WxH, for example 540x960");
        } else {
            return fail("unknown argument: " + std::string(a));
        }
    }
    if (!o.screenshot.empty() && o.frames < 0) o.frames = 30;
    return o;
}

}  // namespace sextet::app
