#include "games/tollamo/collect_menu.hpp"

#include "ads/ad_manager.hpp"
#include "engine/core/guarded_call.hpp"
#include "games/tollamo/points_manager.hpp"

namespace sextet::tollamo {

void CollectMenu::start() {
    if (ADManager* ads = ADManager::instance()) ads->RequestVideoADTCollectx2();
}

void CollectMenu::OnCollect() {
    if (PointsManager* pm = PointsManager::instance()) pm->CollectIdleMenu(false);
    hide();
}

// The dialog stays open until the video's reward arrives (or for the plain Collect).
void CollectMenu::OnCollect2X() {
    Log::debug("Tollamo: collect twice over through a video");
    ADManager* ads = ADManager::instance();
    if (!ads) return;
    guardedCall(
        [ads] {
            ads->Display_Reward_VideoCollectx2();
            ads->RequestVideoADTCollectx2();
        },
        "Tollamo: the doubling video");
}

}  // namespace sextet::tollamo
