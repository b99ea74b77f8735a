/*
 * Plays the part of an advert SDK: it holds the start-up and consent state of the networks,
 * decides whether a load gets an advert, and raises the advert's events on the advert worker
 * thread. loadAd() fixes the outcome at once and delivers it after a delay; show(), on the main
 * thread, hands a loaded advert to the overlay, whose reports return through AdvertDriver. The SDK
 * must be initialised before a load can succeed, and each show uses up one load. Shared state sits
 * behind one mutex and is reached through withAds().
 */
#include "engine/services/rewarded_video.hpp"

#include <algorithm>
#include <optional>
#include <random>

#include "engine/core/log.hpp"
#include "engine/core/main_thread.hpp"
#include "engine/services/config.hpp"
#include "engine/services/detail/advert_driver.hpp"
#include "engine/services/detail/services_system.hpp"

namespace sextet {
namespace {

// What the SDK and its networks were told. Set from the main thread; the lock covers the
// odd call a game makes from a handler on the SDK thread.
struct AdsState {
    bool initialized = false;
    std::string appId;
    bool auroraStarted = false, auroraConsent = false;
    bool borealStarted = false, borealRequired = false;
    std::string borealKey, borealConsent;
    bool cobaltStarted = false, cobaltTestMode = false;
    std::string cobaltUser;
    ConsentStatus cobaltStatus = ConsentStatus::Unknown;
    bool doradoConsent = false;

