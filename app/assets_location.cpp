#include "app/assets_location.hpp"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/platform/platform.hpp"

namespace sextet::app {
namespace fs = std::filesystem;
namespace {
// The file every scene set-up reads first; its absence means the folder is not ours.
constexpr const char* kProbe = "config/services.json";

std::string problemWith(const std::string& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return "not a folder";
    if (::access(folder.c_str(), R_OK | X_OK) != 0) return "not readable";
    const std::string probe = (fs::path(folder) / kProbe).string();
    if (!fs::is_regular_file(probe, ec) || ::access(probe.c_str(), R_OK) != 0)
        return std::string(kProbe) + " is missing or unreadable";
    return {};
}
}  // namespace

std::optional<std::string> installedAssetsBesideBinary() {
    const fs::path exe = platform::executablePath();
    if (exe.empty()) return std::nullopt;
    // An installed binary lives in .../bin (.../games in the Debian package); a build-tree
    // binary does not and keeps the configured folder. An installed one never falls back to
    // the source tree.
    const fs::path folder = exe.parent_path().filename();
    if (folder != "bin" && folder != "games") return std::nullopt;
    return (exe.parent_path().parent_path() / "share" / "sextet").string();
}

AssetsChoice chooseAssets(const std::string& fromCommandLine, const std::string& builtIn) {
    AssetsChoice c;
    if (!fromCommandLine.empty()) c.folder = fromCommandLine;
    else if (const char* env = std::getenv("SEXTET_ASSETS_DIR"); env && *env) c.folder = env;
    else if (auto installed = installedAssetsBesideBinary()) c.folder = *installed;
    else c.folder = builtIn;
    c.problem = problemWith(c.folder);
    return c;
}

}  // namespace sextet::app
