/*
 * Turns levels into the bytes of one record and back, with JSON fields as the step between.
 * Writing a file goes through the same encoder; decoding first checks the bytes as a record, then
 * builds levels from its fields.
 */
#include "games/lintaro/level_record.hpp"

#include "engine/storage/files.hpp"
#include "engine/storage/records.hpp"
#include "games/lintaro/level_list.hpp"

namespace sextet::lintaro {

std::vector<std::uint8_t> encodeLevelList(const std::vector<Level>& levels) {
    return encodeOrderedRecord(kLevelListMagic, kLevelListVersion, levelListToJson(levels));
}

std::optional<std::vector<Level>> decodeLevelList(std::span<const std::uint8_t> bytes, std::string& error) {
    auto record = decodeRecord(bytes, kLevelListMagic, &error);
    if (!record) return std::nullopt;
    return levelListFromJson(record->fields, error);
}

bool writeLevelListFile(const std::string& path, const std::vector<Level>& levels, std::string& error) {
    return writeFileAtomic(path, encodeLevelList(levels), &error);
}

}  // namespace sextet::lintaro
