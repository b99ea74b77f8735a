/*
 * Runs three rewarded-video slots through request, load, show and reward. A request makes a new
 * video, numbers it, subscribes to its events and starts loading it; display shows a loaded video
 * or requests another. Events are posted to the main thread, where the handlers compare the
 * video's number with the slot's state. A reward that cannot be paid at once joins a list kept by
 * the engine, which update pays out once a game is ready and has set that slot's effect.
 */
#include "ads/ad_manager.hpp"

#include "engine/compat/float_chars.hpp"
#include "engine/core/core.hpp"
#include "engine/core/guarded_call.hpp"
#include "engine/services/config.hpp"

namespace sextet {
namespace {

// Not owned. Set in awake, and cleared by the destructor only when it still points at the manager
// being destroyed, so an older one going late leaves its successor in place.
ADManager* latest = nullptr;
// While true, a further manager's awake skips the SDK initialisation.
bool liveManager = false;

std::string decimal(double v) {
    char buf[32];
    auto [end, ec] = toChars(buf, buf + sizeof buf, v);
    // The characters carry no terminating zero, so the string is built from the range up to `end`.
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

// Runs `work` on the main thread for as long as the manager lives; the SDK calls from its own.
template <class F> void onMain(const Ref<ADManager>& manager, F work) {
    MainThread::post([manager, work = std::move(work)]() mutable {
        // Looked up when the task runs, not when it is posted, because the manager may go in
        // between.
        if (ADManager* m = manager.get()) work(*m);
    });
}

const char* slotName(ADManager::Slot s) {
    switch (s) {
    case ADManager::Slot::Touch: return "Touch";
    case ADManager::Slot::Power: return "Power";
    default: return "Collectx2";
    }
}

// Earned rewards not yet paid; they live as long as the running app (the engine).
class HeldRewards final : public System {
public:
    std::vector<ADManager::Slot> slots;
};

// The held rewards of the running app; made on the first one held.
std::vector<ADManager::Slot>* held(bool make = false) {
    if (!Engine::exists()) return nullptr;
    if (make) return &Engine::get().system<HeldRewards>().slots;
    // Looking without `make` creates nothing, so the check in every update stays cheap; null means
    // that nothing was ever held.
    HeldRewards* h = Engine::get().findSystem<HeldRewards>();
    return h ? &h->slots : nullptr;
}

void hold(ADManager::Slot s, const char* why) {
    // Repeats are kept: two Touch rewards make two entries and are paid twice.
    if (auto* h = held(true)) h->push_back(s);
    Log::warning("adverts: the ", slotName(s), " reward is held until its game can take it (", why, ")");
}

}  // namespace

// The identifiers are copied, so this manager keeps them even if the configuration changes later;
// the test device is read afresh at each load.
ADManager::ADManager() {
    const AdvertConfig& cfg = ServiceConfig::get().adverts;
    APP_ID = cfg.appId;
    reward_idle_touch_ID = ServiceConfig::get().adUnit("Touch");
    reward_idle_Power_ID = ServiceConfig::get().adUnit("Power");
    reward_idle_Collectx2_ID = ServiceConfig::get().adUnit("Collectx2");
}

ADManager::~ADManager() {
    if (latest == this) {
        latest = nullptr;
        liveManager = false;
    }
}

// A manager already marked for destruction counts as gone, even before its destructor has cleared
// `latest`.
ADManager* ADManager::instance() { return latest && !latest->isDestroying() ? latest : nullptr; }

void ADManager::awake() {
    if (!liveManager) {
        const AdvertConfig& cfg = ServiceConfig::get().adverts;
        MobileAds::initialize(APP_ID);
        AuroraNetwork::initialize();
        BorealNetwork::initialize(cfg.borealSdkKey);
        CobaltNetwork::initialize("myUser", false);
    }
    latest = this;
    liveManager = true;
}

void ADManager::start() { Log::debug("ADManager ready for app ", APP_ID); }

void ADManager::update() {
    // payHeld dereferences the list unchecked and relies on this test.
    if (const auto* h = held(); h && !h->empty()) payHeld();
}

std::vector<ADManager::Slot> ADManager::heldRewards() {
    const auto* h = held();
    return h ? *h : std::vector<Slot>{};
}

bool ADManager::ready() const { return !canReward || canReward(); }

const std::function<void()>& ADManager::effect(Slot s) const {
    return s == Slot::Touch ? rewardTouch : s == Slot::Power ? rewardPower : rewardCollectx2;
}

void ADManager::payHeld() {
    if (!ready()) return;
    auto& slots = *held();
    for (auto it = slots.begin(); it != slots.end();) {
        const Slot s = *it;
        // A slot whose effect is unset keeps its place: with only rewardTouch set, Touch, Power,
        // Touch pays two and leaves Power.
        if (!effect(s)) {
            ++it;
            continue;
        }
        // Erased before the effect runs, so a reward whose effect fails is not paid again at the
        // next update.
        it = slots.erase(it);
        guardedCall(effect(s), "advert reward");
        Log::debug("adverts: the held ", slotName(s), " reward is paid");
    }
}

std::shared_ptr<RewardedVideoAd>& ADManager::ad(Slot s) {
    switch (s) {
    case Slot::Touch: return rewardVideoAdTouch;
    case Slot::Power: return rewardVideoAdPower;
    default: return rewardVideoAdCollectx2;
    }
}

const std::string& ADManager::unitId(Slot s) const {
    switch (s) {
    case Slot::Touch: return reward_idle_touch_ID;
    case Slot::Power: return reward_idle_Power_ID;
    default: return reward_idle_Collectx2_ID;
    }
}

ADManager::SlotState& ADManager::state(Slot s) {
    switch (s) {
    case Slot::Touch: return touch_;
    case Slot::Power: return power_;
    default: return collectx2_;
    }
}

// The lookup changes nothing and the result is const again, so the cast only saves a second
// switch.
const ADManager::SlotState& ADManager::state(Slot s) const { return const_cast<ADManager*>(this)->state(s); }

ADManager::Availability ADManager::availability(Slot s) const { return state(s).availability; }

bool ADManager::videoOnScreen() const { return touch_.onScreen || power_.onScreen || collectx2_.onScreen; }

void ADManager::request(Slot s) {
    auto video = RewardedVideoAd::create();
    // One counter serves all slots and starts at 1, leaving 0 for "none": requests for Touch,
    // Power and Touch get 1, 2 and 3.
    const std::uint64_t id = ++videos_;
    // Subscribed before loading starts, so no event of this video is missed.
    subscribe(s, *video, id);
    ad(s) = std::move(video);
    state(s).current = id;
    state(s).availability = Availability::Loading;
    load(s);
}

void ADManager::load(Slot s) {
    // Loading before the slot's first request does nothing.
    if (!ad(s)) return;
    state(s).availability = Availability::Loading;
    ad(s)->loadAd(AdRequest{}.addTestDevice(ServiceConfig::get().adverts.testDevice), unitId(s));
}

void ADManager::display(Slot s) {
    const auto& video = ad(s);
    if (video && video->isLoaded()) {
        video->show();
        // A shown video is no longer loaded; one refused (another advert is up) still is.
        if (!video->isLoaded()) {
            // Remembered apart from `current`, which a new request may change while this video
            // still plays.
            state(s).onScreen = state(s).current;
            state(s).availability = Availability::None;
        }
        // A refused video stays loaded in its slot, so the next press can show it without a new
        // request.
        return;
    }
    Log::debug(video ? "videoad is not ready yet" : "VideoAD NULL");
    if (notice) notice(kNotReadyNotice);
    // This also replaces a video that is still loading; its late events carry an old number and
    // leave the availability alone.
    request(s);
}

// Subscribed in the order loaded, failed, opening, started, rewarded, closed, left.
void ADManager::subscribe(Slot s, RewardedVideoAd& video, std::uint64_t id) {
    const Ref<ADManager> self(this);
    video.onAdLoaded += [self, s, id] { onMain(self, [s, id](ADManager& m) { m.HandleRewardBasedVideoLoaded(s, id); }); };
    video.onAdFailedToLoad += [self, s, id](const std::string& message) {
        // The message is captured by value, since the reference may not outlive the SDK's call.
        onMain(self, [s, id, message](ADManager& m) { m.HandleRewardBasedVideoFailedToLoad(s, id, message); });
    };
    video.onAdOpening += [self] { onMain(self, [](ADManager& m) { m.HandleRewardBasedVideoOpened(); }); };
    video.onAdStarted += [self] { onMain(self, [](ADManager& m) { m.HandleRewardBasedVideoStarted(); }); };
    // The one event that must not be dropped with the manager: the player earned it.
    video.onAdRewarded += [self, s, id](const Reward& r) {
        // Posted directly because onMain would skip the work once the manager is gone.
        MainThread::post([self, s, id, r] {
            if (ADManager* m = self.get()) m->HandleRewardBasedVideoRewarded(s, id, r);
            else hold(s, "its scene has closed");
        });
    };
    video.onAdClosed += [self, s, id] { onMain(self, [s, id](ADManager& m) { m.HandleRewardBasedVideoClosed(s, id); }); };
    video.onAdLeftApplication += [self] {
        onMain(self, [](ADManager& m) { m.HandleRewardBasedVideoLeftApplication(); });
    };
}

void ADManager::HandleRewardBasedVideoLoaded(Slot s, std::uint64_t id) {
    if (state(s).current == id) state(s).availability = Availability::Ready;
    Log::debug("HandleRewardBasedVideoLoaded event received");
}

void ADManager::HandleRewardBasedVideoFailedToLoad(Slot s, std::uint64_t id, const std::string& message) {
    // If video 1 fails after video 3 took over the slot, 1 differs from 3 and the slot stays
    // Loading.
    if (state(s).current == id) state(s).availability = Availability::Failed;
    Log::debug("HandleRewardBasedVideoFailedToLoad event received with message: ", message);
}

void ADManager::HandleRewardBasedVideoOpened() { Log::debug("HandleRewardBasedVideoOpened event received"); }

void ADManager::HandleRewardBasedVideoStarted() { Log::debug("HandleRewardBasedVideoStarted event received"); }

void ADManager::HandleRewardBasedVideoRewarded(Slot s, std::uint64_t id, const Reward& reward) {
    // Recorded even when the reward is only held, so that closing the video gives no "closed
    // early" notice.
    state(s).rewarded = id;
    if (effect(s) && ready()) guardedCall(effect(s), "advert reward");
    else hold(s, "the game is not ready");
    Log::debug("HandleRewardBasedVideoRewarded event received for ", decimal(reward.amount), " ", reward.type);
}

// Judged by the video that closed: a press on the slot's button while it was on screen made
// the slot's next video, which has earned nothing yet.
void ADManager::HandleRewardBasedVideoClosed(Slot s, std::uint64_t id) {
    Log::debug("HandleRewardBasedVideoClosed event received");
    SlotState& st = state(s);
    // Relies on the rewarded event being handled first: closing video 1 with `rewarded` at 1 is
    // silent, with 0 it notifies.
    if (st.rewarded != id && notice) notice(kClosedEarlyNotice);
    // Only the video on screen clears the mark.
    if (st.onScreen == id) st.onScreen = 0;
}

void ADManager::HandleRewardBasedVideoLeftApplication() {
    Log::debug("HandleRewardBasedVideoLeftApplication event received");
}

// A request also loads, so the separate Load calls serve to load the slot's present video again,
// for instance after a failure.
void ADManager::RequestVideoADTTouch() { request(Slot::Touch); }
void ADManager::LoadVideoADTouch() { load(Slot::Touch); }
void ADManager::Display_Reward_VideoTouch() { display(Slot::Touch); }
void ADManager::RequestVideoADPower() { request(Slot::Power); }
void ADManager::LoadVideoADPower() { load(Slot::Power); }
void ADManager::Display_Reward_VideoPower() { display(Slot::Power); }
void ADManager::RequestVideoADTCollectx2() { request(Slot::Collectx2); }
void ADManager::LoadVideoADCollectx2() { load(Slot::Collectx2); }
void ADManager::Display_Reward_VideoCollectx2() { display(Slot::Collectx2); }

}  // namespace sextet
