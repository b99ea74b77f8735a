#pragma once
// Identifiers and behaviour of the outside services, read from assets/config/services.json.
// Games take every identifier from here; none is written in game code.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace sextet {

struct LeaderboardConfig {
    bool supported = true;
    bool signInSucceeds = true;     // false makes every sign-in fail (for trying the failure path)
    std::string playerName = "You";
    int maxEntries = 20;            // kept per leaderboard, best first
    std::string server;             // the leaderboard server's address ("http://host:port"); empty: local only
    std::map<std::string, std::string> ids;      // game title -> leaderboard id
    std::map<std::string, std::string> titles;   // leaderboard id -> heading of its overlay
};

struct AnalyticsConfig {
    std::string dependencyStatus = "available";   // the answer of the dependency check
    double answerDelaySeconds = 0.2;
    std::string file = "analytics.jsonl";         // in the data folder
};

struct AdvertConfig {
    std::string appId = "sextet-local-app";
    std::string testDevice = "SEXTET-TEST-DEVICE";
    std::map<std::string, std::string> units;     // slot name -> ad unit id
    double loadDelaySeconds = 1.5;
    double fillRate = 0.9;                        // share of loads that get an advert
    double watchSeconds = 5;                      // countdown before the reward
    double endCardSeconds = 3;                    // the overlay closes itself after this
    double rewardAmount = 1;
    std::string rewardType = "Reward";
    std::string clickUrl;                         // opened by the advert's button; empty: none
    std::string borealSdkKey;                     // key of the mediated network that takes one
    std::uint64_t seed = 0;                       // 0: a fresh fill sequence every run
};

struct LinkConfig {
    std::string social;
    std::string rateUs;
    std::vector<std::string> privacy;   // in the order of the consent popup's link buttons
};

struct ServiceConfig {
    LeaderboardConfig leaderboard;
    AnalyticsConfig analytics;
    AdvertConfig adverts;
    LinkConfig links;

    // Loaded on first use; a missing or damaged file logs one error and keeps the defaults.
    static const ServiceConfig& get();
    static void reload();
    static ServiceConfig parse(const std::string& json);   // logs what it cannot use
    static void setForTests(ServiceConfig config);

    // The configured id, or the title itself (with a warning once) when none is configured.
    std::string leaderboardId(const std::string& gameTitle) const;
    std::string leaderboardTitle(const std::string& id) const;
    std::string adUnit(const std::string& slot) const;
    std::string privacyLink(int index) const;   // empty outside the list
};

}  // namespace sextet
