#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <atomic>
#include <cmath>
#include <limits>
#include <map>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/storage/files.hpp"
#include "engine/storage/prefs.hpp"
#include "engine/storage/writer.hpp"

namespace sextet {
namespace {

using json = nlohmann::json;
using Value = std::variant<int, float, std::string>;

struct Store {
    bool loaded = false;
    std::uint64_t generation = 0;   // of the data folder the values were read from
    bool dirty = false;
    std::map<std::string, Value, std::less<>> values;
};

Store& store() {
    static Store s;
    return s;
}

// The store keeps 32-bit integers; a wider number in a hand-edited file is not ours.
std::optional<Value> toValue(const json& v) {
    constexpr std::int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        return u <= static_cast<std::uint64_t>(hi) ? std::optional<Value>(static_cast<int>(u)) : std::nullopt;
    }
    if (v.is_number_integer()) {
        auto i = v.get<std::int64_t>();
        return i >= lo && i <= hi ? std::optional<Value>(static_cast<int>(i)) : std::nullopt;
    }
    // A float beyond float range in an edited file is clamped: inf would be written as null.
    if (v.is_number_float()) {
        constexpr double kMax = std::numeric_limits<float>::max();
        return Value(static_cast<float>(std::clamp(v.get<double>(), -kMax, kMax)));
    }
    if (v.is_string()) return Value(v.get<std::string>());
    return std::nullopt;
}

bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; }

// JSON has no NaN, Infinity or number past the double range, and one such token in an edited
// file would fail the whole parse; outside strings they become null, so only their keys go.
std::string withBadNumbersAsNull(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"') {   // a string, escapes and all, as it is
            const std::size_t start = i++;
            while (i < text.size() && text[i] != '"') i += text[i] == '\\' ? 2 : 1;
            i = std::min(i + 1, text.size());
            out.append(text.substr(start, i - start));
            continue;
        }
        if (!isWordChar(c) && !(c == '-' || c == '+')) {
            out.push_back(c);
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end < text.size() && (isWordChar(text[end]) || ((text[end] == '-' || text[end] == '+') &&
                                                                (text[end - 1] == 'e' || text[end - 1] == 'E'))))
            ++end;
        const std::string token(text.substr(i, end - i));
        i = end;
        if (token == "true" || token == "false" || token == "null") {
            out += token;
            continue;
        }
        char* parsed = nullptr;
        const double number = std::strtod(token.c_str(), &parsed);
        const bool wellFormed = !token.empty() && parsed == token.c_str() + token.size() &&
                                (std::isdigit(static_cast<unsigned char>(token.back())) || token.back() == '.');
        out += wellFormed && std::isfinite(number) ? token : std::string("null");
    }
    return out;
}

// Whether the file was taken whole, or refused whole or in part.
enum class ReadResult { Read, Refused };

ReadResult parseInto(Store& s, const std::string& path, std::string_view text) {
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) doc = json::parse(withBadNumbersAsNull(text), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::error("damaged preference file ", path, "; starting with empty preferences");
        return ReadResult::Refused;
    }
    bool dropped = false;
    for (auto& [key, v] : doc.items()) {
        if (auto value = toValue(v)) {
            s.values.emplace(key, std::move(*value));
            continue;
        }
        Log::warning("preference file ", path, ": \"", key, "\" has no usable value (", v.dump(), "); dropped");
        dropped = true;
    }
    return dropped ? ReadResult::Refused : ReadResult::Read;
}

