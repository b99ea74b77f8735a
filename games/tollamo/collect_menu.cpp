#include "games/tollamo/collect_menu.hpp"

#include "games/tollamo/advert_calls.hpp"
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
    showThenRequest(&ADManager::Display_Reward_VideoCollectx2, &ADManager::RequestVideoADTCollectx2,
                    "the doubling video");
}

}  // namespace sextet::tollamo