    // Empty until a test sets them; a set value, even 0, replaces the configured one.
    std::optional<double> loadDelay, fillRate, watchSeconds;   // test overrides
    std::optional<std::mt19937_64> fill;
};

std::mutex adsMutex;
AdsState ads;

// Returns the result by value, so no reference into the state escapes the lock. The mutex is not
// recursive: `f` must not call withAds() or anything that uses it, such as advertsPersonalised().
template <class F> auto withAds(F&& f) {
    std::lock_guard lock(adsMutex);
    return f(ads);
}

// Whether this load gets an advert, drawn at the request as a mediation waterfall would.
bool drawFill(double rate) {
    // Certain outcomes return without a draw and so do not advance the random sequence.
    if (rate >= 1.0) return true;
    if (rate <= 0.0) return false;
    const auto seed = ServiceConfig::get().adverts.seed;
    return withAds([&](AdsState& s) {
        // Created at the first draw and then kept, so a nonzero seed repeats the same run of
        // outcomes for the same order of loads.
        if (!s.fill) s.fill.emplace(seed != 0 ? seed : std::random_device{}());
        // At a rate of 0.9, a draw of 0.35 gets an advert and one of 0.95 does not.
        return std::uniform_real_distribution<double>(0.0, 1.0)(*s.fill) < rate;
    });
}

// Why a load cannot succeed whatever the fill, or empty.
std::string loadProblem(const std::string& adUnitId) {
    if (!MobileAds::isInitialized()) return "the advert SDK is not initialised";
    if (adUnitId.empty()) return "no ad unit id was given";
    const auto& units = ServiceConfig::get().adverts.units;
    // The map is keyed by slot name, so the ids are its values and have to be searched.
    const bool known = std::any_of(units.begin(), units.end(), [&](const auto& u) { return u.second == adUnitId; });
    if (!known) return "unknown ad unit id " + adUnitId;
    return {};
}

detail::TaskThread* advertThread() {
    auto* s = detail::services();
    return s ? &s->advertThread() : nullptr;
}

}  // namespace

// SDK and networks -------------------------------------------------------------------------

void MobileAds::initialize(const std::string& appId) {
    // Only the first call counts; a later one keeps the first app id and logs nothing. The flag is
    // tested and set under one lock, so two callers cannot both be first.
    const bool first = withAds([&](AdsState& s) {
        if (s.initialized) return false;
        s.initialized = true;
        s.appId = appId;
        return true;
    });
    if (first) Log::debug("adverts: initialised for app ", appId);
}

bool MobileAds::isInitialized() {
    return withAds([](AdsState& s) { return s.initialized; });
}

std::string MobileAds::appId() {
    return withAds([](AdsState& s) { return s.appId; });
}

void AuroraNetwork::initialize() {
    withAds([&](AdsState& s) { s.auroraStarted = true; });
}
void AuroraNetwork::setHasUserConsent(bool consent) {
    withAds([&](AdsState& s) { s.auroraConsent = consent; });
}
bool AuroraNetwork::hasUserConsent() {
    return withAds([](AdsState& s) { return s.auroraConsent; });
}

void BorealNetwork::initialize(const std::string& sdkKey) {
    withAds([&](AdsState& s) {
        s.borealStarted = true;
        s.borealKey = sdkKey;
    });
    // The warning does not undo the start: the network is already marked as started.
    if (sdkKey.empty()) Log::warning("adverts: the Boreal network was started without an SDK key");
}
void BorealNetwork::setConsent(const std::string& consent, bool consentRequired) {
    withAds([&](AdsState& s) {
        s.borealConsent = consent;
        s.borealRequired = consentRequired;
    });
}
std::string BorealNetwork::consent() {
    return withAds([](AdsState& s) { return s.borealConsent; });
}
bool BorealNetwork::consentRequired() {
    return withAds([](AdsState& s) { return s.borealRequired; });
}

void CobaltNetwork::initialize(const std::string& userId, bool testMode) {
    withAds([&](AdsState& s) {
        s.cobaltStarted = true;
        s.cobaltUser = userId;
        s.cobaltTestMode = testMode;
    });
}
void CobaltNetwork::setConsentStatus(ConsentStatus status) {
    withAds([&](AdsState& s) { s.cobaltStatus = status; });
}
ConsentStatus CobaltNetwork::consentStatus() {
    return withAds([](AdsState& s) { return s.cobaltStatus; });
}

void DoradoNetwork::setUserConsent(bool consent) {
    withAds([&](AdsState& s) { s.doradoConsent = consent; });
}
bool DoradoNetwork::userConsent() {
    return withAds([](AdsState& s) { return s.doradoConsent; });
}

bool advertsPersonalised() {
    // All four networks must have agreed, each in its own form of consent. Reading them under one
    // lock keeps a change made meanwhile from mixing old and new answers.
    return withAds([](const AdsState& s) {
        return s.auroraConsent && s.borealConsent == "1" && s.cobaltStatus == ConsentStatus::Accepted && s.doradoConsent;
    });
}

// Rewarded videos --------------------------------------------------------------------------

std::shared_ptr<RewardedVideoAd> RewardedVideoAd::create() {
    // loadAd() and show() call shared_from_this(), which works only on an object already owned by
    // a shared_ptr.
    return std::shared_ptr<RewardedVideoAd>(new RewardedVideoAd());
}

void RewardedVideoAd::loadAd(const AdRequest& request, const std::string& adUnitId) {
    const auto& cfg = ServiceConfig::get().adverts;
    // Two quick loads might take tokens 7 and 8: the first task wakes, finds 8 and raises nothing,
    // so only the second load is answered.
    const std::uint64_t token = ++loadToken_;
    // Asking for a new advert gives up one already loaded, even if the new load then fails.
    loaded_ = false;
    testAdvert_ = std::find(request.testDevices.begin(), request.testDevices.end(), cfg.testDevice) !=
                  request.testDevices.end();
    std::string failure = loadProblem(adUnitId);
    double delay = 0.05;   // a refusal comes back at once, but never inside the call
    if (failure.empty()) {
        delay = withAds([&](const AdsState& s) { return s.loadDelay.value_or(cfg.loadDelaySeconds); });
        const double rate = withAds([&](const AdsState& s) { return s.fillRate.value_or(cfg.fillRate); });
        if (!drawFill(rate)) failure = "No fill";
    }
    auto* worker = advertThread();
    // Without a worker there is no thread to answer on, so neither load event is raised.
    if (!worker) return;
    // The captured pointer keeps the advert alive until its answer, even if the game lets go of
    // its own.
    worker->post(
        [self = shared_from_this(), token, failure] {
            if (self->loadToken_ != token) return;   // a newer load replaced this one
            if (!failure.empty()) {
                self->onAdFailedToLoad.raise(failure);
                return;
            }
            // Set before the event, so a game told of the advert finds it loaded when it calls
            // show().
            self->loaded_ = true;
            self->onAdLoaded.raise();
        },
        delay);
}

void RewardedVideoAd::show() {
    if (!MainThread::isMainThread()) {
        Log::error("adverts: show() must be called on the main thread");
        return;
    }
    if (!loaded_) {
        Log::warning("adverts: show() before an advert loaded; ignored");
        return;
    }
    auto* s = detail::services();
    if (!s) return;
    // Tested before loaded_ is cleared, so an advert refused here stays loaded and can be shown
    // later.
    if (s->advertOverlay().visible()) {
        Log::warning("adverts: another advert is on screen; ignored");
        return;
    }
    loaded_ = false;   // each advert plays once
    const auto& cfg = ServiceConfig::get().adverts;
    detail::AdvertOverlay::Options o;
    // Settings and consent are copied into the options now; later changes do not touch the advert
    // on screen.
    o.watchSeconds = withAds([&](const AdsState& s) { return s.watchSeconds.value_or(cfg.watchSeconds); });
    o.endCardSeconds = cfg.endCardSeconds;
    o.reward = {cfg.rewardAmount, cfg.rewardType};
    o.testAdvert = testAdvert_;
    o.personalised = advertsPersonalised();
    o.clickUrl = cfg.clickUrl;
    s->advertOverlay().open(shared_from_this(), std::move(o));
    // Goes to the same thread as the overlay's reports and is posted before the overlay's next
    // frame, so opening and started come ahead of any reward or close.
    s->advertThread().post([self = shared_from_this()] {
        self->onAdOpening.raise();
        self->onAdStarted.raise();
    });
}

void AdvertDriver::rewarded(const std::shared_ptr<RewardedVideoAd>& ad, const Reward& reward) {
    // The task holds its own copies of the pointer and the reward, so the event can still be
    // raised after the overlay has let go of the advert.
    if (auto* w = advertThread()) w->post([ad, reward] { ad->onAdRewarded.raise(reward); });
}

void AdvertDriver::closed(const std::shared_ptr<RewardedVideoAd>& ad) {
    if (auto* w = advertThread()) w->post([ad] { ad->onAdClosed.raise(); });
}

void AdvertDriver::leftApplication(const std::shared_ptr<RewardedVideoAd>& ad) {
    if (auto* w = advertThread()) w->post([ad] { ad->onAdLeftApplication.raise(); });
}

// Test hooks -------------------------------------------------------------------------------

void AdvertsForTests::setLoadDelay(double seconds) {
    // Applies to loads asked for from now on, until reset(); a load already waiting keeps its
    // delay.
    withAds([&](AdsState& s) { s.loadDelay = seconds; });
}
void AdvertsForTests::setFillRate(double rate) {
    withAds([&](AdsState& s) { s.fillRate = rate; });
}
void AdvertsForTests::setWatchSeconds(double seconds) {
    withAds([&](AdsState& s) { s.watchSeconds = seconds; });
}
void AdvertsForTests::reset() {
    // Replaces the state whole: overrides, consents and the random sequence go, and the SDK needs
    // initialising again before a load can succeed.
    withAds([](AdsState& s) { s = AdsState{}; });
}

bool AdvertsForTests::overlayVisible() {
    if (!Engine::exists()) return false;
    // A lookup only, so a test that asks does not create the services.
    auto* s = Engine::get().findSystem<detail::ServicesSystem>();
    return s && s->advertOverlay().visible();
}

// A throwaway overlay supplies the rectangle, so a test can ask for it with no advert on screen.
Rect AdvertsForTests::closeControl() { return detail::AdvertOverlay{}.closeRect(); }
Rect AdvertsForTests::learnMoreControl() { return detail::AdvertOverlay{}.learnMoreRect(); }

}  // namespace sextet
