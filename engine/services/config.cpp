#include "engine/services/config.hpp"

#include <cmath>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/platform/platform.hpp"

namespace sextet {
namespace {

using nlohmann::json;

constexpr const char* kConfigName = "config/services.json";

// Reads one field, keeping the default when it is absent; a value of the wrong type is
// reported and ignored so one typo does not cost the rest of the file.
template <class T> void read(const json& obj, const char* key, T& out, const char* section) {
    if (!obj.is_object() || !obj.contains(key)) return;
    try {
        // The conversion throws before anything is assigned, so the default survives. A map such
        // as ids is converted as a whole: one entry of the wrong type rejects all of them.
        out = obj.at(key).get<T>();
    } catch (const json::exception&) {
        Log::error("services: ", section, ".", key, " has the wrong type in ", kConfigName, "; using the default");
    }
}

// Reads one number that must lie in lo..hi (and be whole for an integer): anything else,
// 1e300 for a count or an infinite delay included, is one line and the key's default.
template <class T> void readNumber(const json& obj, const char* key, T& out, T lo, T hi, const char* section) {
    if (!obj.is_object() || !obj.contains(key)) return;
    const json& v = obj.at(key);
    // A float without a fraction counts as whole: for maxEntries 50.0 is taken as 50, while 50.5
    // is refused.
    const bool whole = v.is_number_integer() || (v.is_number_float() && std::isfinite(v.get<double>()) &&
                                                  std::trunc(v.get<double>()) == v.get<double>());
    bool ok = v.is_number() && (std::is_floating_point_v<T> || whole);
    if (ok) {
        // Compared as long double, which holds every 64-bit integer and every double exactly enough.
        const long double value = v.is_number_unsigned() ? static_cast<long double>(v.get<std::uint64_t>())
                                  : v.is_number_integer() ? static_cast<long double>(v.get<std::int64_t>())
                                                          : static_cast<long double>(v.get<double>());
        ok = std::isfinite(value) && value >= static_cast<long double>(lo) && value <= static_cast<long double>(hi);
        // The cast comes after the range test because converting an out-of-range float such as
        // 1e300 to an integer is undefined. On failure out is untouched, so the message below
        // prints the default.
        if (ok) out = v.is_number_float() ? static_cast<T>(v.get<double>()) : static_cast<T>(value);
    }
    if (!ok)
        Log::error("services: ", section, ".", key, " is not a number from ", lo, " to ", hi, " in ", kConfigName,
                   "; using the default ", out);
}

constexpr double kMaxDelaySeconds = 3600;   // an hour: longer is a typo, not a test setting

// A missing section, or one that is not an object, reads as empty, so its fields keep their
// defaults and nested calls need no checks. The empty object is static because a reference to it
// is returned.
const json& section(const json& root, const char* name) {
    static const json empty = json::object();
    auto it = root.find(name);
    return it != root.end() && it->is_object() ? *it : empty;
}

void readLeaderboard(const json& j, LeaderboardConfig& c) {
    read(j, "supported", c.supported, "leaderboard");
    read(j, "signInSucceeds", c.signInSucceeds, "leaderboard");
    read(j, "playerName", c.playerName, "leaderboard");
    readNumber(j, "maxEntries", c.maxEntries, 1, 10000, "leaderboard");
    read(j, "ids", c.ids, "leaderboard");
    read(j, "titles", c.titles, "leaderboard");
    read(j, "server", c.server, "leaderboard");
    // A page posts to the server it came from (sextet-server --web serves both) unless named.
    if (c.server.empty()) c.server = platform::pageOrigin();
    // An address, never a path or a command: anything else is one line and no server.
    if (!c.server.empty() && c.server.rfind("http://", 0) != 0 && c.server.rfind("https://", 0) != 0) {
        Log::error("services: leaderboard.server must start with http:// or https://; the boards stay local");
        c.server.clear();
    }
    while (!c.server.empty() && c.server.back() == '/') c.server.pop_back();
}

void readAnalytics(const json& j, AnalyticsConfig& c) {
    // Kept as text and not checked here; analytics treats an unknown word as Other.
    read(j, "dependencyStatus", c.dependencyStatus, "analytics");
    readNumber(j, "answerDelaySeconds", c.answerDelaySeconds, 0.0, kMaxDelaySeconds, "analytics");
    read(j, "file", c.file, "analytics");
    // The log lives in the data folder: a bare file name, never a path.
    if (c.file.empty() || c.file.find('/') != std::string::npos || c.file.find('\\') != std::string::npos ||
        c.file == "." || c.file == "..") {
        // Also reached by an empty name. The name is later joined to the data folder with a slash,
        // so a separator or ".." could lead elsewhere.
        Log::error("services: analytics.file must be a plain file name; using analytics.jsonl");
        c.file = "analytics.jsonl";
    }
}

void readAdverts(const json& j, AdvertConfig& c) {
    read(j, "appId", c.appId, "adverts");
    read(j, "testDevice", c.testDevice, "adverts");
    read(j, "units", c.units, "adverts");
    readNumber(j, "loadDelaySeconds", c.loadDelaySeconds, 0.0, kMaxDelaySeconds, "adverts");
    readNumber(j, "fillRate", c.fillRate, 0.0, 1.0, "adverts");
    readNumber(j, "watchSeconds", c.watchSeconds, 0.0, kMaxDelaySeconds, "adverts");
    readNumber(j, "endCardSeconds", c.endCardSeconds, 0.0, kMaxDelaySeconds, "adverts");
    read(j, "clickUrl", c.clickUrl, "adverts");
    // The limits span the full unsigned 64-bit range, so a negative seed is refused, not wrapped
    // round.
    readNumber(j, "seed", c.seed, std::uint64_t{0}, std::numeric_limits<std::uint64_t>::max(), "adverts");
    const json& reward = section(j, "reward");
    readNumber(reward, "amount", c.rewardAmount, 0.0, 1e9, "adverts.reward");
    read(reward, "type", c.rewardType, "adverts.reward");
    // Two levels down: if either "mediation" or "boreal" is absent, the inner call yields the
    // empty object and the key keeps its default.
    read(section(section(j, "mediation"), "boreal"), "sdkKey", c.borealSdkKey, "adverts.mediation.boreal");
}

void readLinks(const json& j, LinkConfig& c) {
    read(j, "social", c.social, "links");
    read(j, "rateUs", c.rateUs, "links");
    read(j, "privacy", c.privacy, "links");
}

std::mutex configMutex;   // first use may race between the main thread and a test thread
std::optional<ServiceConfig> current;

// Runs with configMutex held by get() or reload(), so nothing called from here may call get(): the
// mutex is not recursive and would deadlock.
ServiceConfig loadFromAssets() {
    auto text = Resources::loadText(kConfigName);
    if (!text) {
        Log::error("services: ", kConfigName, " is missing; using built-in defaults");
        return {};
    }
    return ServiceConfig::parse(*text);
}

}  // namespace

ServiceConfig ServiceConfig::parse(const std::string& text) {
    ServiceConfig c;
    // The last argument turns exceptions off: broken JSON comes back as a discarded value, which
    // the next line catches together with a root that is not an object.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Log::error("services: ", kConfigName, " is damaged; using built-in defaults");
        return c;
    }
    readLeaderboard(section(root, "leaderboard"), c.leaderboard);
    readAnalytics(section(root, "analytics"), c.analytics);
    readAdverts(section(root, "adverts"), c.adverts);
    readLinks(section(root, "links"), c.links);
    return c;
}

