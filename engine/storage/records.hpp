#pragma once
// Self-describing binary records and the described-record readers and writers; the one
// storage header with JSON in it.
#include <charconv>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/storage/writer.hpp"

namespace sextet {

// Layout: magic bytes; version, payload size and a CRC-32 of all the other bytes (each 32-bit
// little-endian); then the payload: a CBOR map of field name -> value.

struct Record {
    int version = 0;
    nlohmann::json fields = nlohmann::json::object();
};

// Encodes a field map (a JSON object) under the given magic and version.
std::vector<std::uint8_t> encodeRecord(std::string_view magic, int version, const nlohmann::json& fields);
// The same, keeping the fields in the order they were inserted (for formats with a fixed
// field order); read back with decodeRecord like any other record.
std::vector<std::uint8_t> encodeOrderedRecord(std::string_view magic, int version, const nlohmann::ordered_json& fields);
// Decodes bytes written by encodeRecord with the same magic; nothing (and the reason) for
// truncated, damaged or foreign input. Never throws.
std::optional<Record> decodeRecord(std::span<const std::uint8_t> bytes, std::string_view magic,
                                   std::string* error = nullptr);
// encodeRecord + saveInBackground.
void saveRecordInBackground(std::string path, std::string_view magic, int version, const nlohmann::json& fields,
                            SaveDone done = {});
// encodeRecord + writeFileAtomic.
[[nodiscard]] bool writeRecordFile(const std::string& path, std::string_view magic, int version,
                                   const nlohmann::json& fields, std::string* error = nullptr);
// readFile + decodeRecord.
std::optional<Record> readRecordFile(const std::string& path, std::string_view magic,
                                     std::string* error = nullptr);

// A record file as the loaders of the player's files see it. Nothing is logged or kept here.
struct RecordFile {
    enum class State { Absent, Read, Unreadable, Refused };
    State state = State::Absent;   // Unreadable: readFile held the path and said so
    Record record;                 // when Read
    std::vector<std::uint8_t> bytes;   // when Read or Refused
    std::string error;             // why it was refused
};
RecordFile inspectRecordFile(const std::string& path, std::string_view magic);
// The one load path of a player's record file: the record, or nothing when the file is absent,
// empty (one warning), cannot be read (held, said once) or is refused (one "loading error <path>: <why>" line, and
// the bytes kept as its damaged copy before any later save). `bytes`, when given, receives the
// bytes a record came from.
std::optional<Record> loadRecordFile(const std::string& path, std::string_view magic,
                                     std::vector<std::uint8_t>* bytes = nullptr);

// Reads named fields of a decoded record into typed variables. A missing field leaves its
// variable as it is. A field of the wrong type, or a number its variable cannot hold, fails
// the reader and leaves the variable too, so a caller can copy nothing unless ok().
// Besides scalars it reads lists (std::vector), maps (std::map with text or integer keys,
// integers stored as decimal text) and nested described records (see RecordWriter).
class RecordReader {
public:
    // `prefix` goes before field names in the error (the path of a nested record).
    explicit RecordReader(const nlohmann::json& fields, std::string prefix = {})
        : fields_(fields), prefix_(std::move(prefix)) {}

    template <class T> RecordReader& field(std::string_view name, T& out) {
        if (const nlohmann::json* v = find(name)) value(*v, name, out);
        return *this;
    }

    // One stored value into a variable; `label` names it in the error.
    void value(const nlohmann::json& v, std::string_view label, bool& out);
    void value(const nlohmann::json& v, std::string_view label, std::int32_t& out);
    void value(const nlohmann::json& v, std::string_view label, std::int64_t& out);
    void value(const nlohmann::json& v, std::string_view label, float& out);
    void value(const nlohmann::json& v, std::string_view label, double& out);
    void value(const nlohmann::json& v, std::string_view label, std::string& out);
    // Enumerations are stored as their underlying integer, with no range check.
    template <class E>
        requires std::is_enum_v<E>
    void value(const nlohmann::json& v, std::string_view label, E& out) {
        using Stored = std::conditional_t<(sizeof(E) > 4), std::int64_t, std::int32_t>;
        Stored stored = static_cast<Stored>(out);
        value(v, label, stored);
        out = static_cast<E>(stored);
    }
    // A stored list replaces the whole list.
    template <class T> void value(const nlohmann::json& v, std::string_view label, std::vector<T>& out);
    // A stored map replaces the whole map.
    template <class K, class V> void value(const nlohmann::json& v, std::string_view label, std::map<K, V>& out);
    // A nested record: its missing fields keep their values, as at the top level.
    template <class T>
        requires requires(T& t, RecordReader& r) { t.describe(r); }
    void value(const nlohmann::json& v, std::string_view label, T& out);

    // The raw value of a field, or null if it is missing.
    const nlohmann::json* find(std::string_view name) const;
    bool ok() const { return errors_.empty(); }
    // The first failure, and every failure in field order (a lenient caller keeps the rest).
    const std::string& error() const { return errors_.empty() ? kNoError : errors_.front(); }
    const std::vector<std::string>& errors() const { return errors_; }

private:
    void fail(std::string_view name, const char* why);
    template <class K> static bool parseKey(const std::string& text, K& key);
    static inline const std::string kNoError;

