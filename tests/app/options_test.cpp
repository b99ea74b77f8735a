/*
 * Feeds command lines to parseOptions and checks what comes back: options on success, or no
 * options with a message and an exit code. A small helper builds argv from a list of strings and
 * gathers the three results in one struct. Refused input has to end with code 2 and the usage
 * text, while a request for help also yields no options but ends with 0. Accepted values are tried
 * at the edges of their ranges.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/options.hpp"

using namespace sextet::app;

namespace {

struct Parsed {
    std::optional<Options> options;
    std::string message;
    // -1 is neither of the codes expected below, so a parser that left it untouched would be
    // noticed.
    int exitCode = -1;
};

Parsed parse(std::vector<std::string> args) {
    args.insert(args.begin(), "sextet");
    std::vector<char*> argv;
    // The pointers are taken only after the program name is inserted, since the insertion can move
    // the strings. They stay valid because args lives until parse returns.
    for (auto& a : args) argv.push_back(a.data());
    Parsed p;
    p.options = parseOptions(static_cast<int>(argv.size()), argv.data(), p.message, p.exitCode);
    return p;
}

TEST(Options, MalformedValuesAreAMessageAndExitTwo) {
    // Each row pairs arguments with a piece of the message they must produce. The numbers include
    // overflow: 18446744073709551616 is 2^64, one more than a 64-bit seed can hold.
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--frames", "abc"}, "--frames wants"},
        {{"--frames", "-5"}, "--frames wants"},
        {{"--frames", "10x"}, "--frames wants"},
        {{"--frames", "99999999999999999999"}, "--frames wants"},
        {{"--frames", "10000001"}, "--frames wants"},
        {{"--frames", ""}, "needs a value"},
        {{"--frames", " 5"}, "--frames wants"},
        {{"--frames", "+5"}, "--frames wants"},
        {{"--seed", "-1"}, "--seed wants"},
        {{"--seed", "18446744073709551616"}, "--seed wants"},
        {{"--seed", "0x10"}, "--seed wants"},
        {{"--size", "540x960junk"}, "--size wants"},
        {{"--size", "540"}, "--size wants"},
        {{"--size", "x960"}, "--size wants"},
        {{"--size", "10x960"}, "--size wants"},
        {{"--size", "-540x960"}, "--size wants"},
        {{"--scene", "--headless"}, "--scene needs a value"},
        {{"--scene"}, "--scene needs a value"},
        {{"--monkey", "0"}, "--monkey wants"},
        {{"--monkey", "-3"}, "--monkey wants"},
        {{"--monkey", "nan"}, "--monkey wants"},
        {{"--monkey", "inf"}, "--monkey wants"},
        {{"--monkey", "1e9"}, "--monkey wants"},
        {{"--assets-dir", std::string(120000, 'a')}, "longer than a path"},
        {{"--data-dir", std::string(5000, 'd')}, "longer than a path"},
        {{"--bogus"}, "unknown argument"},
    };
    for (const auto& c : cases) {
        // Cutting the value to 24 characters keeps the 120000-character path out of a failure's
        // trace. A row with an option alone has no args[1] to read.
        SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1].substr(0, 24) : ""));
        const Parsed p = parse(c.args);
        EXPECT_FALSE(p.options);
        EXPECT_EQ(p.exitCode, 2);
        EXPECT_NE(p.message.find(c.says), std::string::npos) << p.message;
        EXPECT_NE(p.message.find("usage:"), std::string::npos);
    }
}

TEST(Options, WellFormedValuesAreTakenExactly) {
    // Values at the edge must pass unchanged: 0 frames is a real count, distinct from the default
    // -1, and the seed is 2^64 - 1, the largest that fits.
    const Parsed p = parse({"--headless", "--scene", "Game_Numora", "--frames", "0", "--seed", "18446744073709551615",
                            "--size", "64x8192", "--data-dir", "/tmp/d", "--assets-dir", "a", "--verbose"});
    ASSERT_TRUE(p.options) << p.message;
    const Options& o = *p.options;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.verbose);
    EXPECT_EQ(o.scene, "Game_Numora");
    EXPECT_EQ(o.frames, 0);
    EXPECT_TRUE(o.seedGiven);
    EXPECT_EQ(o.seed, 18446744073709551615u);
    EXPECT_EQ(std::pair(o.width, o.height), std::pair(64, 8192));
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.assetsDir, "a");

    const Parsed defaults = parse({});
    ASSERT_TRUE(defaults.options);
    EXPECT_EQ(defaults.options->frames, -1) << "no --frames: run until quit";
    EXPECT_EQ(defaults.options->scene, "MainMenu");
}

TEST(Options, MonkeyRunsHeadlessAndHelpExitsZero) {
    const Parsed monkey = parse({"--monkey", "60", "--scene", "Game_Dovrak"});
    ASSERT_TRUE(monkey.options) << monkey.message;
    EXPECT_EQ(monkey.options->monkeySeconds, 60);
    // No --headless was given here; --monkey turns it on by itself.
    EXPECT_TRUE(monkey.options->headless);
    const Parsed fraction = parse({"--monkey", "0.5"});
    ASSERT_TRUE(fraction.options);
    // 0.5 has an exact binary form, so it can be compared without a tolerance.
    EXPECT_EQ(fraction.options->monkeySeconds, 0.5);

    const Parsed shot = parse({"--monkey", "5", "--screenshot", "x.png"});
    EXPECT_FALSE(shot.options) << "the monkey draws no picture to write";
    EXPECT_EQ(shot.exitCode, 2);

    const Parsed help = parse({"--help"});
    EXPECT_FALSE(help.options);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.message.find("--monkey SECONDS"), std::string::npos);
}

}  // namespace