// The lock covers the loading, not the use of the returned reference. reload() and setForTests()
// assign into the same object, so they must not run while another thread reads the configuration.
const ServiceConfig& ServiceConfig::get() {
    std::lock_guard lock(configMutex);
    if (!current) current = loadFromAssets();
    return *current;
}

// Also replaces a configuration put in place by setForTests().
void ServiceConfig::reload() {
    std::lock_guard lock(configMutex);
    current = loadFromAssets();
}

void ServiceConfig::setForTests(ServiceConfig config) {
    std::lock_guard lock(configMutex);
    current = std::move(config);
}

std::string ServiceConfig::leaderboardId(const std::string& gameTitle) const {
    auto it = leaderboard.ids.find(gameTitle);
    if (it != leaderboard.ids.end()) return it->second;
    static std::set<std::string> warned;
    static std::mutex warnedMutex;
    std::lock_guard lock(warnedMutex);
    // insert() reports true for a new title, so each title is warned about once, however often it
    // is looked up. The set has its own mutex because lookups may come from several threads.
    if (warned.insert(gameTitle).second)
        Log::warning("services: no leaderboard id configured for ", gameTitle, "; using the title");
    return gameTitle;
}

std::string ServiceConfig::leaderboardTitle(const std::string& id) const {
    auto it = leaderboard.titles.find(id);
    return it != leaderboard.titles.end() ? it->second : id;
}

// An unknown slot gives an empty string and no log line, so the caller has to check for it.
std::string ServiceConfig::adUnit(const std::string& slot) const {
    auto it = adverts.units.find(slot);
    return it != adverts.units.end() ? it->second : std::string();
}

std::string ServiceConfig::privacyLink(int index) const {
    // Negative and too large indexes give an empty string; the sign is tested before the cast to
    // an unsigned type.
    if (index < 0 || index >= static_cast<int>(links.privacy.size())) return {};
    return links.privacy[static_cast<std::size_t>(index)];
}

}  // namespace sextet
