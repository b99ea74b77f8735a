#pragma once
// Temporary folders, environment and fault injection for the storage tests.
#include <signal.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/storage/storage.hpp"
#include "tests/harness/harness.hpp"

namespace sextet::test {

// A fresh folder, removed with everything in it.
struct TempFolder {
    std::string path = makeTempDir("sextet-storage-");
    TempFolder() = default;
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        waitForSaves();
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string operator/(const std::string& name) const { return path + "/" + name; }
};

// Points the data folder at a fresh temporary folder for one test, with an empty store.
struct DataFolderScope {
    TempFolder folder;
    DataFolderScope() {
        setDataFolderOverride(folder.path);
        Prefs::reloadForTests();
    }
    ~DataFolderScope() {
        waitForSaves();
        Prefs::reloadForTests();
        setDataFolderOverride("");
    }
};

// Sets (or with nullopt unsets) an environment variable, restoring it afterwards.
class EnvVar {
public:
    EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        apply(value);
    }
    ~EnvVar() { apply(old_); }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    void apply(const std::optional<std::string>& v) {
        if (v) ::setenv(name_, v->c_str(), 1);
        else ::unsetenv(name_);
    }
    const char* name_;
    std::optional<std::string> old_;
};

// Files written while alive stop growing at `bytes`: a full disk, even for root.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);   // report EFBIG instead of killing us
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        ::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    sighandler_t oldHandler_ = SIG_DFL;
};

inline std::string readText(const std::string& path) {
    auto bytes = readFile(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<missing>");
}

// The entries of a folder but the data folder's lock file.
inline int entriesIn(const std::string& folder) {
    int n = 0;
    for (auto& e : std::filesystem::directory_iterator(folder)) n += e.path().filename() != ".lock";
    return n;
}

}  // namespace sextet::test
