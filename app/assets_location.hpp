#pragma once
// Where the app's assets are: --assets-dir, else $SEXTET_ASSETS_DIR, else share/sextet beside
// the installed binary (bin/../share/sextet, or games/../ in the Debian package), else the
// source tree the build was configured in.
#include <optional>
#include <string>

namespace sextet::app {

struct AssetsChoice {
    std::string folder;   // the folder chosen (also when it turns out unusable)
    std::string problem;  // empty when the folder holds readable assets
};

// `fromCommandLine` is --assets-dir (empty when not given); `builtIn` the configured default.
AssetsChoice chooseAssets(const std::string& fromCommandLine, const std::string& builtIn);

// share/sextet beside the running binary when it runs from a bin/ or games/ folder (an install).
std::optional<std::string> installedAssetsBesideBinary();

}  // namespace sextet::app
