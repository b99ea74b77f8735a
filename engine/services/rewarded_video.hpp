#pragma once
// The rewarded-video advert SDK: our local stand-in for a mobile advertising SDK. Loading and
// showing run on the SDK's own thread, and every event is raised on that thread, as a real
// SDK does: a handler that touches game state must hand its work to MainThread::post.
//
//     auto ad = RewardedVideoAd::create();
//     ad->onAdRewarded += [](const Reward& r) { MainThread::post([r] { grant(r); }); };
//     ad->loadAd(AdRequest{}.addTestDevice(cfg.testDevice), cfg.adUnit("Touch"));
//     ...
//     if (ad->isLoaded()) ad->show();
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/math/math.hpp"

namespace sextet {

// A multicast event that may be raised on another thread; handlers run in the order added.
template <class... Args> class SdkEvent {
public:
    using Handler = std::function<void(Args...)>;
    SdkEvent& operator+=(Handler h) {
        std::lock_guard lock(mutex_);
        handlers_.push_back(std::move(h));
        return *this;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        handlers_.clear();
    }
    // Handlers are copied first, so one may subscribe others without deadlock.
    void raise(Args... args) const {
        std::vector<Handler> copy;
        {
            std::lock_guard lock(mutex_);
            copy = handlers_;
        }
        for (auto& h : copy)
            if (h) h(args...);
    }

private:
    mutable std::mutex mutex_;
    std::vector<Handler> handlers_;
};

struct AdRequest {
    std::vector<std::string> testDevices;
    AdRequest& addTestDevice(std::string id) {
        testDevices.push_back(std::move(id));
        return *this;
    }
};

struct Reward {
    double amount = 0;
    std::string type;
};

class MobileAds {
public:
    static void initialize(const std::string& appId);   // once per process; later calls are ignored
    static bool isInitialized();
    static std::string appId();
};

// The mediated networks and their consent setters. Each takes consent its own way.
enum class ConsentStatus { Unknown, Accepted, Denied };

class AuroraNetwork {   // initialised without arguments; consent as a flag
public:
    static void initialize();
    static void setHasUserConsent(bool consent);
    static bool hasUserConsent();
};

class BorealNetwork {   // initialised with its SDK key; consent as a string plus a required flag
public:
    static void initialize(const std::string& sdkKey);
    static void setConsent(const std::string& consent, bool consentRequired);
    static std::string consent();
    static bool consentRequired();
};

class CobaltNetwork {   // initialised with a user id and a test mode; consent as a status
public:
    static void initialize(const std::string& userId, bool testMode);
    static void setConsentStatus(ConsentStatus status);
    static ConsentStatus consentStatus();
};

class DoradoNetwork {   // started by the SDK itself; consent as a flag
public:
    static void setUserConsent(bool consent);
    static bool userConsent();
};

// Personalised adverts only when every network has the player's consent.
bool advertsPersonalised();

class RewardedVideoAd : public std::enable_shared_from_this<RewardedVideoAd> {
public:
    static std::shared_ptr<RewardedVideoAd> create();
    RewardedVideoAd(const RewardedVideoAd&) = delete;
    RewardedVideoAd& operator=(const RewardedVideoAd&) = delete;

    // Asks for an advert; answers later with onAdLoaded or onAdFailedToLoad. A new load
    // replaces an unanswered one.
    void loadAd(const AdRequest& request, const std::string& adUnitId);
    bool isLoaded() const { return loaded_; }
    // Main thread. Shows the loaded advert full screen; ignored (with a warning) otherwise.
    // An advert is shown once; load again for the next one.
    void show();

    // Raised on the SDK thread. The object stays alive until its last event has been raised,
    // even when its owner drops it while the advert is on screen.
    SdkEvent<> onAdLoaded;
    SdkEvent<const std::string&> onAdFailedToLoad;   // the reason
    SdkEvent<> onAdOpening;
    SdkEvent<> onAdStarted;
    SdkEvent<const Reward&> onAdRewarded;              // only when watched to the end
    SdkEvent<> onAdClosed;
    SdkEvent<> onAdLeftApplication;

    // The request's test devices named the configured one: the advert is marked as a test.
    bool isTestAdvert() const { return testAdvert_; }

private:
    RewardedVideoAd() = default;
    friend struct AdvertDriver;

    std::atomic<bool> loaded_{false};
    std::atomic<bool> testAdvert_{false};
    std::atomic<std::uint64_t> loadToken_{0};   // only the newest load may answer
};

// Test hooks for the advert SDK: delays, fill and failure, and back to process start.
class AdvertsForTests {
public:
    static void setLoadDelay(double seconds);
    static void setFillRate(double rate);          // 0 = every load fails with "No fill"
    static void setWatchSeconds(double seconds);
    static void reset();                            // forgets init, consent and overrides
    static bool overlayVisible();
    // Where the overlay's controls are on screen, for tests that tap them.
    static Rect closeControl();
    static Rect learnMoreControl();
};

}  // namespace sextet