    const nlohmann::json& fields_;
    std::string prefix_;
    std::vector<std::string> errors_;
};

// Writes named fields into a field map for encodeRecord, the mirror of RecordReader. A record
// type describes its fields once, for both directions:
//     struct Price {
//         std::string name;
//         std::int32_t cost = 0;
//         template <class Fields> void describe(Fields& f) { f.field("name", name).field("cost", cost); }
//     };
class RecordWriter {
public:
    template <class T> RecordWriter& field(std::string_view name, const T& v) {
        fields_[std::string(name)] = toValue(v);
        return *this;
    }
    const nlohmann::json& fields() const { return fields_; }

    template <class T> static nlohmann::json toValue(const T& v);

private:
    nlohmann::json fields_ = nlohmann::json::object();
};

template <class T>
concept DescribedRecord = requires(T& t, RecordWriter& w, RecordReader& r) {
    t.describe(w);
    t.describe(r);
};

// The field map of a described record.
template <DescribedRecord T> nlohmann::json recordFields(const T& record) {
    RecordWriter w;
    const_cast<T&>(record).describe(w);   // the writer only reads the fields
    return w.fields();
}

// Reads a described record from a field map, all or nothing: on a bad field `record` keeps
// every value, and false comes back with the reason in *error.
template <DescribedRecord T>
bool readRecordFields(const nlohmann::json& fields, T& record, std::string* error = nullptr) {
    T copy = record;
    RecordReader r(fields);
    copy.describe(r);
    if (!r.ok()) {
        if (error) *error = r.error();
        return false;
    }
    record = std::move(copy);
    return true;
}

// Reads a described record field by field: a bad field keeps its value in `record`, every
// other field loads. The failures come back in field order (none when all loaded).
template <DescribedRecord T> std::vector<std::string> readRecordFieldsLeniently(const nlohmann::json& fields, T& record) {
    RecordReader r(fields);
    record.describe(r);
    return r.errors();
}

template <class T> nlohmann::json RecordWriter::toValue(const T& v) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string>) {
        return v;
    } else if constexpr (std::is_enum_v<T>) {
        using Stored = std::conditional_t<(sizeof(T) > 4), std::int64_t, std::int32_t>;
        return static_cast<Stored>(v);
    } else if constexpr (std::is_integral_v<T> || std::is_floating_point_v<T>) {
        return v;
    } else if constexpr (requires { typename T::key_type; typename T::mapped_type; }) {
        nlohmann::json out = nlohmann::json::object();
        for (const auto& [key, item] : v) {
            if constexpr (std::is_integral_v<typename T::key_type>) out[std::to_string(key)] = toValue(item);
            else out[std::string(key)] = toValue(item);
        }
        return out;
    } else if constexpr (requires { typename T::value_type; v.begin(); }) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& item : v) out.push_back(toValue(item));
        return out;
    } else {
        return recordFields(v);
    }
}

template <class T> void RecordReader::value(const nlohmann::json& v, std::string_view label, std::vector<T>& out) {
    if (!v.is_array()) return fail(label, "is not a list");
    std::vector<T> items(v.size());
    const std::size_t before = errors_.size();
    for (std::size_t i = 0; i < items.size(); ++i)
        value(v[i], std::string(label) + "[" + std::to_string(i) + "]", items[i]);
    if (errors_.size() == before) out = std::move(items);
}

template <class K, class V>
void RecordReader::value(const nlohmann::json& v, std::string_view label, std::map<K, V>& out) {
    if (!v.is_object()) return fail(label, "is not a map");
    std::map<K, V> items;
    const std::size_t before = errors_.size();
    for (const auto& [text, item] : v.items()) {
        const std::string itemLabel = std::string(label) + "[" + text + "]";
        K key{};
        if (!parseKey(text, key)) return fail(itemLabel, "has a key that is not an integer");
        value(item, itemLabel, items[key]);
    }
    if (errors_.size() == before) out = std::move(items);
}

template <class T>
    requires requires(T& t, RecordReader& r) { t.describe(r); }
void RecordReader::value(const nlohmann::json& v, std::string_view label, T& out) {
    if (!v.is_object()) return fail(label, "is not a record");
    T copy = out;
    RecordReader inner(v, prefix_ + std::string(label) + ".");
    copy.describe(inner);
    if (!inner.ok()) {
        errors_.insert(errors_.end(), inner.errors().begin(), inner.errors().end());
        return;
    }
    out = std::move(copy);
}

template <class K> bool RecordReader::parseKey(const std::string& text, K& key) {
    if constexpr (std::is_integral_v<K>) {
        const char* end = text.data() + text.size();
        auto [ptr, ec] = std::from_chars(text.data(), end, key);
        return ec == std::errc() && ptr == end;
    } else {
        key = K(text);
        return true;
    }
}

}  // namespace sextet
