#pragma once
// The player's data on disk: where the data folder is, crash-safe file writes, self-describing
// binary records and the preference store. Main thread only, like every other runtime call.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace sextet {

// ---- Data folder -------------------------------------------------------------------------

// Uses this folder instead of the environment (the --data-dir option); empty clears it.
void setDataFolderOverride(std::string dir);
// The override, else $SEXTET_DATA_DIR, else $XDG_DATA_HOME/sextet, else ~/.local/share/sextet;
// created on first use (an error line if it cannot be).
std::string dataFolder();
// The games' name for dataFolder().
std::string persistentDataPath();
// Changes whenever the override moves the folder; holders of paths inside it recompute them.
std::uint64_t dataFolderGeneration();

// ---- Files -------------------------------------------------------------------------------

// True if something exists at the path.
bool fileExists(const std::string& path);
// Writes a temporary file beside the target, syncs it and renames it over the target, so the
// target holds either its old or its new content, never a mix. On failure the temporary file
// is removed, the target untouched and the reason stored in *error.
[[nodiscard]] bool writeFileAtomic(const std::string& path, std::span<const std::uint8_t> bytes,
                                   std::string* error = nullptr);
[[nodiscard]] bool writeFileAtomic(const std::string& path, std::string_view bytes,
                                   std::string* error = nullptr);
// The whole file, or nothing with the reason in *error.
std::optional<std::vector<std::uint8_t>> readFile(const std::string& path, std::string* error = nullptr);

// ---- Records -----------------------------------------------------------------------------
// Layout: magic bytes; version, payload size and a CRC-32 of all the other bytes (each 32-bit
// little-endian); then the payload: a CBOR map of field name -> value.

struct Record {
    int version = 0;
    nlohmann::json fields = nlohmann::json::object();
};

// Encodes a field map (a JSON object) under the given magic and version.
std::vector<std::uint8_t> encodeRecord(std::string_view magic, int version, const nlohmann::json& fields);
// Decodes bytes written by encodeRecord with the same magic; nothing (and the reason) for
// truncated, damaged or foreign input. Never throws.
std::optional<Record> decodeRecord(std::span<const std::uint8_t> bytes, std::string_view magic,
                                   std::string* error = nullptr);
// encodeRecord + writeFileAtomic.
[[nodiscard]] bool writeRecordFile(const std::string& path, std::string_view magic, int version,
                                   const nlohmann::json& fields, std::string* error = nullptr);
// readFile + decodeRecord.
std::optional<Record> readRecordFile(const std::string& path, std::string_view magic,
                                     std::string* error = nullptr);

// Reads named fields of a decoded record into typed variables. A missing field leaves its
// variable as it is. A field of the wrong type, or a number its variable cannot hold, fails
// the reader and leaves the variable too, so a caller can copy nothing unless ok().
class RecordReader {
public:
    explicit RecordReader(const nlohmann::json& fields) : fields_(fields) {}

    RecordReader& field(std::string_view name, bool& out);
    RecordReader& field(std::string_view name, std::int32_t& out);
    RecordReader& field(std::string_view name, std::int64_t& out);
    RecordReader& field(std::string_view name, float& out);
    RecordReader& field(std::string_view name, double& out);
    RecordReader& field(std::string_view name, std::string& out);
    // Enumerations are stored as their underlying integer, with no range check.
    template <class E>
        requires std::is_enum_v<E>
    RecordReader& field(std::string_view name, E& out) {
        using Stored = std::conditional_t<(sizeof(E) > 4), std::int64_t, std::int32_t>;
        Stored value = static_cast<Stored>(out);
        field(name, value);
        out = static_cast<E>(value);
        return *this;
    }

    // The raw value of a field (for lists and nested maps), or null if it is missing.
    const nlohmann::json* find(std::string_view name) const;
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

private:
    const nlohmann::json* lookup(std::string_view name, bool (nlohmann::json::*isType)() const noexcept,
                                 const char* typeName);
    void fail(std::string_view name, const char* why);

    const nlohmann::json& fields_;
    std::string error_;
};

// ---- Preference store --------------------------------------------------------------------
// Integers, floats and strings by key in "prefs.json" in the data folder, loaded on first use.
// A key read as another type than it was set with gives the default. Written by save(), and
// by installStorage()'s system on scene change, pause, quit and every few seconds while dirty.

class Prefs {
public:
    static constexpr const char* kFileName = "prefs.json";
    static constexpr float kAutosaveInterval = 3.0f;   // real seconds between automatic writes

    static int getInt(const std::string& key, int defaultValue = 0);
    static float getFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string getString(const std::string& key, const std::string& defaultValue = "");
    static void setInt(const std::string& key, int value);
    static void setFloat(const std::string& key, float value);
    static void setString(const std::string& key, const std::string& value);
    static bool hasKey(const std::string& key);
    static void deleteKey(const std::string& key);
    static void deleteAll();
    // Writes the store if it changed; false (and one error line) if the write failed.
    static bool save();
    static bool isDirty();
    static std::string filePath();
    // Drops the in-memory store unsaved, so the next call reads the file like a fresh start.
    static void reloadForTests();
};

// Registers the system that writes the preference store at the moments listed above.
void installStorage();

}  // namespace sextet
