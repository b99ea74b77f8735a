// Generates Lintaro's level list and writes it as the "lvls7" resource the game loads.
//
//     sextet-levelgen --out assets/lvls7 [--seed N]
//
// Without --seed the levels differ on every run; with it they are reproducible.
#include <charconv>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "games/lintaro/rules/generator.hpp"
#include "games/lintaro/level_record.hpp"

namespace {

struct Options {
    std::string out;
    std::uint64_t seed = 0;
    bool seedGiven = false;
};

void usage(std::FILE* to) {
    std::fprintf(to, "usage: sextet-levelgen --out FILE [--seed N]\n"
                     "  writes the %d generated Lintaro levels as a level list record\n",
                 sextet::lintaro::kGeneratedLevels);
}

// Succeeds only if the whole text is a number that fits in 64 bits. "12x" stops at the x and fails
// the end check; "-1", empty text and too large a number set an error.
bool parseSeed(std::string_view text, std::uint64_t& seed) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
    return ec == std::errc{} && end == text.data() + text.size();
}

// 0: run, 1: bad arguments, 2: help shown.
int parseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // An option at the end of the line has no value, so it falls through to the last branch
        // and is reported as unexpected.
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") return 2;
        if (arg == "--out" && hasValue) {
            o.out = argv[++i];
        } else if (arg == "--seed" && hasValue) {
            if (!parseSeed(argv[++i], o.seed)) {
                std::fprintf(stderr, "sextet-levelgen: --seed needs a non-negative integer\n");
                return 1;
            }
            o.seedGiven = true;
        } else {
            std::fprintf(stderr, "sextet-levelgen: unexpected argument '%s'\n", argv[i]);
            return 1;
        }
    }
    if (o.out.empty()) {
        std::fprintf(stderr, "sextet-levelgen: --out is required\n");
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    // Help that was asked for goes to stdout with exit code 0; after a bad argument the same text
    // goes to stderr with code 1.
    if (int rc = parseArgs(argc, argv, o); rc != 0) {
        usage(rc == 2 ? stdout : stderr);
        return rc == 2 ? 0 : 1;
    }
    // Two 32-bit draws make one 64-bit seed. The first is widened before the shift, since shifting
    // a 32-bit value by 32 would be undefined.
    if (!o.seedGiven) o.seed = (std::uint64_t{std::random_device{}()} << 32) | std::random_device{}();

    sextet::lintaro::LevelGenerator generator(o.seed);
    std::vector<sextet::lintaro::Level> levels;
    const int count = generator.generatePuzzles(levels);
    std::string error;
    if (!sextet::lintaro::writeLevelListFile(o.out, levels, error)) {
        std::fprintf(stderr, "sextet-levelgen: cannot write %s: %s\n", o.out.c_str(), error.c_str());
        return 1;
    }
    // Prints the seed even when it was drawn at random, so the run can be repeated with --seed.
    std::printf("wrote %d levels to %s (seed %llu)\n", count, o.out.c_str(),
                static_cast<unsigned long long>(o.seed));
    return 0;
}
