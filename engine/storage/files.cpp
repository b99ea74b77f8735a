/*
 * Reads whole files and replaces them so that an interrupted save leaves the old content in place.
 * writeFileAtomic fills a temporary file, syncs and closes it, renames it over the target and then
 * syncs the folder; a failed step up to the rename removes the temporary. Lookups ask pendingSave
 * first, so content still waiting to be written already counts as the file's.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/storage/detail/writer.hpp"
#include "engine/storage/storage.hpp"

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

bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        // A write may take fewer bytes than asked for, so the loop moves on by what was accepted.
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of zero bytes sets no errno, and the caller reports errno.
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
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool fileExists(const std::string& path) {
    if (detail::pendingSave(path)) return true;
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

bool writeFileAtomic(const std::string& path, std::span<const std::uint8_t> bytes, std::string* error) {
    const std::string folder = folderOf(path);
    // Placed beside the target because a rename cannot cross file systems. mkstemp overwrites the
    // six X's in this string, so temp then holds the real name.
    std::string temp = path + ".tmp-XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return fail(error, "cannot create a temporary file in " + folder, errno);

    auto abandon = [&](const std::string& what) {
        // Saved first, since close and unlink may overwrite errno.
        int err = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return fail(error, what + " " + temp, err);
    };
    if (!writeAll(fd, bytes.data(), bytes.size())) return abandon("cannot write");
    // Must precede the rename: otherwise a crash could leave the target's name on content that
    // never reached the disk.
    if (::fsync(fd) != 0) return abandon("cannot sync");
    int closed = ::close(fd);
    // The descriptor is given up even if close failed; this keeps abandon from closing a number
    // that another thread may have reused.
    fd = -1;
    if (closed != 0) return abandon("cannot close");
    if (::rename(temp.c_str(), path.c_str()) != 0) return abandon("cannot replace " + path + " with");
    syncFolder(folder);
    return true;
}

bool writeFileAtomic(const std::string& path, std::string_view bytes, std::string* error) {
    return writeFileAtomic(
        path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
        error);
}

std::optional<std::vector<std::uint8_t>> readFile(const std::string& path, std::string* error) {
    // A save still on its way to the disk is what the next start would read.
    if (auto pending = detail::pendingSave(path)) return *pending;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        fail(error, "cannot open " + path, errno);
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[16 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            fail(error, "cannot read " + path, errno);
            ::close(fd);
            return std::nullopt;
        }
        // End of file. An empty file therefore yields an empty vector, while nullopt means a
        // failure.
        if (n == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    return bytes;
}

}  // namespace sextet
