#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/log.hpp"
#include "engine/storage/storage.hpp"

namespace sextet {
namespace {

std::string folderOverride;
std::uint64_t generation = 0;
std::string lastEnsured;   // the folder last created or found, so it is checked once
std::string lastFailed;    // the folder last reported as uncreatable, so it is logged once

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string homeFolder() {
    std::string home = environment("HOME");
    if (!home.empty()) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return ".";
}

std::string resolve() {
    if (!folderOverride.empty()) return folderOverride;
    if (std::string dir = environment("SEXTET_DATA_DIR"); !dir.empty()) return dir;
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (std::string xdg = environment("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/')
        return xdg + "/sextet";
    return homeFolder() + "/.local/share/sextet";
}

void ensureExists(const std::string& dir) {
    if (dir == lastEnsured) return;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!ec && std::filesystem::is_directory(dir, ec)) {
        lastEnsured = dir;
        return;
    }
    // Retried on the next use (the disk may come back); the writes report their own failures.
    if (dir != lastFailed)
        Log::error("cannot create the data folder ", dir, ": ", ec ? ec.message() : "not a folder");
    lastFailed = dir;
}

}  // namespace

void setDataFolderOverride(std::string dir) {
    if (dir == folderOverride) return;
    folderOverride = std::move(dir);
    lastEnsured.clear();
    lastFailed.clear();
    ++generation;
}

std::string dataFolder() {
    std::string dir = resolve();
    ensureExists(dir);
    return dir;
}

std::string persistentDataPath() { return dataFolder(); }

std::uint64_t dataFolderGeneration() { return generation; }

}  // namespace sextet
