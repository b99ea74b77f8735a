#include <cstdio>

#include "app/boot.hpp"
#include "app/lineup.hpp"

int main(int argc, char** argv) {
    std::string message;
    int exitCode = 0;
    // The games register for --help only; a run registers them as it boots.
    auto gameControls = [] {
        sextet::app::registerBuiltinScenes();
        return sextet::app::gameControls();
    };
    auto options = sextet::app::parseOptions(argc, argv, message, exitCode, gameControls);
    if (!options) {
        std::fputs(message.c_str(), exitCode == 0 ? stdout : stderr);
        return exitCode;
    }
    return sextet::app::run(*options);
}