void readInto(Store& s, const std::string& path) {
    std::string error;
    // A file that is there but cannot be read is held by readFile: the store plays on in
    // memory and is never written over it.
    auto bytes = readFile(path, &error);
    if (!bytes) {
        if (!isHeldForThisProcess(path)) Log::error("cannot read the preferences: ", error);
        return;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    if (parseInto(s, path, text) == ReadResult::Refused) keepRefusedFile(path, *bytes);
}

Store& loaded() {
    Store& s = store();
    const std::uint64_t generation = dataFolderGeneration();
    if (s.loaded && s.generation == generation) return s;
    // A moved data folder is another player's store; nothing of the old one carries over.
    s = Store{};
    s.loaded = true;
    s.generation = generation;
    const std::string path = Prefs::filePath();
    if (fileExists(path)) readInto(s, path);
    return s;
}

template <class T> T get(const std::string& key, const T& defaultValue) {
    Store& s = loaded();
    auto it = s.values.find(key);
    if (it == s.values.end()) return defaultValue;
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : defaultValue;
}

void set(const std::string& key, Value value) {
    Store& s = loaded();
    auto it = s.values.find(key);
    if (it != s.values.end() && it->second == value) return;
    s.values.insert_or_assign(key, std::move(value));
    s.dirty = true;
}

std::atomic<bool> writeFailing = false;   // set and cleared by the writer thread

json toJson(const Store& s) {
    json doc = json::object();
    for (const auto& entry : s.values) std::visit([&](const auto& v) { doc[entry.first] = v; }, entry.second);
    return doc;
}

}  // namespace

int Prefs::getInt(const std::string& key, int defaultValue) { return get<int>(key, defaultValue); }
float Prefs::getFloat(const std::string& key, float defaultValue) { return get<float>(key, defaultValue); }
std::string Prefs::getString(const std::string& key, const std::string& defaultValue) {
    return get<std::string>(key, defaultValue);
}

void Prefs::setInt(const std::string& key, int value) { set(key, value); }
void Prefs::setFloat(const std::string& key, float value) {
    // JSON has no infinity or NaN: the key would be saved as null and lost.
    if (!std::isfinite(value)) {
        Log::error("preferences: ", key, " refused the non-finite value ", value, "; keeping ", getFloat(key));
        return;
    }
    set(key, value);
}
void Prefs::setString(const std::string& key, const std::string& value) { set(key, value); }

bool Prefs::hasKey(const std::string& key) { return loaded().values.contains(key); }

void Prefs::deleteKey(const std::string& key) {
    if (loaded().values.erase(key) > 0) store().dirty = true;
}

void Prefs::deleteAll() {
    Store& s = loaded();
    if (s.values.empty()) return;
    s.values.clear();
    s.dirty = true;
}

namespace {

// Hands the store to the writer thread; `done` learns the result there. Nothing to write is
// a success at once.
bool handOver(const SaveDone& then) {
    Store& s = store();
    if (!s.loaded || !Prefs::isDirty() || s.generation != dataFolderGeneration()) return false;
    if (isHeldForThisProcess(Prefs::filePath())) return false;   // said once when it was held
    // Text that is not valid UTF-8 is written with replacement characters rather than lost.
    const std::string text = toJson(s).dump(2, ' ', false, json::error_handler_t::replace) + "\n";
    s.dirty = false;
    saveInBackground(Prefs::filePath(), text, [then](bool ok, const std::string& error) {
        // A failed write leaves the store dirty for the next attempt; logged once until one works.
        if (!ok && !writeFailing.exchange(true)) Log::error("cannot save the preferences: ", error);
        if (ok) writeFailing = false;
        if (then) then(ok, error);
    });
    return true;
}

}  // namespace

bool Prefs::save() {
    auto result = std::make_shared<std::atomic<bool>>(true);
    if (!handOver([result](bool ok, const std::string&) { *result = ok; }))
        return !(store().loaded && isDirty() && isHeldForThisProcess(filePath()));
    waitForSaves();
    return *result;
}

void Prefs::saveInBackground() { (void)handOver({}); }

bool Prefs::isDirty() { return store().loaded && (store().dirty || writeFailing); }

std::string Prefs::filePath() { return dataFolder() + "/" + kFileName; }

void Prefs::reloadForTests() { store() = Store{}; }

}  // namespace sextet
