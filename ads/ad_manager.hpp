#pragma once
// Rewarded videos for the games: three independent slots ("Touch", "Power", "Collectx2"),
// each requested, loaded and shown on request. The SDK raises its events on its own thread;
// every one is handed to the main thread before it is handled, and a slot's reward effect
// runs only from its "rewarded" event. The game that offers the slots sets the effects.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/services/rewarded_video.hpp"

namespace sextet {

class ADManager final : public Component {
public:
    ADManager();   // identifiers from the service configuration
    ~ADManager() override;

    // The advert manager in use: the most recently created one that still lives.
    static ADManager* instance();

    std::string APP_ID;
    std::shared_ptr<RewardedVideoAd> rewardVideoAdTouch;
    std::shared_ptr<RewardedVideoAd> rewardVideoAdPower;
    std::shared_ptr<RewardedVideoAd> rewardVideoAdCollectx2;
    std::string reward_idle_touch_ID;
    std::string reward_idle_Power_ID;
    std::string reward_idle_Collectx2_ID;

    // Reward effects, run on the main thread when a slot's video was watched to the end.
    std::function<void()> rewardTouch, rewardPower, rewardCollectx2;
    // Whether the game can take a reward now (its saved state is in place); unset: always. A
    // reward that comes while it cannot, or after its manager has gone with the scene, is held
    // for this run of the app and paid as soon as a manager's game can take it.
    std::function<bool()> canReward;
    // A word for the player when a video cannot be shown or was closed before its reward.
    std::function<void(const std::string&)> notice;
    static constexpr const char* kNotReadyNotice = "No video right now";
    static constexpr const char* kClosedEarlyNotice = "Closed early: no reward";

    void RequestVideoADTTouch();
    void LoadVideoADTouch();
    void Display_Reward_VideoTouch();
    void RequestVideoADPower();
    void LoadVideoADPower();
    void Display_Reward_VideoPower();
    void RequestVideoADTCollectx2();
    void LoadVideoADCollectx2();
    void Display_Reward_VideoCollectx2();

    enum class Slot { Touch, Power, Collectx2 };
    // Rewards earned and not yet paid, oldest first.
    static std::vector<Slot> heldRewards();

    // Where a slot's next video stands, for buttons that say why they cannot show one.
    enum class Availability { None, Loading, Ready, Failed };
    Availability availability(Slot s) const;
    // A video of this manager is on screen: from its show until its closed event.
    bool videoOnScreen() const;

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    // Each video object a slot requested has its own number, so that events of a video still
    // on screen are not taken for those of the slot's next one.
    struct SlotState {
        std::uint64_t current = 0;    // the slot's newest video
        std::uint64_t onScreen = 0;   // the video being shown, 0 when none
        std::uint64_t rewarded = 0;   // the last video that granted its reward
        Availability availability = Availability::None;
    };
    std::shared_ptr<RewardedVideoAd>& ad(Slot s);
    const std::string& unitId(Slot s) const;
    SlotState& state(Slot s);
    const SlotState& state(Slot s) const;
    void request(Slot s);
    void load(Slot s);
    void display(Slot s);
    void subscribe(Slot s, RewardedVideoAd& video, std::uint64_t id);
    const std::function<void()>& effect(Slot s) const;
    bool ready() const;
    void payHeld();

    void HandleRewardBasedVideoLoaded(Slot s, std::uint64_t id);
    void HandleRewardBasedVideoFailedToLoad(Slot s, std::uint64_t id, const std::string& message);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoRewarded(Slot s, std::uint64_t id, const Reward& reward);
    void HandleRewardBasedVideoClosed(Slot s, std::uint64_t id);
    void HandleRewardBasedVideoLeftApplication();

    SlotState touch_, power_, collectx2_;
    std::uint64_t videos_ = 0;
};

}  // namespace sextet
