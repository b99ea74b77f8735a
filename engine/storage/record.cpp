/*
 * Frames a JSON field map as a checksummed binary record and takes it apart again. A record is the
 * magic bytes, three little-endian words and a CBOR payload; the encoders build it in memory, and
 * the save functions pass it to the atomic or the background writer. Reading runs the other way:
 * magic, size, version and checksum are checked before the CBOR is parsed. loadRecordFile adds the
 * handling of refused files on top of the states that inspectRecordFile reports.
 */
#include <array>
#include <cassert>
#include <climits>
#include <limits>
#include <mutex>
#include <set>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/storage/detail/cbor_guard.hpp"
#include "engine/storage/files.hpp"
#include "engine/storage/records.hpp"

namespace sextet {
namespace {

using json = nlohmann::json;

constexpr std::size_t kHeaderWords = 3;   // version, payload size, payload CRC-32

// Entry i is what remains after shifting the byte i out bit by bit, low bit first, so entry 0 is 0
// and entry 128 is 0xEDB88320 itself.
constexpr std::array<std::uint32_t, 256> makeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

// The common CRC-32 (the one zlib and PNG use); pass the previous result to continue it.
std::uint32_t crc32(std::span<const std::uint8_t> bytes, std::uint32_t previous = 0) {
    static constexpr auto table = makeCrcTable();
    // This inversion undoes the one on return, so crc32(b, crc32(a)) equals the checksum of a
    // followed by b; with previous 0 the register starts as all ones.
    std::uint32_t c = ~previous;
    for (std::uint8_t b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return ~c;
}

// Covers everything but itself, so a flipped version or size bit is caught as well.
std::uint32_t checksumOf(std::span<const std::uint8_t> headBeforeChecksum, std::span<const std::uint8_t> payload) {
    return crc32(payload, crc32(headBeforeChecksum));
}

// Low byte first whatever the machine's byte order: 0x01020304 goes out as 04 03 02 01.
void putWord(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Does no bounds check: four bytes must exist from at on, which decodeRecord ensures by testing
// the header size first.
std::uint32_t getWord(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
    return v;
}

std::optional<Record> reject(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return std::nullopt;
}

std::optional<json> parsePayload(std::span<const std::uint8_t> payload, std::string* error) {
    if (auto why = detail::checkCbor(payload)) {
        if (error) *error = "record payload " + *why;
        return std::nullopt;
    }
    // The true demands that the payload is used up to its last byte; the false asks for a
    // discarded value in place of an exception.
    json fields = json::from_cbor(payload.begin(), payload.end(), true, false);
    if (fields.is_discarded()) {
        if (error) *error = "record payload cannot be parsed";
        return std::nullopt;
    }
    return fields;
}

}  // namespace

namespace {
std::vector<std::uint8_t> frameRecord(std::string_view magic, int version, const std::vector<std::uint8_t>& payload) {
    std::vector<std::uint8_t> out(magic.begin(), magic.end());
    out.reserve(out.size() + 4 * kHeaderWords + payload.size());
    putWord(out, static_cast<std::uint32_t>(version));
    putWord(out, static_cast<std::uint32_t>(payload.size()));
    // At this point out holds exactly the magic, version and size, the same bytes decodeRecord
    // feeds to the checksum, so this word must come after those and before the payload.
    putWord(out, checksumOf(out, payload));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}
}  // namespace

std::vector<std::uint8_t> encodeRecord(std::string_view magic, int version, const json& fields) {
    assert(!magic.empty() && version >= 0 && fields.is_object());
    return frameRecord(magic, version, json::to_cbor(fields));
}

// Differs from encodeRecord in the bytes only: ordered_json writes the fields in insertion order,
// while plain json sorts them by key. decodeRecord reads both.
std::vector<std::uint8_t> encodeOrderedRecord(std::string_view magic, int version, const nlohmann::ordered_json& fields) {
    assert(!magic.empty() && version >= 0 && fields.is_object());
    return frameRecord(magic, version, nlohmann::ordered_json::to_cbor(fields));
}

std::optional<Record> decodeRecord(std::span<const std::uint8_t> bytes, std::string_view magic, std::string* error) {
    const std::string name(magic);
    // Compares only the bytes that exist, so empty input, or input that stops inside the magic,
    // passes here and is reported as a truncated header.
    const std::size_t shown = std::min(bytes.size(), magic.size());
    if (!std::equal(magic.begin(), magic.begin() + shown, bytes.begin()))
        return reject(error, "not a " + name + " record");
    const std::size_t headerSize = magic.size() + 4 * kHeaderWords;
    if (bytes.size() < headerSize) return reject(error, "truncated " + name + " record header");

    const std::uint32_t version = getWord(bytes, magic.size());
    const std::uint32_t payloadSize = getWord(bytes, magic.size() + 4);
    const std::uint32_t checksum = getWord(bytes, magic.size() + 8);
    // Cannot wrap after the header check. The payload must fill the rest exactly: with a four-byte
    // magic the header takes 16 bytes, so a 20-byte input needs a size word of 4.
    const std::size_t available = bytes.size() - headerSize;
    if (available < payloadSize)
        return reject(error, "truncated " + name + " record: " + std::to_string(available) + " of " +
                                 std::to_string(payloadSize) + " payload bytes");
    if (available > payloadSize) return reject(error, "unexpected bytes after the " + name + " record");
    // Record carries the version as an int, and a larger word would not fit the cast below.
    if (version > static_cast<std::uint32_t>(INT_MAX)) return reject(error, "bad " + name + " record version");

    const auto payload = bytes.subspan(headerSize);
    if (checksumOf(bytes.first(magic.size() + 8), payload) != checksum) return reject(error, name + " record checksum mismatch");
    try {
        std::optional<json> fields = parsePayload(payload, error);
        if (!fields) return std::nullopt;
        if (!fields->is_object()) return reject(error, name + " record payload is not a field map");
        return Record{static_cast<int>(version), std::move(*fields)};
    } catch (const std::exception& e) {
        // The parser still throws for some malformed sizes even when asked not to.
        return reject(error, name + " record payload cannot be parsed: " + e.what());
    }
}

// Encodes on the calling thread, so changes made to fields after this returns do not reach the
// saved bytes.
void saveRecordInBackground(std::string path, std::string_view magic, int version, const nlohmann::json& fields,
                            SaveDone done) {
    saveInBackground(std::move(path), encodeRecord(magic, version, fields), std::move(done));
}

bool writeRecordFile(const std::string& path, std::string_view magic, int version, const json& fields,
                     std::string* error) {
    return writeFileAtomic(path, encodeRecord(magic, version, fields), error);
}

std::optional<Record> readRecordFile(const std::string& path, std::string_view magic, std::string* error) {
    auto bytes = readFile(path, error);
    if (!bytes) return std::nullopt;
    std::string why;
    // Decodes into a separate string so the path can go in front of the reason; a failed readFile
    // has already stored its own.
    auto record = decodeRecord(*bytes, magic, &why);
    if (!record && error) *error = path + ": " + why;
    return record;
}

RecordFile inspectRecordFile(const std::string& path, std::string_view magic) {
    RecordFile file;
    if (!fileExists(path)) return file;
    auto bytes = readFile(path, &file.error);
    if (!bytes) {
        // Held by readFile (which says so) unless it went away in between.
        if (isHeldForThisProcess(path)) file.state = RecordFile::State::Unreadable;
        return file;
    }
    // Stored before decoding, so a refused record still carries the raw bytes that loadRecordFile
    // keeps as a copy.
    file.bytes = std::move(*bytes);
    auto record = decodeRecord(file.bytes, magic, &file.error);
    if (!record) {
        file.state = RecordFile::State::Refused;
        return file;
    }
    file.state = RecordFile::State::Read;
    file.record = std::move(*record);
    return file;
}

namespace {
// A profile is loaded again where the menu and the games start: the same refused bytes are
// told and kept once per process, not at every load.
bool firstRefusal(const std::string& path, std::span<const std::uint8_t> bytes) {
    static std::mutex mutex;
    static std::set<std::pair<std::string, std::uint32_t>> told;
    std::lock_guard lock(mutex);
    // The checksum is part of the key, so the same path refused with different bytes counts as
    // new; emplace reports true only for a pair not yet in the set.
    return told.emplace(path, crc32(bytes)).second;
}
}  // namespace

// Fills *bytes with the raw file only when a record is returned; on every other outcome it is left
// untouched.
std::optional<Record> loadRecordFile(const std::string& path, std::string_view magic, std::vector<std::uint8_t>* bytes) {
    RecordFile file = inspectRecordFile(path, magic);
    if (file.state == RecordFile::State::Refused && file.bytes.empty()) {
        // An empty file holds nothing to keep; what is in memory stays.
        Log::warning("the file ", path, " is empty; keeping what is in memory");
        return std::nullopt;
    }
    // A repeated refusal skips only the error line and the copy; the load still returns nothing.
    if (file.state == RecordFile::State::Refused && firstRefusal(path, file.bytes)) {
        Log::error("loading error ", path, ": ", file.error);
        keepRefusedFile(path, file.bytes);
    }
    if (file.state != RecordFile::State::Read) return std::nullopt;
    if (bytes) *bytes = std::move(file.bytes);
    return std::move(file.record);
}

}  // namespace sextet
