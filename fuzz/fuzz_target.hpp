#pragma once
// One fuzz target per reader of outside bytes. Each file defines its entry with
//
//     SEXTET_FUZZ_TARGET(prefs) { ...use data, size...; return 0; }
//
// which registers it by name: a fuzzing build (make fuzz) makes one libFuzzer program per
// target around it, and the replay suite of every build runs it over its seed corpus and
// every crash input kept.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sextet::fuzz {

using Entry = int (*)(const std::uint8_t* data, std::size_t size);

struct Target {
    const char* name;
    Entry entry;
};

bool registerTarget(const char* name, Entry entry);
const std::vector<Target>& targets();

// A scratch data folder for targets that read files, made once per process (with quiet logs);
// the first call points the data folder at it.
const std::string& scratchFolder();
// Puts the input where a reader will look, once every queued save is done.
void replaceFile(const std::string& path, const std::uint8_t* data, std::size_t size);
// Keeps a value alive so the work that made it is not optimised away.
void keep(long value);

}  // namespace sextet::fuzz

#define SEXTET_FUZZ_TARGET(name)                                                  \
    int sextetFuzz_##name(const std::uint8_t* data, std::size_t size);           \
    [[maybe_unused]] static const bool sextetFuzzRegistered_##name =              \
        ::sextet::fuzz::registerTarget(#name, sextetFuzz_##name);                 \
    int sextetFuzz_##name(const std::uint8_t* data, std::size_t size)

// A reader of a file in the data folder, in one line: the input is put at `path`, then `load`
// runs, e.g. SEXTET_FUZZ_FILE_READER(brakka_progress, SavedProgress::PATH_TO_SAVE(),
// SavedProgress::Instance().loadUser()).
#define SEXTET_FUZZ_FILE_READER(name, path, load)                                  \
    SEXTET_FUZZ_TARGET(name) {                                                     \
        ::sextet::fuzz::scratchFolder();                                           \
        ::sextet::fuzz::replaceFile(path, data, size);                             \
        load;                                                                      \
        return 0;                                                                  \
    }
