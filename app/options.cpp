/*
 * Turns the command line into an Options value, or into a message and an exit code. Arguments are
 * read left to right: flags set their field at once, while options known to takesValue() hand the
 * next argument to apply(), which checks and stores it. The first refused argument, --help or
 * --version ends the parsing, so whatever follows is not looked at. Rules joining several options
 * wait until the loop is over, which makes them independent of argument order.
 */
#include "app/options.hpp"

#include "app/help_text.hpp"

#include <charconv>
#include <climits>
#include <string_view>

#include "engine/compat/float_chars.hpp"

namespace sextet::app {
namespace {

constexpr long kMaxFrames = 10'000'000;      // about 46 hours at 60 frames a second
constexpr double kMaxMonkeySeconds = 86'400;
// PATH_MAX counts the terminating null, hence one less for the text itself.
constexpr std::size_t kMaxPathLength = PATH_MAX - 1;

// The whole text as a decimal number in lo..hi: no sign unless lo < 0, no spaces, no junk.
template <class T> bool parseWhole(std::string_view s, T lo, T hi, T& out) {
    T value{};
    const char* end = s.data() + s.size();
    auto [at, ec] = std::from_chars(s.data(), end, value);
    // from_chars stops at the first character it cannot use, so comparing at with end is what
    // refuses "12x". out is untouched on failure.
    if (s.empty() || s.front() == '+' || ec != std::errc() || at != end || value < lo || value > hi) return false;
    out = value;
    return true;
}

bool parseSeconds(std::string_view s, double& out) {
    double value = 0;
    const char* end = s.data() + s.size();
    auto [at, ec] = fromChars(s.data(), end, value, std::chars_format::fixed);
    // Fixed format leaves the exponent of "1e3" unread, so it is refused. Writing !(value > 0)
    // also turns down NaN, which value <= 0 would let by.
    if (s.empty() || ec != std::errc() || at != end || !(value > 0) || value > kMaxMonkeySeconds) return false;
    out = value;
    return true;
}

bool parseSize(std::string_view s, int& w, int& h) {
    const auto x = s.find('x');
    if (x == std::string_view::npos) return false;
    // Splits at the first x, so "540x960x2" fails on its second part, "960x2". A good width is
    // stored even when the height is refused; parseOptions() then discards the whole Options.
    return parseWhole(s.substr(0, x), 64, 8192, w) && parseWhole(s.substr(x + 1), 64, 8192, h);
}

// Keep this list in step with apply(): a name added only here would reach its last branch and be
// stored as the screenshot path.
bool takesValue(std::string_view a) {
    for (std::string_view o : {"--scene", "--frames", "--seed", "--data-dir", "--assets-dir", "--screenshot", "--size",
                               "--monkey"})
        if (a == o) return true;
    return false;
}

// Stores one option's value; the message of a refused one, or empty.
std::string apply(Options& o, std::string_view a, std::string_view v) {
    if (a == "--scene") o.scene = v;
    else if (a == "--frames") {
        if (!parseWhole(v, 0L, kMaxFrames, o.frames)) return "--frames wants a whole number from 0 to " + std::to_string(kMaxFrames);
    } else if (a == "--seed") {
        if (!parseWhole(v, std::uint64_t{0}, UINT64_MAX, o.seed)) return "--seed wants a whole number from 0 to 18446744073709551615";
        o.seedGiven = true;
    } else if (a == "--monkey") {
        if (!parseSeconds(v, o.monkeySeconds)) return "--monkey wants seconds above 0, at most 86400, for example 60";
    } else if (a == "--size") {
        if (!parseSize(v, o.width, o.height)) return "--size wants WxH from 64 to 8192, for example 540x960";
        o.sizeGiven = true;
    } else {
        if (v.size() > kMaxPathLength) return std::string(a) + " is longer than a path can be";
        (a == "--data-dir" ? o.dataDir : a == "--assets-dir" ? o.assetsDir : o.screenshot) = v;
    }
    return {};
}

}  // namespace

const char* usage() {
    return "usage: sextet [--headless] [--scene NAME] [--frames N] [--seed S] [--data-dir DIR]\n"
           "              [--assets-dir DIR] [--size WxH] [--fullscreen] [--screenshot FILE]\n"
           "              [--monkey SECONDS] [--verbose] [--version] [--help]\n";
}

std::optional<Options> parseOptions(int argc, char** argv, std::string& message, int& exitCode,
                                    std::string (*gameControls)()) {
    Options o;
    auto fail = [&](std::string m) {
        message = std::move(m) + "\n" + usage();
        exitCode = 2;
        return std::nullopt;
    };
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--help" || a == "-h") {
            message = std::string(usage()) + desktopControls(gameControls ? gameControls() : std::string());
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
        } else if (takesValue(a)) {
            // A flag where the value should be is a forgotten value, not a name.
            if (i + 1 >= argc || std::string_view(argv[i + 1]).starts_with("--") || !*argv[i + 1])
                return fail(std::string(a) + " needs a value");
            // The increment consumes the value, so the loop does not read it again as an option.
            if (std::string why = apply(o, a, argv[++i]); !why.empty()) return fail(why);
        } else {
            return fail("unknown argument: " + std::string(a));
        }
    }
    // The monkey's frames are not drawn, so there is no picture to write.
    if (o.monkeySeconds > 0 && !o.screenshot.empty()) return fail("--screenshot cannot be used with --monkey");
    if (o.monkeySeconds > 0) o.headless = true;
    // Negative frames mean no --frames was given, and such a run would go on until quit. An
    // explicit --frames 0 is kept.
    if (!o.screenshot.empty() && o.frames < 0) o.frames = 30;
    return o;
}

}  // namespace sextet::app
