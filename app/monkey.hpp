#pragma once
// A seeded random player for any scene, headless: taps aimed at live widgets and colliders and
// at random points, drags, held and several-finger touches, keys and scene exits, with a
// check that Escape leaves every game for the main menu. Finds crashes (with the sanitizers),
// error lines and exits that do not work.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"

namespace sextet::app {

struct MonkeyReport {
    long frames = 0;
    int gestures = 0;
    int errorLines = 0;             // error lines logged during the run
    int missingScenes = 0;          // loads of a scene this build lacks (a menu box of a game to come)
    int escapeChecks = 0;
    int escapeFailures = 0;         // Escape did not bring a game back to "MainMenu"
    std::vector<std::string> firstErrors;   // the first few distinct error lines
    bool clean() const { return errorLines == 0 && escapeFailures == 0; }
};

// Drives the engine, already booted into `scene`, for `seconds` of frames at the engine's
// fixed frame time; the scene is loaded again whenever play has left it for long.
MonkeyReport runMonkey(Engine& engine, const std::string& scene, double seconds, std::uint64_t seed);
// One line per figure, for the terminal and the test log.
std::string describe(const MonkeyReport& report, const std::string& scene);

}  // namespace sextet::app
