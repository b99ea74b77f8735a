#pragma once
// How the advert overlay reports back to its advert: each call raises the event on the SDK
// thread, in the order the calls were made.
#include <memory>

#include "engine/services/rewarded_video.hpp"

namespace sextet {

struct AdvertDriver {
    static void rewarded(const std::shared_ptr<RewardedVideoAd>& ad, const Reward& reward);
    static void closed(const std::shared_ptr<RewardedVideoAd>& ad);
    static void leftApplication(const std::shared_ptr<RewardedVideoAd>& ad);
};

}  // namespace sextet
