/*
 * Keeps the list of fuzz targets, which fills up while static initialisers run, and gives the
 * targets a scratch folder, a file writer and a sink for results.
 */
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/log.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/storage/writer.hpp"
#include "fuzz/fuzz_target.hpp"

namespace sextet::fuzz {

std::vector<Target>& list() {
    // Built on the first call, since registerTarget() runs from static initialisers in other
    // source files, whose order against this one is not fixed.
    static std::vector<Target> all;
    return all;
}

bool registerTarget(const char* name, Entry entry) {
    list().push_back({name, entry});
    return true;
}

const std::vector<Target>& targets() { return list(); }

const std::string& scratchFolder() {
    static const std::string folder = [] {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/sextet-fuzz-XXXXXX";
        // mkdtemp fills in the X's in place, so from here on pattern is the real folder's path.
        if (!::mkdtemp(pattern.data())) std::abort();
        Log::setQuiet(true);
        setDataFolderOverride(pattern);
        return pattern;
    }();
    return folder;
}

void replaceFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    waitForSaves();   // nothing of the previous input lands after this one is in place
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before a reader opens the file.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void keep(long value) {
    static volatile long sink = 0;
    sink = sink + value;
}

}  // namespace sextet::fuzz
