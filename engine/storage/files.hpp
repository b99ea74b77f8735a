#pragma once
// Crash-safe file writes and reads, and the files this process must leave as they are.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sextet {

// True if something exists at the path.
bool fileExists(const std::string& path);
// Writes a temporary file beside the target, syncs it and renames it over the target, so the
// target holds either its old or its new content, never a mix. On failure the temporary file
// is removed, the target untouched and the reason stored in *error.
[[nodiscard]] bool writeFileAtomic(const std::string& path, std::span<const std::uint8_t> bytes,
                                   std::string* error = nullptr);
[[nodiscard]] bool writeFileAtomic(const std::string& path, std::string_view bytes,
                                   std::string* error = nullptr);
// The whole file, or nothing with the reason in *error. Only regular files are read. A file
// that is there but cannot be read (refused, a read error, a loop of links, a FIFO) is held.
std::optional<std::vector<std::uint8_t>> readFile(const std::string& path, std::string* error = nullptr);

// A file that could not be read may still hold the player's bytes: a held path refuses every
// write in this process (writeFileAtomic fails with the reason); holding logs one line.
void holdFileForThisProcess(const std::string& path, const std::string& why);
// Every file directly in the folder is held (another instance owns it); no line.
void holdFolderForThisProcess(const std::string& folder);
bool isHeldForThisProcess(const std::string& path);
void releaseHoldsForTests();
// Keeps bytes a reader refused as damagedCopyPath(path), the newest refused copy, written
// before any save of the path handed over later; if the copy fails, the path is held.
void keepRefusedFile(const std::string& path, std::span<const std::uint8_t> bytes);
std::string damagedCopyPath(const std::string& path);   // "<path>.damaged"

}  // namespace sextet
