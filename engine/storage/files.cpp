#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>

#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"
#include "engine/storage/detail/writer.hpp"
#include "engine/storage/file_faults.hpp"
#include "engine/storage/files.hpp"
#include "engine/storage/writer.hpp"

namespace sextet {
namespace {

// Returns false in every case, so callers can return its result directly. The error code comes in
// as a value because later calls may change errno.
bool fail(std::string* error, const std::string& what, int err) {
    if (error) *error = what + ": " + std::strerror(err);
    return false;
}

std::string folderOf(const std::string& path) {
    std::string parent = std::filesystem::path(path).parent_path().string();
    return parent.empty() ? std::string(".") : parent;
}

// ---- System calls, each one a place where the fault seam can fail it -----------------------

int openFile(const char* path, int flags) { return detail::fileCallFails() ? -1 : ::open(path, flags); }
ssize_t readSome(int fd, void* buffer, std::size_t size) {
    return detail::fileCallFails() ? -1 : ::read(fd, buffer, size);
}
ssize_t writeSome(int fd, const void* data, std::size_t size) {
    return detail::fileCallFails() ? -1 : ::write(fd, data, size);
}
int statFile(int fd, struct stat* info) { return detail::fileCallFails() ? -1 : ::fstat(fd, info); }
int statPath(const char* path, struct stat* info) { return detail::fileCallFails() ? -1 : ::stat(path, info); }
int makeTemporary(char* pattern) { return detail::fileCallFails() ? -1 : ::mkstemp(pattern); }
int syncFile(int fd) { return detail::fileCallFails() ? -1 : platform::flushToDisk(fd); }
int closeFile(int fd) {
    if (detail::fileCallFails()) {
        const int err = errno;
        ::close(fd);   // the descriptor is gone either way, as after a real failed close
        errno = err;
        return -1;
    }
    return ::close(fd);
}
int renameFile(const char* from, const char* to) { return detail::fileCallFails() ? -1 : ::rename(from, to); }

bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = writeSome(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the rename itself durable; a folder that refuses fsync still holds the new file.
void syncFolder(const std::string& folder) {
    int fd = openFile(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    syncFile(fd);
    ::close(fd);
}

// ---- Held files --------------------------------------------------------------------------

struct Holds {
    std::mutex mutex;
    std::set<std::string> files;
    std::set<std::string> folders;
};

Holds& holds() {
    static Holds h;
    return h;
}

// The reason a write to the path is refused, or empty.
std::string holdOn(const std::string& path) {
    Holds& h = holds();
    std::lock_guard lock(h.mutex);
    if (h.files.contains(path)) return path + " could not be read, so this process leaves it as it is";
    if (h.folders.contains(folderOf(path)))
        return "another Sextet uses the data folder " + folderOf(path) + ", so this one saves nothing there";
    return {};
}

// A missing file is "no data"; any other failure to read means the bytes are still there.
bool isAbsence(int err) { return err == ENOENT || err == ENOTDIR; }

}  // namespace

void holdFileForThisProcess(const std::string& path, const std::string& why) {
    Holds& h = holds();
    {
        std::lock_guard lock(h.mutex);
        if (!h.files.insert(path).second) return;
    }
    Log::error("cannot read ", path, " (", why, "); playing on without saving over it in this process");
}

void holdFolderForThisProcess(const std::string& folder) {
    Holds& h = holds();
    std::lock_guard lock(h.mutex);
    h.folders.insert(folder);
}

bool isHeldForThisProcess(const std::string& path) { return !holdOn(path).empty(); }

void releaseHoldsForTests() {
    Holds& h = holds();
    std::lock_guard lock(h.mutex);
    h.files.clear();
    h.folders.clear();
}

void keepRefusedFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    const std::string copy = damagedCopyPath(path);
    // The writer keeps the order of hand-over, so the copy is on disk (or the path held)
    // before any later save of the refused file is written.
    saveInBackground(copy, std::vector<std::uint8_t>(bytes.begin(), bytes.end()),
                     [path, copy](bool ok, const std::string& error) {
                         if (!ok) holdFileForThisProcess(path, "its refused bytes cannot be kept as " + copy + ": " + error);
                     });
    Log::warning("kept the refused bytes of ", path, " as ", copy);
}

std::string damagedCopyPath(const std::string& path) { return path + ".damaged"; }

bool fileExists(const std::string& path) {
    if (detail::pendingSave(path)) return true;
    struct stat info {};
    if (statPath(path.c_str(), &info) == 0) return true;
    // A loop of links or a refused stat is something there that readFile will report and hold.
    return !isAbsence(errno);
}

bool writeFileAtomic(const std::string& path, std::span<const std::uint8_t> bytes, std::string* error) {
    if (std::string held = holdOn(path); !held.empty()) {
        if (error) *error = held;
        return false;
    }
    const std::string folder = folderOf(path);
    std::string temp = path + ".tmp-XXXXXX";
    int fd = makeTemporary(temp.data());
    if (fd < 0) return fail(error, "cannot create a temporary file in " + folder, errno);

    auto abandon = [&](const std::string& what) {
        int err = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return fail(error, what + " " + temp, err);
    };
    if (!writeAll(fd, bytes.data(), bytes.size())) return abandon("cannot write");
    if (syncFile(fd) != 0) return abandon("cannot sync");
    int closed = closeFile(fd);
    fd = -1;
    if (closed != 0) return abandon("cannot close");
    if (renameFile(temp.c_str(), path.c_str()) != 0) return abandon("cannot replace " + path + " with");
    syncFolder(folder);
    return true;
}

bool writeFileAtomic(const std::string& path, std::string_view bytes, std::string* error) {
    return writeFileAtomic(
        path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
        error);
}

namespace {

// Reads an open descriptor to its end; false with errno set on a failed read.
bool readAll(int fd, std::vector<std::uint8_t>& bytes) {
    std::uint8_t buffer[16 * 1024];
    for (;;) {
        ssize_t n = readSome(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
}

// Fails the read; anything but a missing file holds the path, whose bytes may still be good.
std::nullopt_t refuse(const std::string& path, std::string* error, const std::string& why, bool absent) {
    if (!absent) holdFileForThisProcess(path, why);
    if (error) *error = why;
    return std::nullopt;
}

std::nullopt_t refuse(const std::string& path, std::string* error, const std::string& what, int err) {
    std::string why;
    fail(&why, what + " " + path, err);
    return refuse(path, error, why, isAbsence(err));
}

}  // namespace

std::optional<std::vector<std::uint8_t>> readFile(const std::string& path, std::string* error) {
    // A save still on its way to the disk is what the next start would read.
    if (auto pending = detail::pendingSave(path)) return *pending;
    // Non-blocking, so a FIFO in the file's place cannot hang the start; only regular files are read.
    int fd = openFile(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return refuse(path, error, "cannot open", errno);
    struct stat info {};
    if (statFile(fd, &info) != 0) {
        const int err = errno;
        ::close(fd);
        return refuse(path, error, "cannot inspect", err);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return refuse(path, error, path + " is not a regular file", false);
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    if (!readAll(fd, bytes)) {
        const int err = errno;
        ::close(fd);
        return refuse(path, error, "cannot read", err);
    }
    ::close(fd);
    return bytes;
}

}  // namespace sextet
