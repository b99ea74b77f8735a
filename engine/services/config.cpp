#include "engine/services/config.hpp"

#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"

namespace sextet {
namespace {

using nlohmann::json;

constexpr const char* kConfigName = "config/services.json";

// Reads one field, keeping the default when it is absent; a value of the wrong type is
// reported and ignored so one typo does not cost the rest of the file.
template <class T> void read(const json& obj, const char* key, T& out, const char* section) {
    if (!obj.is_object() || !obj.contains(key)) return;
    try {
        out = obj.at(key).get<T>();
    } catch (const json::exception&) {
        Log::error("services: ", section, ".", key, " has the wrong type in ", kConfigName, "; using the default");
    }
}

const json& section(const json& root, const char* name) {
    static const json empty = json::object();
    auto it = root.find(name);
    return it != root.end() && it->is_object() ? *it : empty;
}

void readLeaderboard(const json& j, LeaderboardConfig& c) {
    read(j, "supported", c.supported, "leaderboard");
    read(j, "signInSucceeds", c.signInSucceeds, "leaderboard");
    read(j, "playerName", c.playerName, "leaderboard");
    read(j, "maxEntries", c.maxEntries, "leaderboard");
    read(j, "ids", c.ids, "leaderboard");
    read(j, "titles", c.titles, "leaderboard");
    if (c.maxEntries < 1) c.maxEntries = 1;
}

void readAnalytics(const json& j, AnalyticsConfig& c) {
    read(j, "dependencyStatus", c.dependencyStatus, "analytics");
    read(j, "answerDelaySeconds", c.answerDelaySeconds, "analytics");
    read(j, "file", c.file, "analytics");
    // The log lives in the data folder: a bare file name, never a path.
    if (c.file.empty() || c.file.find('/') != std::string::npos || c.file.find('\\') != std::string::npos ||
        c.file == "." || c.file == "..") {
        Log::error("services: analytics.file must be a plain file name; using analytics.jsonl");
        c.file = "analytics.jsonl";
    }
}

void readAdverts(const json& j, AdvertConfig& c) {
    read(j, "appId", c.appId, "adverts");
    read(j, "testDevice", c.testDevice, "adverts");
    read(j, "units", c.units, "adverts");
    read(j, "loadDelaySeconds", c.loadDelaySeconds, "adverts");
    read(j, "fillRate", c.fillRate, "adverts");
    read(j, "watchSeconds", c.watchSeconds, "adverts");
    read(j, "endCardSeconds", c.endCardSeconds, "adverts");
    read(j, "clickUrl", c.clickUrl, "adverts");
    read(j, "seed", c.seed, "adverts");
    const json& reward = section(j, "reward");
    read(reward, "amount", c.rewardAmount, "adverts.reward");
    read(reward, "type", c.rewardType, "adverts.reward");
    read(section(section(j, "mediation"), "boreal"), "sdkKey", c.borealSdkKey, "adverts.mediation.boreal");
}

void readLinks(const json& j, LinkConfig& c) {
    read(j, "social", c.social, "links");
    read(j, "rateUs", c.rateUs, "links");
    read(j, "privacy", c.privacy, "links");
}

std::mutex configMutex;   // first use may race between the main thread and a test thread
std::optional<ServiceConfig> current;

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

const ServiceConfig& ServiceConfig::get() {
    std::lock_guard lock(configMutex);
    if (!current) current = loadFromAssets();
    return *current;
}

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
    if (warned.insert(gameTitle).second)
        Log::warning("services: no leaderboard id configured for ", gameTitle, "; using the title");
    return gameTitle;
}

std::string ServiceConfig::leaderboardTitle(const std::string& id) const {
    auto it = leaderboard.titles.find(id);
    return it != leaderboard.titles.end() ? it->second : id;
}

std::string ServiceConfig::adUnit(const std::string& slot) const {
    auto it = adverts.units.find(slot);
    return it != adverts.units.end() ? it->second : std::string();
}

std::string ServiceConfig::privacyLink(int index) const {
    if (index < 0 || index >= static_cast<int>(links.privacy.size())) return {};
    return links.privacy[static_cast<std::size_t>(index)];
}

}  // namespace sextet
