// The command line: the input split at NUL bytes into arguments.
#include <vector>

#include "app/options.hpp"
#include "fuzz/fuzz_target.hpp"

using namespace sextet;

// Two NULs in a row make an empty argument, while a NUL at the very end adds none: the bytes a,
// NUL, NUL, b give "a", "" and "b" after the program name.
SEXTET_FUZZ_TARGET(command_line) {
    std::vector<std::string> args{"sextet"};
    std::string current;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(std::move(current));
            // A moved-from string has unspecified contents, so it is emptied before reuse.
            current.clear();
        } else {
            current.push_back(static_cast<char>(data[i]));
        }
    }
    if (!current.empty()) args.push_back(std::move(current));
    std::vector<char*> argv;
    // Pointers are taken only once args is complete, since growing it could move the strings.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::string message;
    int exitCode = -1;
    auto options = app::parseOptions(static_cast<int>(args.size()), argv.data(), message, exitCode);
    if (!options && exitCode != 0 && exitCode != 2) __builtin_trap();   // only help or a usage error
    if (options) fuzz::keep(options->frames + options->width + static_cast<long>(options->monkeySeconds));
    return 0;
}
