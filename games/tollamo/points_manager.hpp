#pragma once
// Spendable points and the two pools: damage paid by circles waits in the collect pool for
// the Collect button (which then rests for 5 s); offline income waits in the idle pool.
#include <array>

#include "engine/core/core.hpp"
#include "engine/ui/ui.hpp"
#include "games/common/scene_singleton.hpp"
#include "games/tollamo/rules/number.hpp"

namespace sextet::tollamo {

class PointsManager final : public SceneSingleton<PointsManager> {
public:
    static constexpr float kCollectRestSeconds = 5;

    Number points;
    Number collectPointsPool;
    Number idlePointsPool;
    bool canCollect = true;
    bool collectFromIdleMenu = false;
    Ref<GameObject> startCollectMenu;   // the idle collect dialog

    void AddPoints(const Number& numberToAdd, bool addToPool, bool addToIdle);
    // What a hit paid into the collect pool, for the rate a second (a restored pool is no income).
    void countIncome(const Number& paid);
    // Points minus the cost; a shortfall leaves 0, never a negative balance.
    void SubtractItemCost(const Number& cost);
    void Collect(bool collectX2);
    // Seconds until the Collect button is ready again, 0 while it is.
    float collectRestLeft() const;
    // What hits paid into the collect pool a second, over the last few seconds of play.
    Number incomePerSecond() const;
    static constexpr int kIncomeSeconds = 5;
    void CollectIdleMenu(bool collectx2);
    // The doubling video's reward: the idle pool twice over, whether or not the button rests.
    void CollectIdleReward();
    static Number DoubleToNumber(double value) { return tollamo::DoubleToNumber(value); }
    // Pays idle income for an absence into the idle pool and offers it in the dialog.
    void GiveIdlePoints(double totalSecondsElapsed, double cashBoosterTimeElapsed, double powerBoosterTimeElapsed);

protected:
    void update() override;

private:
    void pay(bool collectX2);
    std::array<Number, kIncomeSeconds> income_{};   // paid in each of the last seconds, newest at incomeAt_
    int incomeAt_ = 0;
    int incomeFull_ = 0;      // completed seconds held
    float incomeClock_ = 0;   // into the newest second
    Routine CollectWaitTime();
    double restEnds_ = 0;   // game time at which the rest ends
};

// The Collect button.
class CollectButton final : public Component {
public:
    void OnClick();
};

}  // namespace sextet::tollamo
