#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <set>
#include <string_view>
#include <filesystem>
#include <system_error>

#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/storage/files.hpp"

namespace sextet {
namespace {

constexpr const char* kLockFileName = ".lock";

std::string folderOverride;
std::uint64_t generation = 0;
std::string lastEnsured;   // the folder last created or found, so it is checked once
std::string lastFailed;    // the folder last reported as uncreatable, so it is logged once
int lockFd = -1;           // the advisory lock on lastEnsured while this process holds it
bool sharedFolder = false; // lastEnsured is locked by another running instance

std::string resolve() { return folderOverride.empty() ? platform::defaultDataFolder() : folderOverride; }

// The temporary name writeFileAtomic gives a file: "<name>.tmp-" and mkstemp's six letters.
bool isOurTemporaryName(std::string_view name) {
    constexpr std::string_view kMark = ".tmp-";
    constexpr std::size_t kLetters = 6;
    if (name.size() <= kMark.size() + kLetters) return false;
    const std::size_t mark = name.size() - kLetters - kMark.size();
    if (name.substr(mark, kMark.size()) != kMark) return false;
    for (char c : name.substr(name.size() - kLetters))
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

// A save interrupted by a kill leaves its temporary file; the target still holds the old
// content, so the leftover is only clutter. Done once per folder and process, before this
// process saves anything there.
void removeStaleTemporaries(const std::string& dir) {
    static std::set<std::string> swept;
    if (!swept.insert(dir).second) return;
    DIR* folder = ::opendir(dir.c_str());
    if (!folder) return;
    int removed = 0;
    while (const dirent* entry = ::readdir(folder)) {
        if (!isOurTemporaryName(entry->d_name)) continue;
        struct stat info {};
        const std::string path = dir + "/" + entry->d_name;
        if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::unlink(path.c_str()) == 0) ++removed;
    }
    ::closedir(folder);
    if (removed > 0) Log::warning("removed ", removed, " unfinished save(s) from ", dir);
}

void releaseLock() {
    if (lockFd >= 0) ::close(lockFd);   // closing drops the flock
    lockFd = -1;
    sharedFolder = false;
}

// One instance per data folder: a second one would sweep the first's temporary files away
// and overwrite its saves. The second plays on without saving. A folder that cannot hold the
// lock file (read-only) gets no lock; its writes fail on their own.
bool lockFolder(const std::string& dir) {
    releaseLock();
    lockFd = ::open((dir + "/" + kLockFileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lockFd < 0) return true;
    if (::flock(lockFd, LOCK_EX | LOCK_NB) == 0) return true;
    ::close(lockFd);
    lockFd = -1;
    sharedFolder = true;
    holdFolderForThisProcess(dir);
    Log::error("another Sextet is running on the data folder ", dir, "; this one plays on without saving");
    return false;
}

void ensureExists(const std::string& dir) {
    if (dir == lastEnsured) return;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!ec && std::filesystem::is_directory(dir, ec)) {
        lastEnsured = dir;
        // Nothing is swept from under a live instance.
        if (lockFolder(dir)) removeStaleTemporaries(dir);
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

bool dataFolderInUseElsewhere() {
    dataFolder();
    return sharedFolder;
}

std::uint64_t dataFolderGeneration() { return generation; }

}  // namespace sextet
