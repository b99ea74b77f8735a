/*
 * Turns the command line into options and runs the app, or prints the parser's message and exits.
 */
#include <cstdio>

#include "app/boot.hpp"

int main(int argc, char** argv) {
    std::string message;
    int exitCode = 0;
    auto options = sextet::app::parseOptions(argc, argv, message, exitCode);
    if (!options) {
        std::fputs(message.c_str(), exitCode == 0 ? stdout : stderr);
        return exitCode;
    }
    return sextet::app::run(*options);
}
