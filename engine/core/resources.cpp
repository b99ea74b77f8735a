/*
 * Turns registered templates into live objects and asset names into file contents. Templates sit
 * in a map keyed by name; instantiate() builds a copy while a shared depth counter holds back
 * waking until the outermost build ends. Asset requests run from loadText() through loadBytes() to
 * assetPath(), which vets the name and joins it to the current root before the disk is touched.
 * Failures come back as null or an empty optional.
 */
#include "engine/core/resources.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>

#include "engine/core/component.hpp"
#include "engine/core/detail/engine_internals.hpp"
#include "engine/core/guarded_call.hpp"

#ifndef SEXTET_DEFAULT_ASSETS
#define SEXTET_DEFAULT_ASSETS "assets"
#endif

namespace sextet {
namespace {
// Created on first use, so registering from another file's static initializer works whatever the
// initialization order.
std::map<std::string, Template>& templates() {
    static std::map<std::string, Template> t;
    return t;
}
std::string& rootOverride() {
    static std::string r;
    return r;
}
// The whole file if it is a regular one; a folder, a device or an unreadable path gives
// nothing and the reason, never an exception.
std::optional<std::vector<std::uint8_t>> readRegularFile(const std::string& path, std::string& why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = errno == ENOENT ? "not found" : std::string("cannot be opened (") + std::strerror(errno) + ")";
        return std::nullopt;
    }
    struct stat info {};
    std::optional<std::vector<std::uint8_t>> bytes;
    // Checks the descriptor already open, so the test and the reads concern the same file even if
    // the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        why = "is not a file";
    } else {
        bytes.emplace();
        // The size only saves reallocations; the loop reads until end of file, so a length that
        // changes meanwhile does no harm.
        bytes->reserve(static_cast<std::size_t>(info.st_size));
        std::uint8_t buffer[16 * 1024];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                why = std::string("cannot be read (") + std::strerror(errno) + ")";
                // Drops what was read so far: callers get the whole file or nothing.
                bytes.reset();
            }
            if (n <= 0) break;
            bytes->insert(bytes->end(), buffer, buffer + n);
        }
    }
    ::close(fd);
    return bytes;
}

}  // namespace

// A build that instantiates other templates raises the depth from 1 to 2 and back to 1, so only
// the outer call, reaching 0, flushes.
GameObject& instantiate(const Template& t, Transform* parent) {
    auto& in = Engine::get().internals();
    ++in.buildDepth;
    GameObject& root = GameObject::create(t.name, parent);
    if (t.build) guardedCall([&] { t.build(root); }, "template '", t.name, "'");
    --in.buildDepth;
    if (in.buildDepth == 0) in.flushAwakes();
    return root;
}

GameObject& instantiate(const Template& t, const Vec3& position, const Quat& rotation, Transform* parent) {
    auto& in = Engine::get().internals();
    // Place the copy before its components wake, so awake() sees the final pose.
    ++in.buildDepth;
    GameObject& root = instantiate(t, parent);
    root.transform().setPosition(position);
    root.transform().setRotation(rotation);
    --in.buildDepth;
    if (in.buildDepth == 0) in.flushAwakes();
    return root;
}

// Registering a name again assigns in place, so a pointer load() gave earlier then shows the new
// template.
void Resources::registerTemplate(const Template& t) { templates()[t.name] = t; }

const Template* Resources::load(const std::string& name) {
    auto it = templates().find(name);
    if (it == templates().end()) {
        Log::error("no template named '", name, "'");
        return nullptr;
    }
    return &it->second;
}

void Resources::setAssetRoot(std::string path) { rootOverride() = std::move(path); }

const std::string& Resources::assetRoot() {
    // The environment is read once, at the first call; an empty variable counts as unset.
    static const std::string builtIn = [] {
        const char* env = std::getenv("SEXTET_ASSETS_DIR");
        return std::string(env && *env ? env : SEXTET_DEFAULT_ASSETS);
    }();
    return rootOverride().empty() ? builtIn : rootOverride();
}

std::optional<std::string> Resources::assetPath(const std::string& name) {
    namespace fs = std::filesystem;
    fs::path rel(name);
    if (name.empty() || rel.is_absolute()) return std::nullopt;
    // Compares whole path parts: "a/../b" is refused, "a..b" passes.
    for (const auto& part : rel)
        if (part == "..") return std::nullopt;
    return (fs::path(assetRoot()) / rel).string();
}

std::optional<std::vector<std::uint8_t>> Resources::loadBytes(const std::string& name) {
    auto path = assetPath(name);
    if (!path) {
        Log::error("asset name refused: '", name, "'");
        return std::nullopt;
    }
    std::string why;
    auto bytes = readRegularFile(*path, why);
    if (!bytes) Log::error("asset ", why, ": ", *path);
    return bytes;
}

std::optional<std::string> Resources::loadText(const std::string& name) {
    auto bytes = loadBytes(name);
    if (!bytes) return std::nullopt;
    // An empty file gives an empty string, not nullopt.
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace sextet
