#pragma once
// The command line of the sextet binary.
#include <cstdint>
#include <optional>
#include <string>

namespace sextet::app {

struct Options {
    bool headless = false;
    bool fullscreen = false;
    bool verbose = false;
    std::string scene = "MainMenu";
    long frames = -1;                 // -1: run until quit
    std::uint64_t seed = 0;
    bool seedGiven = false;
    std::string dataDir;
    std::string assetsDir;
    std::string screenshot;           // write the window as PNG after `frames` frames
    double monkeySeconds = 0;         // > 0: random input for that much game time, headless
    bool sizeGiven = false;   // --size was on the command line
    int width = 540;
    int height = 960;
};

// Parses argv; on a bad or help request fills `message` and returns nullopt (exit code in
// `exitCode`: 0 for --help, 2 for a usage error). --help asks `gameControls`, when given, for
// the games' lines of the controls; the command line itself knows no game.
std::optional<Options> parseOptions(int argc, char** argv, std::string& message, int& exitCode,
                                    std::string (*gameControls)() = nullptr);
const char* usage();

}  // namespace sextet::app
